#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "foundation/components/AutoDestroy.h"

namespace {

class AutoDestroyTest : public ::testing::Test {
protected:
    // Frames of 0.1 s until `object` is gone; -1 after `limit` frames.
    static int FramesUntilGone(const engine::Ref<engine::GameObject>& object, int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            engine::Application::StepFrame(0.1);
            if (!object) return i;
        }
        return -1;
    }

    engine::Application m_App;
};

TEST_F(AutoDestroyTest, DestroysItsObjectTheDelayAfterItStarts) {
    engine::GameObject* go = engine::GameObject::Create("Spark");
    engine::GameObject* child = engine::GameObject::Create("Glow", go->transform());
    go->AddComponent<AutoDestroy>()->delayDestroyTime = 1.0f;
    engine::Ref<engine::GameObject> ref(go), childRef(child);
    // Started in frame 1 at t = 0.1; gone once game time reaches 1.1.
    EXPECT_EQ(FramesUntilGone(ref), 11);
    EXPECT_FALSE(childRef);  // the whole object goes, children included
}

TEST_F(AutoDestroyTest, ADelayWrittenOnAFreshCopyBeforeItsFirstFrameApplies) {
    engine::GameObject* effect = engine::GameObject::Create("Effect");
    effect->AddComponent<AutoDestroy>()->delayDestroyTime = 5.0f;
    engine::Application::StepFrame(0.1);  // the original has started with its 5 s

    engine::GameObject* copy = engine::Instantiate(effect);
    copy->GetComponent<AutoDestroy>()->delayDestroyTime = 0.3f;
    engine::Ref<engine::GameObject> copyRef(copy), originalRef(effect);
    EXPECT_EQ(FramesUntilGone(copyRef), 4);  // starts at t = 0.2, gone at 0.5
    EXPECT_TRUE(originalRef);
    EXPECT_EQ(FramesUntilGone(originalRef), 46);  // its own delay: gone at t = 5.1
}

TEST_F(AutoDestroyTest, AZeroDelayDestroysInTheFirstFrame) {
    engine::GameObject* go = engine::GameObject::Create("Flash");
    go->AddComponent<AutoDestroy>();
    engine::Ref<engine::GameObject> ref(go);
    EXPECT_EQ(FramesUntilGone(ref), 1);
}

}  // namespace
