/*
 * Exercises the single object that queues dynamically loaded references for freeing. The tests
 * create it on demand, then follow its queue through adds, removals, frames and a scene change.
 * Queue length also drives whether the component stays enabled.
 */
#include <gtest/gtest.h>

#include "assets/campaign/DynLoadedResFreer.h"
#include "assets/campaign/DynLoadedTransform.h"
#include "engine/core/scene/SceneManager.h"
#include "tests/assets/AssetsFixture.h"

namespace assets_test {
namespace {

class DynLoadedResFreerTest : public AssetsFixture {};

TEST_F(DynLoadedResFreerTest, TheOneFreerSurvivesSceneLoadsAndQueuesEachReferenceOnce) {
    EXPECT_EQ(DynLoadedResFreer::getExistingInstance(), nullptr);
    DynLoadedResFreer* freer = DynLoadedResFreer::getInstance();
    ASSERT_NE(freer, nullptr);
    EXPECT_EQ(freer->gameObject()->GetName(), "DynLoadedResFreer");
    EXPECT_EQ(DynLoadedResFreer::getInstance(), freer);
    EXPECT_EQ(freer->freeQueue.size(), 6u);  // six empty entries

    auto* ref = engine::GameObject::Create("Hat")->AddComponent<DynLoadedTransform>();
    // The repeat and the null add nothing, so the six starting entries grow only to 7.
    freer->Add(ref);
    freer->Add(ref);
    freer->Add(nullptr);
    EXPECT_EQ(freer->freeQueue.size(), 7u);
    EXPECT_TRUE(freer->Remove(ref));
    EXPECT_FALSE(freer->Remove(ref));
    // Null is refused even though the queue holds empty entries.
    EXPECT_FALSE(freer->Remove(nullptr));

    engine::SceneManager::LoadScene("");  // a scene change keeps it
    Frame();
    EXPECT_EQ(DynLoadedResFreer::getExistingInstance(), freer);
}

TEST_F(DynLoadedResFreerTest, ItSwitchesItselfOffWhileTheQueueIsShortAndOnWhenAdded) {
    DynLoadedResFreer* freer = DynLoadedResFreer::getInstance();
    // Six entries keep it enabled through a frame, while three switch it off.
    Frame();
    EXPECT_TRUE(freer->enabled());
    freer->freeQueue.resize(3);
    Frame();
    EXPECT_FALSE(freer->enabled());
    freer->Add(engine::GameObject::Create("Hat")->AddComponent<DynLoadedTransform>());
    EXPECT_TRUE(freer->enabled());
    engine::Object::DestroyImmediate(freer->gameObject());
    // Asked through getExistingInstance, since getInstance would create a new one.
    EXPECT_EQ(DynLoadedResFreer::getExistingInstance(), nullptr);
}

}  // namespace
}  // namespace assets_test
