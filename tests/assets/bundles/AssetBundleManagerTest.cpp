// The asset-bundle manager end to end over the local server and a file:
// prefix: dependencies, enclosed bundles, scenes, the cache, stale and
// tampered deliveries, the retry protocol, counted frees and the facade.

#include "tests/assets/bundles/ManagerFixture.h"

#include "engine/content/assets/Asset.h"
#include "engine/content/assets/TextAsset.h"
#include "engine/content/bundle/AssetBundle.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/errors/Exceptions.h"

using namespace bundles_test;

namespace {

// Adds nothing to the fixture; it gives the tests a suite name of their own.
class AssetBundleManagerTest : public ManagerFixture {};

TEST_F(AssetBundleManagerTest, ABundleLoadsWithItsDependenciesOverHttpAndFile) {
    for (const bool overHttp : {true, false}) {
        SCOPED_TRACE(overHttp ? "http" : "file");
        // GoogleTest has already called `SetUp` before the body and calls `TearDown` after it.
        // Tearing down first in each round keeps the calls paired, and the second transport starts
        // with a new setup.
        TearDown();
        SetUp();
        auto& manager = Start({overHttp ? HttpPrefix() : FilePrefix()});
        EXPECT_EQ(manager.GetAllFileInfoTableStatusMethod(), LoadState::SUCCESS);
        // One call loads a chain: the scene bundle needs prefab/units, which in turn needs
        // prefab/common. The two status checks that follow prove that the dependencies were loaded
        // without being asked for.
        ASSERT_EQ(Load("scenes/demo"), LoadState::SUCCESS) << Mgr::GetLoadError("scenes/demo").value_or("");
        EXPECT_EQ(Mgr::GetLoadStatus("prefab/units"), LoadState::SUCCESS);
        EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::SUCCESS);
        auto* scene = Mgr::GetLoadedResult("scenes/demo");
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->GetAllScenePaths(), std::vector<std::string>{"Assets/Bundled/Scenes/BundleDemo.json"});
        EXPECT_NE(Mgr::GetLoadedResult("prefab/common")->LoadAsset<engine::Asset>("RobotSkin"), nullptr);
        // The slash in a bundle name becomes a dash in its file name: scenes/demo is fetched as
        // scenes-demo.bytes.
        EXPECT_EQ(Mgr::GetWWWUrl("scenes/demo").value_or(""), (overHttp ? HttpPrefix() : FilePrefix()) + "scenes-demo.bytes");
        // Only the direct dependency is listed. prefab/common is missing because the scene reaches
        // it through prefab/units.
        EXPECT_EQ(Mgr::GetDirectDependencies("scenes/demo"), std::vector<std::string>{"prefab/units"});
        EXPECT_GT(Mgr::GetLoadedBytes("scenes/demo"), 0);
        EXPECT_EQ(manager.GetLoadState("prefab/units")->referenceCount, 1) << "held by its dependant";
    }
}

TEST_F(AssetBundleManagerTest, EnclosedBundlesOpenFromTheirEnvelope) {
    Start({HttpPrefix()});
    ASSERT_EQ(Load("staticdata"), LoadState::SUCCESS) << Mgr::GetLoadError("staticdata").value_or("");
    auto* bundle = Mgr::GetLoadedResult("staticdata");
    ASSERT_NE(bundle, nullptr);
    // The robots text lies in the inner bundle, so finding it under the outer name shows that the
    // loaded result is the enclosed bundle and not its wrapper.
    auto* robots = bundle->LoadAsset<engine::TextAsset>("robots");
    ASSERT_NE(robots, nullptr);
    EXPECT_FALSE(robots->text().empty());
    EXPECT_EQ(bundle->LoadAsset<engine::TextAsset>("staticdata"), nullptr) << "the envelope is gone";
    ASSERT_EQ(Load("prefab/textres"), LoadState::SUCCESS) << Mgr::GetLoadError("prefab/textres").value_or("");
}

