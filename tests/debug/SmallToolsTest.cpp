// The small tools: the screenshot key removes itself at creation, the sound
// manager stub keeps its first instance, the demo text
// area sits near the top centre in its skin's style.

#include <gtest/gtest.h>

#include "debug/DemoScript.h"
#include "debug/ToyManager.h"
#include "debug/captureScreenshot.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIRecorder.h"
#include "engine/render/gui/GUISkin.h"

using namespace engine;

namespace {

// Checks three small components, each in its own application: the screenshot key that is gone once
// created, the sound manager that keeps its first instance, and the demo text area. Effects are
// read after one stepped frame, through a Ref, the static instance or the recorded GUI draws.
TEST(SmallTools, TheScreenshotKeyDestroysItselfAtCreationAndKeepsItsName) {
    Application app;
    GameObject* go = GameObject::Create("Shot");
    auto* shot = go->AddComponent<captureScreenshot>();
    EXPECT_EQ(shot->m_Name, "hh");
    const Ref<GameObject> ref(go);
    EXPECT_FALSE(ref) << "destroyed at creation";
    Application::StepFrame(0.02);
    EXPECT_EQ(captureScreenshot::_instance(), nullptr);
}

TEST(SmallTools, TheSoundStubKeepsItsFirstInstanceAndPlaysNothing) {
    Application app;
    ToyManager* first = ToyManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ToyManager::Instance(), first);
    GameObject* second = GameObject::Create("Second");
    second->AddComponent<ToyManager>();
    // Taken while the object is alive: the Ref turns false after the destruction, where the raw
    // pointer would dangle.
    const Ref<GameObject> secondRef(second);
    Application::StepFrame(0.02);
    EXPECT_FALSE(secondRef) << "a second instance destroys its own object";
    EXPECT_EQ(ToyManager::Instance(), first);
    first->playSound(SoundEnum::PopupSetting);
    // Pins the number, so a member inserted ahead of it in the enum is noticed.
    EXPECT_EQ(static_cast<int>(SoundEnum::PopupSetting), 236);
}

TEST(SmallTools, TheDemoTextAreaSitsNearTheTopCentreInTheSkinsStyle) {
    Application app;
    // An odd width shows that the half is rounded down.
    ASSERT_TRUE(Screen::SetResolution(801, 600));
    GUISkin skin;
    skin.m_TextArea = "demo";
    auto* demo = GameObject::Create("Demo")->AddComponent<DemoScript>();
    demo->guiSkin = &skin;
    Application::StepFrame(0.02);
    ASSERT_EQ(GUIRecorder::draws().size(), 1u);
    const GUIDraw& d = GUIRecorder::draws()[0];
    EXPECT_EQ(d.kind, GUIDrawKind::TextArea);
    EXPECT_EQ(d.text, "Click Here");
    EXPECT_EQ(d.style, "demo");
    EXPECT_EQ(d.rect, Rect(300, 50, 200, 30));  // 801 / 2 = 400, less 100
    // The component points at the skin on this stack, which goes before the application does, so
    // the object is destroyed by hand first.
    Object::DestroyImmediate(demo->gameObject());
}

}  // namespace
