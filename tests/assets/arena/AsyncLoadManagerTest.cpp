/*
 * Checks how load jobs are started, replaced, cancelled and unloaded under a key, by comparing a
 * journal of callbacks with the exact order expected. The fixture's Start hands the manager a job
 * whose body and four handlers each add a line to that journal. Frames are stepped by hand,
 * because both a job's progress and the delayed unload depend on them. The last test goes through
 * StoreAssetPathUtil with a text item and follows its reference count instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/arena/AsyncLoadManager.h"
#include "assets/arena/DynLoadedInlineTyped.h"
#include "assets/arena/StoreAssetPathUtil.h"
#include "engine/core/object/GameObject.h"
#include "tests/assets/arena/ArenaAssetsFixture.h"
#include "tests/assets/arena/ScriptedItem.h"

namespace arena_assets_test {
namespace {

using Zestrun::AsyncLoadManager;
using Zestrun::StoreAssetPathUtil;
using Journal = std::vector<std::string>;
using Handler = AsyncLoadManager::Handler;

class Holder : public engine::Component {};

class AsyncLoadManagerTest : public ArenaAssetsFixture {
protected:
    void SetUp() override {
        // The base goes first, since the manager and the objects below are made in the engine it
        // starts.
        ArenaAssetsFixture::SetUp();
        manager = AsyncLoadManager::Instance();
        target = engine::GameObject::Create("Target");
        holder = target->AddComponent<Holder>();
    }
    // A job waiting `frames` frames, journaled.
    engine::Routine Job(std::string name, int frames) {
        // The routine's body does not run when Job is called but when the manager starts it, so
        // this entry marks the real start. The name is taken by value because the routine outlives
        // the call.
        journal.push_back("job " + name);
        // With zero frames nothing is yielded, so the job starts and ends in one go.
        for (int i = 0; i < frames; ++i) co_yield engine::WaitNextFrame{};
        journal.push_back("job end " + name);
    }
    engine::Wait Start(const Zestrun::RoutineKey& key, const std::string& name, int frames) {
        // Each handler copies the name, as it may run long after Start has returned; the label is
        // a string literal, so keeping the bare pointer is enough.
        auto note = [this, name](const char* what) { return Handler([this, name, what] { journal.push_back(std::string(what) + " " + name); }); };
        return manager->StartCoroutineManaged(target, key, Job(name, frames), note("complete"), note("cancel"),
                                              note("unload"), note("delayed"));
    }
    static Zestrun::RoutineKey Key(int id, const char* text) {
        return std::make_shared<StoreAssetPathUtil::AsyncLoadReferenceKey>(id, engine::Text(text));
    }

    AsyncLoadManager* manager = nullptr;
    engine::GameObject* target = nullptr;
    Holder* holder = nullptr;
    Journal journal;
};

TEST(AsyncLoadReferenceKey, OneComponentAndOneTextAreOneKey) {
    using Key = StoreAssetPathUtil::AsyncLoadReferenceKey;
    // The text is compared with its case, so "gun" and "Gun" are two keys. An absent text equals
    // another absent one but no given text.
    const Key a(5, engine::Text("gun")), same(5, engine::Text("gun")), otherComponent(6, engine::Text("gun")),
        otherText(5, engine::Text("Gun")), absent(5, std::nullopt), absentToo(5, std::nullopt);
    EXPECT_TRUE(a.Equals(same));
    // Equal keys must give equal hash codes, or a hashed lookup would miss the record.
    EXPECT_EQ(a.hashCode, same.hashCode);
    EXPECT_FALSE(a.Equals(otherComponent));
    EXPECT_FALSE(a.Equals(otherText));
    EXPECT_FALSE(a.Equals(absent));
    EXPECT_TRUE(absent.Equals(absentToo));
}

TEST_F(AsyncLoadManagerTest, AJobCompletesAndItsReleasesWaitForTheUnload) {
    const auto key = Key(1, "a");
    engine::Wait wait = Start(key, "A", 2);
    // An active manager starts the job within the call, so the wait is on a routine; an inactive
    // one gives a pending operation instead.
    EXPECT_EQ(wait.kind, engine::Wait::Kind::Routine);
    EXPECT_TRUE(manager->IsCoroutineRunning(key));
    EXPECT_TRUE((*manager)[key].isStarted());
    Frame();
    Frame();
    EXPECT_EQ(journal, (Journal{"job A", "job end A", "complete A"}));
    EXPECT_FALSE(manager->IsCoroutineRunning(key));
    // The record outlives its job: it can still be read after completion, until the unload resets
    // it.
    EXPECT_TRUE((*manager)[key].yieldInstruction()->complete);
    // The job had already finished, so no cancel is journaled. The immediate form also runs the
    // delayed handler within the call, with no frame stepped.
    manager->UnloadImmediate(key);
    EXPECT_EQ(journal, (Journal{"job A", "job end A", "complete A", "unload A", "delayed A"}));
    EXPECT_FALSE((*manager)[key].isStarted());
    // An unloaded key still finds its record, merely not started, whereas a key that was never
    // used throws.
    EXPECT_THROW((*manager)[Key(9, "none")], KeyNotFoundException);
}

// A new job under a running key: the old one is stopped, its cancel and
// unload run at once, its delayed unload at the end of the frame, and the
// new job starts in the same call.
TEST_F(AsyncLoadManagerTest, ANewJobUnderARunningKeyReplacesIt) {
    const auto key = Key(1, "a");
    Start(key, "A", 5);
    Start(key, "B", 5);
    EXPECT_EQ(journal, (Journal{"job A", "cancel A", "unload A", "job B"}));
    Frame();
    EXPECT_EQ(journal.back(), "delayed A");
    EXPECT_TRUE(manager->IsCoroutineRunning(key));
    // Together with the frame above this makes seven, more than the five either job waits. Job A
    // would have ended by now had it not been stopped.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "job end A"), 0);
    EXPECT_EQ(journal.back(), "complete B");
}

TEST_F(AsyncLoadManagerTest, DestroyingTheTargetCancelsAndUnloadsAtOnce) {
    const auto key = Key(1, "a");
    Start(key, "A", 5);
    // No frame is stepped before the check, so even the delayed handler has to run within the
    // destruction.
    engine::Object::DestroyImmediate(target);
    EXPECT_EQ(journal, (Journal{"job A", "cancel A", "unload A", "delayed A"}));
    EXPECT_FALSE(manager->IsCoroutineRunning(key));
    // Runs past the five frames the job would have waited, to show that neither the job nor a
    // handler runs later.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(journal.size(), 4u);
}

TEST_F(AsyncLoadManagerTest, AJobWaitsForAnInactiveManagerAndRunsNothingIfUnloadedFirst) {
    manager->gameObject()->SetActive(false);
    const auto key = Key(1, "a");
    engine::Wait wait = Start(key, "A", 0);
    EXPECT_EQ(wait.kind, engine::Wait::Kind::Async);
    EXPECT_FALSE(wait.operation->isDone());
    EXPECT_TRUE(journal.empty());
    // Activation itself starts the waiting job, and as the job waits for no frames it also
    // completes inside this call.
    manager->gameObject()->SetActive(true);
    EXPECT_EQ(journal, (Journal{"job A", "job end A", "complete A"}));

    manager->gameObject()->SetActive(false);
    const auto second = Key(2, "b");
    Start(second, "B", 0);
    manager->UnloadImmediate(second);  // before it started: none of its callbacks
    manager->gameObject()->SetActive(true);
    // The three entries are all from job A; the second job left none.
    EXPECT_EQ(journal.size(), 3u);
}

TEST_F(AsyncLoadManagerTest, PutOffReleasesOfOneFrameRunInOnePassInOrder) {
    const auto a = Key(1, "a"), b = Key(2, "b");
    Start(a, "A", 5);
    Start(b, "B", 5);
    // Cancel and unload run inside each call, key by key; only the delayed handlers are gathered
    // until the frame ends.
    manager->Unload(a);
    manager->Unload(b);
    EXPECT_EQ(journal, (Journal{"job A", "job B", "cancel A", "unload A", "cancel B", "unload B"}));
    Frame();
    EXPECT_EQ(journal, (Journal{"job A", "job B", "cancel A", "unload A", "cancel B", "unload B", "delayed A", "delayed B"}));
}

TEST_F(AsyncLoadManagerTest, ARecordGivenInsteadOfAKeyActsThroughItsManager) {
    const auto key = Key(1, "a");
    Start(key, "A", 5);
    AsyncLoadManager::ManagedCoroutineRec* rec = nullptr;
    ASSERT_TRUE(manager->TryGetRoutineRec(key, rec));
    EXPECT_TRUE(AsyncLoadManager::IsCoroutineRunning(rec));
    // Cancelling stops the job but releases nothing, so the unload handlers are still owed. The
    // later unload runs them without a second cancel.
    AsyncLoadManager::CancelLoad(rec);
    EXPECT_FALSE(AsyncLoadManager::IsCoroutineRunning(rec));
    EXPECT_EQ(journal, (Journal{"job A", "cancel A"}));
    AsyncLoadManager::UnloadImmediate(rec);
    EXPECT_EQ(journal, (Journal{"job A", "cancel A", "unload A", "delayed A"}));
}

// Loading an item through the util: a resources-road reference takes its
// reference inside the call; its free is the put-off release.
TEST_F(AsyncLoadManagerTest, AnItemLoadedThroughTheUtilIsFreedAtTheEndOfTheUnloadFrame) {
    Write("resources/Texts/Hello.txt", "hi");
    Zestrun::DynLoadedInlineTextAsset text;
    // The path under Assets/Resources is served from the resources folder of the test's content,
    // where the file was just written.
    text.assetPath = "Assets/Resources/Texts/Hello.txt";
    int finished = 0;
    StoreAssetPathUtil::AsyncLoad(holder, engine::Text("text"), &text, Handler([&finished] { ++finished; }));
    EXPECT_EQ(text.getLoadVars().loadRefCount, 1);
    // The finish handler has run although no frame was stepped: this load ends inside the call.
    EXPECT_EQ(finished, 1);
    StoreAssetPathUtil::Unload(holder, engine::Text("text"));
    EXPECT_EQ(text.getLoadVars().loadRefCount, 1);  // held until the end of the frame
    Frame();
    EXPECT_EQ(text.getLoadVars().loadRefCount, 0);
    EXPECT_EQ(text.getResLoaded(), nullptr);

    // The scripted item of a job never started is not freed.
    manager->gameObject()->SetActive(false);
    Journal items;
    ScriptedItem item("item", 1, &items);
    StoreAssetPathUtil::AsyncLoad(holder, engine::Text("item"), &item);
    // A load of nothing under the same holder and text takes the place of the waiting one. With
    // the manager inactive the item's job never began, so its journal must stay empty even after a
    // frame.
    StoreAssetPathUtil::AsyncLoad(holder, engine::Text("item"), nullptr);
    Frame();
    EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace arena_assets_test
