// The menus' one-shot player: one per scene, made on first use as
// "AudioControll", a second one removing itself, a destroyed one replaced.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "fx/sfx/AudioSFXControl.h"
#include "tests/fx/SettingsFixture.h"

namespace {

using AudioSFXControlTest = fxtest::SettingsFixture;

// Walks one player through its whole life: made on first request, handed out again by later
// requests, kept when a second component turns up, and replaced after its object is destroyed. The
// steps share one scene, so each check builds on what the one before left there.
TEST_F(AudioSFXControlTest, OnePlayerIsRegisteredAndADestroyedOneIsMadeAgain) {
    AudioSFXControl* first = AudioSFXControl::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->GetName(), "AudioControll");
    EXPECT_EQ(first->m_AudioSource.Get(), first->gameObject()->GetComponent<engine::AudioSource>());
    EXPECT_EQ(AudioSFXControl::Instance(), first);
    // The duplicate goes together with its object; a frame is stepped so that the removal is
    // finished before the name is looked up.
    engine::GameObject::Create("Placed")->AddComponent<AudioSFXControl>();
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(engine::GameObject::Find("Placed"), nullptr);
    EXPECT_EQ(AudioSFXControl::Instance(), first);
    engine::Object::DestroyImmediate(first->gameObject());
    AudioSFXControl* again = AudioSFXControl::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceID(), 0);
    EXPECT_EQ(engine::GameObject::Find("AudioControll"), again->gameObject());
}

}  // namespace