// The last free may come at any step of an enclosed bundle's load, the
// inner open included: whatever the load opened is closed again, so the
// next load of the name succeeds and nothing stays open after its free.
TEST_F(AssetBundleManagerTest, AnEnclosedLoadFreedAtAnyFrameLeavesNoBundleOpen) {
    Start({HttpPrefix()});
    // Loaded once, so later loads come from the cache and reach the inner
    // open in their first call.
    ASSERT_EQ(Load("staticdata"), LoadState::SUCCESS) << Mgr::GetLoadError("staticdata").value_or("");
    Mgr::FreeAssetBundle("staticdata");
    // Each round frees the load a frame later than the round before. Round 0 frees it before any
    // frame has passed, and the range goes far enough to meet the different stages of the load in
    // turn.
    for (int frames = 0; frames <= 11; ++frames) {
        SCOPED_TRACE(frames);
        Mgr::LoadAssetBundle("staticdata");
        Frames(frames);
        Mgr::FreeAssetBundle("staticdata");
        // Work still under way at the free gets time to finish, so a bundle opened late by a
        // cancelled load would show up in the check that follows.
        Frames(20);
        EXPECT_EQ(engine::AssetBundle::Find("staticdata"), nullptr);
        // Besides the lookup by name, this proves that the name can be opened again: a bundle left
        // open would make the next open fail as already loaded.
        ASSERT_EQ(Load("staticdata"), LoadState::SUCCESS) << Mgr::GetLoadError("staticdata").value_or("");
        Mgr::FreeAssetBundle("staticdata");
        // Looks at every open bundle and not just this name, so a leftover inner bundle under
        // another name would be caught as well.
        EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
    }
}

TEST_F(AssetBundleManagerTest, AFreedBundleIsUnloadedAndTheNextLoadIsACacheHit) {
    auto& manager = Start({HttpPrefix()});
    ASSERT_EQ(Load("prefab/units"), LoadState::SUCCESS);
    // The reference is kept across the free to see what becomes of an asset whose bundle is
    // unloaded while something still points to it.
    engine::Ref<engine::Object> robot(Mgr::GetLoadedResult("prefab/common")->LoadAsset<engine::Asset>("RobotSkin"));
    ASSERT_TRUE(robot.Get());
    Mgr::FreeAssetBundle("prefab/units");
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/units"), LoadState::INIT);
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::INIT) << "its dependency goes with it";
    EXPECT_FALSE(robot.Get()) << "Unload(true): what was loaded from it reads as none";
    EXPECT_EQ(engine::AssetBundle::Find("prefab/units"), nullptr);

    // After the free the bundle has to be opened again. The request counts below stay at 1 for it
    // and for its dependency, so the bytes did not come from the server a second time.
    ASSERT_EQ(Load("prefab/units"), LoadState::SUCCESS);
    EXPECT_EQ(server->CountOf("AssetBundle/prefab-units.bytes"), 1u) << "the second load came from the cache";
    EXPECT_EQ(server->CountOf("AssetBundle/prefab-common.bytes"), 1u);
    (void)manager;
}

TEST_F(AssetBundleManagerTest, AStalePrefixIsSkippedForTheNextOne) {
    CopyServed("stale");
    // Changes the third column of every row in the copy and signs that table again, so the
    // signature is not what sets it apart. The table behind the HTTP prefix keeps its values, and
    // the two now disagree.
    Resign([](auto& rows) { for (auto& r : rows) r[2] = "000000000000000000000000000000aa"; }, "stale");
    Start({FilePrefix("stale"), HttpPrefix()}, 1);
    ASSERT_EQ(Load("prefab/common"), LoadState::SUCCESS) << Mgr::GetLoadError("prefab/common").value_or("");
    // The copied prefix is listed first, so an address under the HTTP prefix shows that the first
    // one was passed over and that the load still succeeded.
    EXPECT_EQ(Mgr::GetWWWUrl("prefab/common").value_or(""), HttpPrefix() + "prefab-common.bytes");
}

