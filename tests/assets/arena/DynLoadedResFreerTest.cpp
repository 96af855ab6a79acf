/*
 * Checks the queue that frees handed-over references on the next frame, last one first. Scripted
 * items write "free" and their name into one shared journal, so a test adds items, steps a frame
 * and compares the journal to see both what was freed and in which order. The queue's coroutine
 * state and the life of its single instance are checked along the way.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/arena/DynLoadedResFreer.h"
#include "engine/core/object/GameObject.h"
#include "tests/assets/arena/ArenaAssetsFixture.h"
#include "tests/assets/arena/ScriptedItem.h"

namespace arena_assets_test {
namespace {

using Zestrun::DynLoadedResFreer;
using Journal = std::vector<std::string>;
using State = DynLoadedResFreer::CoroutineState;

class ArenaFreerTest : public ArenaAssetsFixture {
protected:
    Journal journal;
    ScriptedItem a{"a", 0, &journal}, b{"b", 0, &journal}, c{"c", 0, &journal};
};

// A component that hands a reference over while the pass is freeing.
class HandOverOnFree : public ScriptedItem {
public:
    using ScriptedItem::ScriptedItem;
    ScriptedItem* next = nullptr;
    void freeRes() override {
        ScriptedItem::freeRes();
        // This runs inside the pass that is freeing this very item, so the queue grows while it is
        // being worked through.
        if (next) DynLoadedResFreer::getInstance()->Add(next);
    }
};

TEST_F(ArenaFreerTest, HandedOverReferencesAreFreedAfterTheFrameLastFirst) {
    EXPECT_EQ(DynLoadedResFreer::getExistingInstance(), nullptr);
    DynLoadedResFreer* freer = DynLoadedResFreer::getInstance();
    EXPECT_EQ(DynLoadedResFreer::getInstance(), freer);
    freer->Add(&a);
    freer->Add(&b);
    freer->Add(&c);
    // Null is accepted and queues nothing: four adds give three frees below.
    freer->Add(nullptr);
    EXPECT_EQ(freer->freeCoroutineState, State::SCEDULED);
    EXPECT_TRUE(journal.empty());
    Frame();
    EXPECT_EQ(journal, (Journal{"free c", "free b", "free a"}));
    EXPECT_EQ(freer->freeCoroutineState, State::NONE);
}

TEST_F(ArenaFreerTest, AReferenceHandedOverDuringThePassIsFreedAtOnce) {
    HandOverOnFree first("first", 0, &journal);
    first.next = &a;
    DynLoadedResFreer::getInstance()->Add(&first);
    // One frame covers both frees; the item added during the pass does not wait for the next one.
    Frame();
    EXPECT_EQ(journal, (Journal{"free first", "free a"}));
}

TEST_F(ArenaFreerTest, RemoveTakesTheLastOccurrenceOut) {
    DynLoadedResFreer* freer = DynLoadedResFreer::getInstance();
    EXPECT_FALSE(freer->Remove(&a));  // nothing queued yet
    freer->Add(&a);
    freer->Add(&b);
    freer->Add(&a);
    // The queue is a, b, a. Taking the last a leaves a, b, freed from the end as b, a; taking the
    // first would give a, b.
    EXPECT_TRUE(freer->Remove(&a));
    EXPECT_FALSE(freer->Remove(&c));
    EXPECT_FALSE(freer->Remove(nullptr));
    Frame();
    EXPECT_EQ(journal, (Journal{"free b", "free a"}));
}

// A free that throws is logged and the pass frees the rest of the queue.
TEST_F(ArenaFreerTest, AFailingFreeIsLoggedAndThePassGoesOn) {
    DynLoadedResFreer* freer = DynLoadedResFreer::getInstance();
    b.throwOnFree = true;
    freer->Add(&a);
    freer->Add(&b);
    freer->Add(&c);
    Frame();
    EXPECT_EQ(journal, (Journal{"free c", "free b", "free a"}));
    EXPECT_EQ(Errors("broken b"), 1);
    EXPECT_EQ(freer->freeCoroutineState, State::NONE);
}

TEST_F(ArenaFreerTest, DestroyingTheFreerFreesWhatWaitsAndClearsTheInstance) {
    DynLoadedResFreer* freer = DynLoadedResFreer::getInstance();
    freer->Add(&a);
    // No frame is stepped here, so the free has to come from the destruction itself.
    engine::Object::DestroyImmediate(freer->gameObject());
    EXPECT_EQ(journal, (Journal{"free a"}));
    EXPECT_EQ(DynLoadedResFreer::getExistingInstance(), nullptr);
    DynLoadedResFreer* empty = DynLoadedResFreer::getInstance();
    EXPECT_NE(empty, nullptr);
    engine::Object::DestroyImmediate(empty->gameObject());
    // The second freer had an empty queue, so the journal keeps its single entry.
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_EQ(DynLoadedResFreer::getExistingInstance(), nullptr);
}

}  // namespace
}  // namespace arena_assets_test
