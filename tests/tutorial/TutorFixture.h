/*
 * Gives each test its own engine application with a 1280 by 720 screen, a canvas and one working
 * button whose clicks are counted. MakeOverlay then adds a lesson overlay as a later child of the
 * same canvas, so it lies above the button and can take its clicks. Click sends presses through
 * the raycaster and Step advances the frames in which a lesson reacts. SetUp has to come first
 * because everything hangs on its canvas, and the plain pointers kept here are good only until
 * TearDown ends the application.
 */
#pragma once
// A screen with real buttons under one overlay canvas, an event system,
// and a lesson overlay laid over it as a scene would author it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UIDriver.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "tutorial/core/UITutorSystem.h"

namespace tutor_test {

class TutorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_App = std::make_unique<engine::Application>();
        m_App->AddModule<engine::UIModule>();
        // The resolution is set before the canvas is made, because UpdateRootRect sizes the canvas
        // from the screen and everything below is placed inside that rectangle.
        engine::Screen::SetResolution(1280, 720);
        m_Canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
        m_Canvas->AddComponent<engine::Canvas>()->UpdateRootRect();
        m_Canvas->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject* system = engine::GameObject::Create("EventSystem");
        system->AddComponent<engine::EventSystem>();
        system->AddComponent<engine::StandaloneInputModule>();
        // Anchors from 0 to 1 with a zero size stretch the rectangle over its whole parent. The
        // overlay, its layer and its background use the same values.
        m_Screen = MakeRect("Screen", m_Canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        // The position counts from the centre of the screen: at (-300, 100) and 100 by 40, the
        // button spans -350 to -250 across and 80 to 120 up.
        m_Real = MakeButton("Real", m_Screen, {-300, 100}, {100, 40});
        m_Real->onClick().AddListener(engine::Delegate<void()>([this] { ++m_RealClicks; }));
    }
    // Ending the application here, while the fixture is still whole, matters to the button's
    // listener, which keeps a pointer to the fixture.
    void TearDown() override { m_App.reset(); }

    // The overlay above the screen; `withBubble` false leaves the bubble out.
    UITutorSystem* MakeOverlay(bool withBubble = true) {
        engine::GameObject* go = MakeRect("Tutor", m_Canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        auto* tutor = go->AddComponent<UITutorSystem>();
        tutor->m_BlockLayer = MakeRect("Layer", go, {0, 0}, {0, 0}, {0, 0}, {1, 1})->AddComponent<engine::Image>();
        tutor->m_BlockLayer->SetRaycastTarget(false);  // the layer only darkens
        // The background is made before the panel, bubble and frame. Later children lie above it,
        // and a click that meets none of them falls through to this full-size button.
        tutor->m_BGButton = MakeButton("Background", go, {0, 0}, {0, 0}, {0, 0}, {1, 1});
        // The handler keeps a plain pointer to the overlay. The button is a child of the overlay's
        // object, so the two are destroyed together.
        tutor->m_BGButton->onClick().AddListener(engine::Delegate<void()>([tutor] { tutor->BGButtonClicked(); }));
        engine::GameObject* panel = MakeRect("Detail", go, {0, -200}, {600, 150});
        tutor->m_DetailPanel = panel->transform();
        tutor->m_DetailText = MakeRect("Text", panel, {0, 0}, {580, 130})->AddComponent<engine::UIText>();
        tutor->m_DetailFX = MakeRect("FX", panel, {0, 0}, {50, 50})->transform();
        panel->SetActive(false);
        // Without the bubble both MiniDetail fields keep their defaults, which lets a test run a
        // lesson on an overlay that has none.
        if (withBubble) {
            engine::GameObject* bubble = MakeRect("Bubble", go, {0, 0}, {200, 80});
            tutor->m_MiniDetailPanel = Rect(bubble);
            tutor->m_MiniDetailText = MakeRect("Text", bubble, {0, 0}, {180, 60})->AddComponent<engine::UIText>();
            bubble->SetActive(false);
        }
        // At 110 by 50 the frame is 10 wider and 10 taller than the real button. It stays inactive
        // because it serves as a template.
        engine::GameObject* frame = MakeRect("Frame", go, {3, 4}, {110, 50});
        frame->SetActive(false);
        tutor->m_TutorFXTemplate = Rect(frame);
        return tutor;
    }

    static engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, engine::Vector2 at,
                                        engine::Vector2 size, engine::Vector2 anchorMin = {0.5f, 0.5f},
                                        engine::Vector2 anchorMax = {0.5f, 0.5f}) {
        // Creating the object with a RectTransform is what makes the unchecked cast in Rect valid;
        // an object created without one must not be passed there.
        engine::GameObject* go = engine::GameObject::Create<engine::RectTransform>(name, parent->transform());
        Rect(go)->SetPlacement(anchorMin, anchorMax, {0.5f, 0.5f}, at, size);
        return go;
    }
    static engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vector2 at,
                                      engine::Vector2 size, engine::Vector2 anchorMin = {0.5f, 0.5f},
                                      engine::Vector2 anchorMax = {0.5f, 0.5f}) {
        engine::GameObject* go = MakeRect(name, parent, at, size, anchorMin, anchorMax);
        // A Button draws nothing itself. The Image gives the raycaster a surface to hit, and
        // without it clicks would pass straight through.
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    static engine::RectTransform* Rect(engine::GameObject* go) {
        return static_cast<engine::RectTransform*>(go->transform());
    }
    // A click through the raycaster that must land on the object itself.
    static void Click(const std::string& path) {
        const engine::UIPressResult r = engine::UIDriver::Click(path);
        // A failed ASSERT leaves only this function, not the test that called it, so the calling
        // test runs on after a missed click.
        ASSERT_TRUE(r.ok) << r.error;
        ASSERT_EQ(r.clickedPath, path);
    }
    static void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine::Application::StepFrame(1.0 / 60.0);
    }

    std::unique_ptr<engine::Application> m_App;
    engine::GameObject* m_Canvas = nullptr;
    engine::GameObject* m_Screen = nullptr;
    engine::Button* m_Real = nullptr;
    int m_RealClicks = 0;
};

}  // namespace tutor_test