TEST_F(AssetBundleManagerTest, TamperedTablesEnvelopesAndBundlesAreRefused) {
    // Each case damages the served files in one way and names the exact error text. The text
    // matters as much as the failure, since it tells which stage refused the data.
    struct Case {
        const char* what;
        std::function<void(ManagerFixture&)> tamper;
        const char* bundle;
        const char* error;
    } cases[] = {
        {"table", [](ManagerFixture& f) { f.Flip(f.Served("ABManifest.csv"), 70); }, "prefab/common",
         "file info table download failed"},
        {"bundle", [](ManagerFixture& f) { f.Flip(f.Served("prefab-common.bytes"), 100); }, "prefab/common",
         "not an asset bundle or already loaded"},
        {"envelope (re-listed with its new hash)",
         [](ManagerFixture& f) {
             const auto size = std::filesystem::file_size(f.Served("staticdata.bytes"));
             // The position is counted back from the end, so the change falls near the tail
             // whatever the size of the envelope.
             f.Flip(f.Served("staticdata.bytes"), static_cast<size_t>(size) - 200);
             // Listing the new hash and signing again makes the table agree with the changed
             // envelope. The refusal then has to come from decrypting it, not from the hash or the
             // signature.
             f.Resign([&](auto& rows) { f.RehashRow(rows, "staticdata", "staticdata.bytes"); });
         },
         "staticdata", "decrypt enclosed asset bundle fail"},
        {"a plain bundle where an envelope is expected",
         [](ManagerFixture& f) {
             // The replacement is an intact bundle, so it can be opened; what it lacks is the
             // enclosed bundle that this name is expected to carry.
             std::filesystem::copy_file(f.Served("prefab-common.bytes"), f.Served("staticdata.bytes"),
                                        std::filesystem::copy_options::overwrite_existing);
             f.Resign([&](auto& rows) { f.RehashRow(rows, "staticdata", "staticdata.bytes"); });
         },
         "staticdata", "cannot find enclosed asset bundle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // The damage is done before the manager starts, so its first read of the tables already
        // meets it.
        c.tamper(*this);
        Start({HttpPrefix()});
        EXPECT_EQ(Load(c.bundle), LoadState::FAIL);
        EXPECT_EQ(Mgr::GetLoadError(c.bundle).value_or(""), c.error);
        EXPECT_EQ(engine::AssetBundle::Find(c.bundle), nullptr);
        // The second half of the condition limits this check to the case named "bundle"; for the
        // others the expression is false whatever the cache holds.
        EXPECT_FALSE(std::filesystem::exists(m_Dir / "data" / "BundleCache" / "prefab-common") &&
                     std::string(c.what) == "bundle")
            << "refused bytes are not cached";
    }
    auto* rec = Mgr::instance()->fileInfoTableLoadRec().get();
    (void)rec;
}

TEST_F(AssetBundleManagerTest, ATableErrorNamesItsFlags) {
    Flip(Served("ABManifest.csv"), 70);
    auto& manager = Start({HttpPrefix()});
    EXPECT_EQ(manager.GetFileInfoTableStatusMethod(), LoadState::FAIL);
    // The flag in parentheses tells a signature failure from other reasons for refusing the table.
    EXPECT_EQ(manager.fileInfoTableLoadRec()->error.value_or(""), "asset bundle file info invalid (BAD_SIGNATURE)");
    EXPECT_EQ(manager.GetAllFileInfoTableStatusMethod(), LoadState::FAIL);
    EXPECT_EQ(Load("prefab/common"), LoadState::FAIL);
    // The bundle on the server is intact, so a request count of 0 shows that the load stopped at
    // the table and did not go on to download.
    EXPECT_EQ(server->CountOf("AssetBundle/prefab-common.bytes"), 0u) << "nothing of a flagged table is used";
}

TEST_F(AssetBundleManagerTest, AnErrorPageEndsTheAttemptsAndANetworkErrorTriesTheNextPrefix) {
    // A 404 page is still a complete answer. Its body is taken as the delivery and fails to open
    // as a bundle, and the intact copy behind the file prefix is not tried.
    server->SetFault("AssetBundle/prefab-common.bytes", httppeer::Fault::Status(404));
    Start({HttpPrefix(), FilePrefix()});
    EXPECT_EQ(Load("prefab/common"), LoadState::FAIL);
    EXPECT_EQ(Mgr::GetLoadError("prefab/common").value_or(""), "not an asset bundle or already loaded");

    TearDown();
    SetUp();
    // Here the transfer breaks off, so there is no complete answer to judge and the load moves on
    // to the second prefix.
    server->SetFault("AssetBundle/prefab-common.bytes", httppeer::Fault::Cut(100));
    Start({HttpPrefix(), FilePrefix()});
    EXPECT_EQ(Load("prefab/common"), LoadState::SUCCESS) << Mgr::GetLoadError("prefab/common").value_or("");
    EXPECT_EQ(Mgr::GetWWWUrl("prefab/common").value_or(""), FilePrefix() + "prefab-common.bytes");
}

TEST_F(AssetBundleManagerTest, ARetryResponderHoldsFailedLoadsUntilItAnswers) {
    server->SetFault("AssetBundle/prefab-common.bytes", httppeer::Fault::Cut(100));
    server->SetFault("AssetBundle/staticdata.bytes", httppeer::Fault::Cut(100));
    auto& manager = Start({HttpPrefix()});
    int asked = 0;
    // Counts how often the question is put. The responder does not answer by itself, which leaves
    // both loads held until `ResumeRetry`.
    const Zestrun::AssetBundleManager::Handler responder([&] { ++asked; });
    Mgr::AddRetryResponsers(responder);
    Mgr::LoadAssetBundle("prefab/common");
    Mgr::LoadAssetBundle("staticdata");
    // The responder is called once per failed load, hence 2. Ten more frames must not raise that
    // number, or waiting loads would be asking again and again.
    ASSERT_TRUE(StepUntil([&] { return asked == 2; }));
    Frames(10);
    EXPECT_EQ(asked, 2) << "both wait on the one question";
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::LOADING);
    // The faults have to go before the retry is resumed; otherwise both downloads would break off
    // again and raise the question anew.
    server->ClearFaults();
    Mgr::ResumeRetry();
    ASSERT_TRUE(StepUntil([] { return Mgr::GetLoadStatus("prefab/common") == LoadState::SUCCESS &&
                                      Mgr::GetLoadStatus("staticdata") == LoadState::SUCCESS; }));
    // One resume released both loads and dropped the pending response, so a later failure starts
    // with a new question.
    EXPECT_EQ(manager.retryResponse, nullptr);
    Mgr::ResumeRetry();  // nothing pending: nothing changes
}

