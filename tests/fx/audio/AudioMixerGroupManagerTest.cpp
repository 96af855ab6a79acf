// The arena's sound manager: made on first use, one per run, none once it
// has been destroyed; its button clips play once each, overlapping.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioRecorder.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "fx/audio/AudioMixerGroupManager.h"

namespace {

class AudioMixerGroupManagerTest : public ::testing::Test {
protected:
    void SetUp() override { m_App = std::make_unique<engine::Application>(); }
    void TearDown() override { m_App.reset(); }
    std::unique_ptr<engine::Application> m_App;
};

TEST_F(AudioMixerGroupManagerTest, IsMadeOnFirstUseAndNotBroughtBackOnceDestroyed) {
    Zestrun::AudioMixerGroupManager* m = Zestrun::AudioMixerGroupManager::I();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->GetName(), "AudioMixerGroupManager");
    EXPECT_EQ(Zestrun::AudioMixerGroupManager::I(), m);
    engine::Object::DestroyImmediate(m->gameObject());
    EXPECT_EQ(Zestrun::AudioMixerGroupManager::I(), nullptr);
}

TEST_F(AudioMixerGroupManagerTest, ASceneManagerIsTheOneAndItsClipsPlayOnce) {
    auto* m = engine::GameObject::Create("Sounds")->AddComponent<Zestrun::AudioMixerGroupManager>();
    EXPECT_EQ(Zestrun::AudioMixerGroupManager::I(), m);
    engine::AudioClip confirm(0.2f), cancel(0.2f);
    confirm.SetName("Confirm");
    cancel.SetName("Cancel");
    m->m_BtnClip = engine::Ref<engine::AudioClip>(&confirm);
    m->PlayBtnSound();
    m->PlayBtnSound();
    m->PlayCancelBtnSound();  // no cancel clip yet: nothing
    m->m_CancelBtnClip = engine::Ref<engine::AudioClip>(&cancel);
    m->PlayCancelBtnSound();
    std::vector<std::string> played;
    for (const engine::AudioRecord& r : engine::AudioRecorder::records())
        if (r.oneShot()) played.push_back(r.clip);
    EXPECT_EQ(played, (std::vector<std::string>{"Confirm", "Confirm", "Cancel"}));
    m->m_BtnClip = engine::Ref<engine::AudioClip>();
    m->m_CancelBtnClip = engine::Ref<engine::AudioClip>();
}

}  // namespace
