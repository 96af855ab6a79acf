/*
 * Checks the loader that keeps one counted record per reference key, and the collector that sums
 * download progress. `FakeRef` passes its loading calls to the static loader and counts what the
 * loader calls back, so the tests can compare the shared record with what a single reference
 * heard. A load adds to the record's count and moves its step; a free takes one off, and at zero
 * the release handlers run and a record that has not failed returns to its initial step. Records
 * live in a static dictionary, and some tests set their step by hand to imitate a bundle load in
 * progress.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/arena/ReportProgressResult.h"
#include "assets/arena/StoreAssetPathLoader.h"
#include "tests/assets/arena/ArenaAssetsFixture.h"

namespace arena_assets_test {
namespace {

using Zestrun::IAssetBundleLoadable;
using Zestrun::StoreAssetPathLoader;
using Loader = StoreAssetPathLoader;

// A bundle-road reference that only records what the loader tells it.
class FakeRef : public IAssetBundleLoadable {
public:
    // Two record types with no members of their own. They differ in type alone, which is enough to
    // give references of one path different keys.
    struct Vars : StoreAssetPathLoader::LoadVars {};
    struct OtherVars : StoreAssetPathLoader::LoadVars {};

    explicit FakeRef(std::string path, bool otherKind = false) : m_Path(std::move(path)), m_OtherKind(otherKind) {}

    const std::string& getAssetPath() const override { return m_Path; }
    const std::string& getAssetBundleName() const override { return m_Bundle; }
    int64_t getAssetFileID() const override { return 0; }
    bool isRestoredResRef() const override { return restored; }
    bool isNullResRef() const override { return false; }
    void setLoadResStepDebug(int32_t step) override { stepDebug = step; }
    std::optional<std::vector<IAssetBundleLoadable*>> getDependentParents() const override { return std::nullopt; }
    // This type becomes part of the record's key. `createLoadVars` makes a `Vars` for either kind,
    // so the separation comes from the key and not from the object created.
    std::type_index loadVarsType() const override { return m_OtherKind ? typeid(OtherVars) : typeid(Vars); }
    LoadVarsPtr createLoadVars() const override { return std::make_shared<Vars>(); }
    void onLoadResSuccess() override { ++successes; }
    // Neither bundle call delivers an asset: this one reports failure and the async one returns an
    // empty routine. A success in these tests therefore comes from `restored` or from a step set
    // by hand.
    bool setResLoadedFromAssetBundle(engine::AssetBundle*, const std::string&) override { return false; }
    engine::Routine setResLoadedFromAssetBundleAsync(engine::AssetBundle*, const std::string&,
                                                     std::function<void(bool)>) override {
        return {};
    }
    void clearResLoaded() override { ++clears; }
    engine::Routine loadRes() override { return Loader::loadRes(*this); }
    void freeRes() override { Loader::freeRes(*this); }
    void addLoadResRefCount() override { Loader::addLoadResRefCount(*this); }
    bool isLoadResSuccess() const override { return Loader::isLoadResSuccess(*this); }
    bool isLoadResFinish() const override { return Loader::isLoadResFinish(*this); }
    bool isLoadResInProgress() const override { return Loader::isLoadResInProgress(*this); }
    void collectLoadResProgress(Zestrun::ReportProgressResult&) override {}

    bool restored = false;   // stands for its direct object
    int32_t stepDebug = 0;   // what the loader copied
    int successes = 0;       // onLoadResSuccess calls
    int clears = 0;          // clearResLoaded calls

private:
    std::string m_Path;
    std::string m_Bundle;
    bool m_OtherKind;
};

// Runs a routine to its end, one frame per wait; the number of waits.
int RunToEnd(engine::Routine routine, int maxFrames = 100) {
    int waits = 0;
    // `MoveNext` is called before the limit is checked, so a routine that yields twice gives true,
    // true, false and a result of 2. A result of 0 means that it ended in its first step. At the
    // default limit the routine is stepped a 101st time, and if it is still waiting the result is
    // 100, which keeps a stuck load from hanging the test.
    while (routine.MoveNext() && waits < maxFrames) {
        ++waits;
        engine::Application::StepFrame(1.0 / 60.0);
    }
    return waits;
}

using ArenaLoaderTest = ArenaAssetsFixture;

TEST(ResRefKey, EqualityTakesFileIdKindAndExactPath) {
    struct K1 {};
    struct K2 {};
    // The local types K1 and K2 serve only as distinct record kinds. Each unequal case below
    // changes one of the three values, so a failure points to the part of the key that was
    // ignored.
    const Loader::ResRefKey base("Assets/A.txt", 7, typeid(K1));
    struct Case {
        const char* what;
        Loader::ResRefKey other;
        bool equal;
    };
    const Case cases[] = {
        {"same three values", Loader::ResRefKey("Assets/A.txt", 7, typeid(K1)), true},
        {"path differs in case", Loader::ResRefKey("assets/A.txt", 7, typeid(K1)), false},
        {"other file id", Loader::ResRefKey("Assets/A.txt", 8, typeid(K1)), false},
        {"other record kind", Loader::ResRefKey("Assets/A.txt", 7, typeid(K2)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(base == c.other, c.equal);
        EXPECT_EQ(base != c.other, !c.equal);
        // Hashes are compared for equal keys alone, since unequal keys may lawfully collide.
        if (c.equal) EXPECT_EQ(base.hashCode, c.other.hashCode);
    }
}

TEST_F(ArenaLoaderTest, AKeyWithoutARecordAnswersFalseAndAFreeMakesNone) {
    FakeRef ref("Assets/Arena/None.prefab");
    // The free comes before anything has made a record. It has to leave the dictionary empty and
    // log nothing, unlike a free on an existing record whose count is already zero.
    ref.freeRes();
    EXPECT_FALSE(ref.isLoadResSuccess());
    EXPECT_FALSE(ref.isLoadResFinish());
    EXPECT_FALSE(ref.isLoadResInProgress());
    Loader::LoadVars* vars = nullptr;
    // `tryGetLoadVars` looks a record up without making one, whereas `getLoadVars` would create it
    // and spoil the check for an empty dictionary.
    EXPECT_FALSE(Loader::tryGetLoadVars(ref, vars));
    EXPECT_TRUE(Loader::loadVarsDict().empty());
    EXPECT_EQ(Logged(), 0);
}

TEST_F(ArenaLoaderTest, RecordsAreSharedByKeyAndSeparateByKind) {
    // The three references agree in path and file ID; the third differs in record kind.
    FakeRef a("Assets/Arena/Gun.prefab"), b("Assets/Arena/Gun.prefab"), other("Assets/Arena/Gun.prefab", true);
    EXPECT_EQ(&Loader::getLoadVars(a), &Loader::getLoadVars(b));
    EXPECT_NE(&Loader::getLoadVars(a), &Loader::getLoadVars(other));
    a.addLoadResRefCount();
    b.addLoadResRefCount();
    // Counts belong to the record, so one call through `a` and one through `b` add up to 2, while
    // the record of the other kind stays at 0.
    EXPECT_EQ(Loader::getLoadVars(a).loadRefCount, 2);
    EXPECT_EQ(Loader::getLoadVars(other).loadRefCount, 0);
}

TEST_F(ArenaLoaderTest, ARestoredReferenceSucceedsAtOnceAndItsFreeClearsNothing) {
    FakeRef ref("Assets/Arena/Held.prefab");
    ref.restored = true;
    int finished = 0;
    // Asking for the record creates it, so a handler can be attached before the load starts.
    Loader::getLoadVars(ref).pendingFinishEvent += engine::Event<>::Handler([&finished] { ++finished; });
    // The reference already holds its object, so the load ends in its first step, yet it still
    // counts, raises the finish event and reports success like any other load.
    EXPECT_EQ(RunToEnd(ref.loadRes()), 0);
    EXPECT_EQ(Loader::getLoadVars(ref).loadResStep, Loader::SUCCESS_STATIC);
    EXPECT_EQ(ref.stepDebug, Loader::SUCCESS_STATIC);
    EXPECT_EQ(Loader::getLoadVars(ref).loadRefCount, 1);
    EXPECT_EQ(ref.successes, 1);
    EXPECT_EQ(finished, 1);
    // The count falls from 1 to 0 and the step goes back to its start, but `clearResLoaded` is not
    // called: the object belongs to the reference itself and was not brought in by the load.
    ref.freeRes();
    EXPECT_EQ(ref.clears, 0);
    EXPECT_EQ(Loader::getLoadVars(ref).loadResStep, Loader::INIT_STEP);
    EXPECT_EQ(ref.stepDebug, 0);
}

// No bundle manager exists: the bundle road fails cleanly, once, and the
// failed record is never retried.
TEST_F(ArenaLoaderTest, ABundleLoadWithoutABundleManagerFailsWithOneErrorNamingThePath) {
    FakeRef ref("Assets/Arena/Maps/city.prefab");
    int finished = 0, unloads = 0;
    Loader::LoadVars& vars = Loader::getLoadVars(ref);
    vars.pendingFinishEvent += engine::Event<>::Handler([&finished] { ++finished; });
    vars.unloadEvent() += engine::Event<>::Handler([&unloads] { ++unloads; });
    // The error flag is shared by all loads, so it is lowered first; finding it raised afterwards
    // can then be put down to this load.
    Loader::loadResErrorFlag() = false;
    // The missing manager must show up as a failed step and a log entry, not as an exception
    // leaving the routine.
    EXPECT_NO_THROW(EXPECT_EQ(RunToEnd(ref.loadRes()), 0));
    EXPECT_EQ(vars.loadResStep, Loader::FAIL_STEP);
    EXPECT_EQ(ref.stepDebug, Loader::FAIL_STEP);
    EXPECT_TRUE(Loader::loadResErrorFlag());
    EXPECT_TRUE(ref.isLoadResFinish());
    EXPECT_FALSE(ref.isLoadResSuccess());
    EXPECT_EQ(Errors("Assets/Arena/Maps/city.prefab"), 1);
    // Waiters are told about a failure too: the finish event means that the load ended, not that
    // it succeeded.
    EXPECT_EQ(finished, 1);

    RunToEnd(ref.loadRes());  // counts, fails at once, is not retried
    EXPECT_EQ(vars.loadRefCount, 2);
    EXPECT_EQ(Errors(), 1);
    // Both loads counted although both failed, so two frees are needed to go from 2 to 0. The
    // release handler has run once after the pair.
    ref.freeRes();
    ref.freeRes();
    EXPECT_EQ(vars.loadRefCount, 0);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(vars.loadResStep, Loader::FAIL_STEP);  // a failed record keeps its step
    EXPECT_EQ(ref.successes, 0);
}

TEST_F(ArenaLoaderTest, AFreeAtCountZeroChangesNothingAndLogsAnError) {
    FakeRef ref("Assets/Arena/Extra.prefab");
    // A direct object lets the load succeed without a bundle manager, which leaves the counting as
    // the one thing under test.
    ref.restored = true;
    RunToEnd(ref.loadRes());
    ref.freeRes();
    ref.freeRes();  // one free too many
    Loader::LoadVars& vars = Loader::getLoadVars(ref);
    // The count has to stop at 0. At -1, the next holder's load would bring it to 0 instead of 1,
    // and that holder's free would no longer be the one that releases.
    EXPECT_EQ(vars.loadRefCount, 0);
    EXPECT_EQ(vars.loadResStep, Loader::INIT_STEP);
    EXPECT_EQ(Errors("Assets/Arena/Extra.prefab"), 1);
    // The next holder's load and free still balance.
    RunToEnd(ref.loadRes());
    EXPECT_EQ(vars.loadRefCount, 1);
    ref.freeRes();
    EXPECT_EQ(vars.loadRefCount, 0);
    EXPECT_EQ(ref.successes, 2);
}

// A load running on the record (here its step set by hand, as the bundle
// routine would) is joined: the joiner asks once per frame and hears success.
TEST_F(ArenaLoaderTest, ALoadDuringARunningLoadJoinsItAndWaitsFrameByFrame) {
    FakeRef first("Assets/Arena/Tank.prefab"), second("Assets/Arena/Tank.prefab");
    Loader::LoadVars& vars = Loader::getLoadVars(first);
    // Count and step are set together to imitate a load that `first` started: one holder, and a
    // step between the initial and the final ones.
    vars.loadRefCount = 1;
    vars.loadResStep = Loader::BUNDLE_NAME_STEP;
    engine::Routine join = second.loadRes();
    EXPECT_TRUE(join.MoveNext());
    EXPECT_EQ(vars.loadRefCount, 2);
    Frame();
    EXPECT_TRUE(join.MoveNext());
    // The joiner polls the record, so a changed step is enough to end its wait. It notices at its
    // next `MoveNext`, not at the moment of the change.
    vars.loadResStep = Loader::SUCCESS_DYNAMIC;
    EXPECT_FALSE(join.MoveNext());
    EXPECT_EQ(second.successes, 1);
    first.freeRes();
    EXPECT_EQ(second.clears, 0);  // one holder is left
    // The count went from 2 to 1 with the first free and reaches 0 here. The reference whose free
    // is the last one gets `clearResLoaded`.
    second.freeRes();
    EXPECT_EQ(second.clears, 1);
    EXPECT_EQ(vars.loadResStep, Loader::INIT_STEP);
}

TEST_F(ArenaLoaderTest, TheLastFreeDuringALoadCancelsJoinersAndRunsReleasesNewestFirst) {
    FakeRef first("Assets/Arena/Tank.prefab"), second("Assets/Arena/Tank.prefab");
    Loader::LoadVars& vars = Loader::getLoadVars(first);
    vars.loadRefCount = 1;
    vars.loadResStep = Loader::LOAD_BUNDLE_STEP;
    std::vector<std::string> order;
    int finished = 0;
    vars.pendingFinishEvent += engine::Event<>::Handler([&finished] { ++finished; });
    // Handlers are attached in the order in which things are acquired, parent first and then
    // bundle. Running them newest first releases the bundle before the parent that it was loaded
    // after.
    vars.unloadEvent() += engine::Event<>::Handler([&order] { order.push_back("parent"); });
    vars.unloadEvent() += engine::Event<>::Handler([&order] { order.push_back("bundle"); });
    engine::Routine join = second.loadRes();
    EXPECT_TRUE(join.MoveNext());
    first.freeRes();
    second.freeRes();  // the count falls to 0 while the load runs
    // The joiner was still waiting when the record was reset. Its next step has to end the routine
    // without reporting success, or the caller would take a cancelled load for a finished one.
    EXPECT_FALSE(join.MoveNext());
    EXPECT_EQ(second.successes, 0);
    EXPECT_EQ(finished, 0);  // emptied without being raised
    EXPECT_EQ(order, (std::vector<std::string>{"bundle", "parent"}));
    EXPECT_EQ(vars.loadResStep, Loader::INIT_STEP);
    EXPECT_TRUE(vars.pendingFinishEvent.Empty());
}

TEST_F(ArenaLoaderTest, InvokingAnEventEmptiesItBeforeItsHandlersRun) {
    FakeRef ref("Assets/Arena/Any.prefab");
    Loader::LoadVars& vars = Loader::getLoadVars(ref);
    std::vector<int> ran;
    vars.pendingFinishEvent += engine::Event<>::Handler([&ran] { ran.push_back(1); });
    // This handler adds another to the event that is being raised. Were the event emptied after
    // its handlers had run, the addition would be lost; were the handlers walked in place, it
    // could run in the same round.
    vars.pendingFinishEvent += engine::Event<>::Handler([&ran, &vars] {
        ran.push_back(2);
        vars.pendingFinishEvent += engine::Event<>::Handler([&ran] { ran.push_back(3); });
    });
    vars.InvokeFinishEvent();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));  // oldest first; the added one waits for the next time
    // This round runs the third handler alone, because the first two were removed when the event
    // was first raised. These handlers run oldest first, the reverse of the release handlers.
    vars.InvokeFinishEvent();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

// --- progress collector ---------------------------------------------------

class Item : public Zestrun::IReportProgress {
public:
    Item(std::string name, int64_t done, int64_t size) : name(std::move(name)), done(done), size(size) {}
    int64_t progress() const override { return done; }
    int64_t fileSize() const override { return size; }
    // Equality looks at the name and ignores the numbers, and `Hash` uses the same field so that
    // equal items share a hash. The pointer form of `dynamic_cast` gives null for another item
    // type, which then compares as unequal.
    bool Equals(const IReportProgress& other) const override {
        auto* o = dynamic_cast<const Item*>(&other);
        return o && o->name == name;
    }
    size_t Hash() const override { return std::hash<std::string>{}(name); }
    std::string name;
    int64_t done, size;
};

TEST(ReportProgressResult, HoldsEachItemOnceAndSumsAtEachRead) {
    Zestrun::ReportProgressResult result;
    // With no items there is nothing left to do, so the rate is 1 and not a division by zero.
    EXPECT_EQ(result.progressRate(), 1.0f);
    auto a = std::make_shared<Item>("a", 10, 40);
    auto zero = std::make_shared<Item>("z", 0, 0);  // a bundle without a size counts as finished
    EXPECT_TRUE(result.Add(a));
    // An equal name is refused and the item already held stays. Its 10 of 40 still shows in the
    // rate below, which the refused item's zeros would have changed.
    EXPECT_FALSE(result.Add(std::make_shared<Item>("a", 0, 0)));
    EXPECT_TRUE(result.Add(zero));
    EXPECT_EQ(result.fileCount(), 2);
    EXPECT_EQ(result.fileFinishedCount(), 1);
    // The sums are 10 + 0 done out of 40 + 0, hence 0.25. The item without a size adds to the
    // finished count but nothing to the rate.
    EXPECT_FLOAT_EQ(result.progressRate(), 0.25f);
    // The collector holds the same shared item, so this change shows at the next read without
    // adding the item again.
    a->done = 40;  // asked anew
    EXPECT_EQ(result.totalProgress(), 40);
    EXPECT_EQ(result.progressRate(), 1.0f);
    EXPECT_EQ(result.fileFinishedCount(), 2);

    Zestrun::ReportProgressResult other;
    other.UnionWith(result);
    // The first union brings in a and z; this one offers b and a again, so the total is 3 and not
    // 4.
    other.UnionWith(std::vector<Zestrun::ReportProgressResult::Item>{std::make_shared<Item>("b", 1, 2), a});
    EXPECT_EQ(other.fileCount(), 3);
    EXPECT_TRUE(other.Contains(std::make_shared<Item>("b", 0, 0)));
    other.Clear();
    EXPECT_EQ(other.fileCount(), 0);

    struct Case {
        int64_t progress, size;
        float rate;
    };
    // 12 of 10 is capped at 1, so progress beyond the stated size cannot push a rate past the end.
    // 0 of 0 counts as finished, while 0 of 8 has not begun.
    for (const Case& c : {Case{0, 0, 1.0f}, Case{5, 10, 0.5f}, Case{10, 10, 1.0f}, Case{12, 10, 1.0f}, Case{0, 8, 0.0f}})
        EXPECT_FLOAT_EQ(Zestrun::ReportProgressResult::calcProgressRate(c.progress, c.size), c.rate)
            << c.progress << "/" << c.size;
}

}  // namespace
}  // namespace arena_assets_test