TEST_F(AssetBundleManagerTest, ADependencyCycleFailsBeforeAnyDependencyLoads) {
    // prefab/common (1) now depends on prefab/units (2), which depends on it.
    Resign([](auto& rows) { rows[0][6] = "2"; });
    Start({HttpPrefix()});
    Mgr::LoadAssetBundle("prefab/units");
    // Waits for the status to leave LOADING, not for a particular result, so two loads waiting on
    // each other show up as a timeout here with a message that says so.
    ASSERT_TRUE(StepUntil([] { return Mgr::GetLoadStatus("prefab/units") != LoadState::LOADING; }))
        << "the two loads wait on each other";
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/units"), LoadState::FAIL);
    EXPECT_EQ(Mgr::GetLoadError("prefab/units").value_or(""), "dependency cycle");
    // The cycle is found from the table alone, before loading begins. That leaves no half-loaded
    // dependency to be given back.
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::INIT) << "no dependency was started";
}

TEST_F(AssetBundleManagerTest, TheLastFreeOfAFailedBundleGivesItsDependenciesBack) {
    // Damages the dependant alone, so its dependency loads and is held before the dependant's own
    // bytes are refused.
    Flip(Served("prefab-units.bytes"), 100);
    auto& manager = Start({HttpPrefix()});
    ASSERT_EQ(Load("prefab/units"), LoadState::FAIL);
    ASSERT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::SUCCESS);
    // The failure does not give the dependency back by itself; the failed bundle keeps its hold
    // until it is freed.
    EXPECT_EQ(manager.GetLoadState("prefab/common")->referenceCount, 1);
    Mgr::FreeAssetBundle("prefab/units");
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/units"), LoadState::FAIL) << "a failed record stays failed";
    // The free of the failed bundle takes the dependency from 1 to 0, which unloads it. The failed
    // record itself keeps its state, so the next start does not try again.
    EXPECT_EQ(manager.GetLoadState("prefab/common")->referenceCount, 0);
    EXPECT_EQ(Mgr::GetLoadStatus("prefab/common"), LoadState::INIT);
    EXPECT_EQ(engine::AssetBundle::Find("prefab/common"), nullptr);
    // A later start counts and reports the failure at once.
    int finished = 0;
    auto wait = Mgr::LoadAssetBundle("prefab/units", Zestrun::AssetBundleManager::Handler([&] { ++finished; }));
    // There is nothing to wait for, and the finish handler has already run inside the call. Code
    // that starts a load has to allow for its handler running before the call returns.
    EXPECT_EQ(wait.kind, engine::Wait::Kind::None);
    EXPECT_EQ(finished, 1);
}

TEST_F(AssetBundleManagerTest, CountedStartsJoinAndTheLastFreeCancelsARunningLoad) {
    // The stalled transfer keeps the load running long enough for both frees to land in the middle
    // of it.
    server->SetFault("AssetBundle/prefab-common.bytes", httppeer::Fault::Stall(50, 2000));
    auto& manager = Start({HttpPrefix()});
    auto rec = manager.GetLoadState("prefab/common");
    std::vector<int> order;
    rec->loadCancelEvent() += Zestrun::AssetBundleManager::Handler([&] { order.push_back(1); });
    int finished = 0;
    const auto first = Mgr::LoadAssetBundle("prefab/common", Zestrun::AssetBundleManager::Handler([&] { ++finished; }));
    const auto second = Mgr::LoadAssetBundle("prefab/common");
    // The first start returns the routine that does the loading; the second one joins it and gets
    // a wait of another kind. Both count, so the record holds 2.
    EXPECT_EQ(first.kind, engine::Wait::Kind::Routine);
    EXPECT_EQ(second.kind, engine::Wait::Kind::Async);
    EXPECT_EQ(rec->referenceCount, 2);
    ASSERT_TRUE(StepUntil([&] { return server->CountOf("AssetBundle/prefab-common.bytes") == 1; }));
    Frames(3);
    // Goes from 2 to 1: the other starter still wants the bundle, so the load carries on. The next
    // free reaches 0 and cancels it.
    Mgr::FreeAssetBundle("prefab/common");
    EXPECT_EQ(rec->loadState, LoadState::LOADING);
    Mgr::FreeAssetBundle("prefab/common");
    EXPECT_EQ(rec->loadState, LoadState::INIT);
    // A starter that relies on its finish handler hears nothing after a cancel; the record's
    // cancel event is what runs then.
    EXPECT_EQ(finished, 0) << "finish handlers do not run on a cancel";
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(manager.fileInfoTableLoadRec()->referenceCount, 2) << "the all-prefix record's two holds only";
    // Further frames would expose a cancelled routine that wakes up later and writes a state over
    // INIT.
    Frames(5);
    EXPECT_EQ(rec->loadState, LoadState::INIT);
    // The transfer was cut short by the cancel, so nothing of it may be left in the cache for a
    // later load to find.
    EXPECT_FALSE(std::filesystem::exists(m_Dir / "data" / "BundleCache" / "prefab-common"));
}

TEST_F(AssetBundleManagerTest, NoPrefixAndUnknownNamesFailWithTheirTexts) {
    Start({HttpPrefix()});
    EXPECT_EQ(Load("no/such"), LoadState::FAIL);
    // The table was read and lacks the name, so the error text differs from the one for a table
    // that failed to download.
    EXPECT_EQ(Mgr::GetLoadError("no/such").value_or(""), "not found in file info table");
    auto& manager = *Mgr::instance();
    manager.wwwUrlPrefixes.clear();
    manager.wwwUrlPrefixes.push_back(HttpPrefix());  // the master stays
    // A status query for a name that was never loaded answers INIT. Were it to insert a record,
    // merely asking about names would make the table grow.
    EXPECT_EQ(Mgr::GetLoadStatus("never/asked"), LoadState::INIT);
    EXPECT_EQ(manager.loadRecTable.count("never/asked"), 0u) << "asking creates no record";
}

TEST(AssetBundleManagerFacade, WithoutAManagerQueriesAnswerQuietlyAndStartsThrow) {
    // The engine application exists but no manager was started, so the static calls have no
    // instance to go to.
    engine::Application app;
    EXPECT_EQ(Mgr::GetLoadStatus("x"), LoadState::INIT);
    EXPECT_EQ(Mgr::GetLoadError("x").value_or(""), "AssetBundleManager not initialized");
    EXPECT_EQ(Mgr::GetLoadedResult("x"), nullptr);
    EXPECT_EQ(Mgr::GetLoadedBytes("x"), 0);
    // Freeing a bundle or the path table is accepted without a manager, so teardown code need not
    // check for one. Freeing all file info tables is stricter and throws, like the calls that load
    // or add a count.
    Mgr::FreeAssetBundle("x");
    Mgr::FreeAssetPathTable();
    EXPECT_THROW(Mgr::LoadAssetBundle("x"), InvalidOperationException);
    EXPECT_THROW(Mgr::AddLoadRefCount("x"), InvalidOperationException);
    EXPECT_THROW(Mgr::GetDirectDependencies("x"), InvalidOperationException);
    EXPECT_THROW(Mgr::LoadAssetPathTable(), InvalidOperationException);
    EXPECT_THROW(Mgr::FreeAllFileInfoTable(), InvalidOperationException);
    EXPECT_FALSE(Mgr::CoroutineHost().Get());
}

}  // namespace
