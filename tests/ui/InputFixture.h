#pragma once
// A fresh engine with the UI over a 1280 x 720 screen, an overlay canvas,
// an event system with the module under test, and helpers to make buttons
// and sticks and to drive the mouse and fingers frame by frame. Log errors
// are counted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/time/Time.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UIFixture.h"

namespace ui_input_test {

class InputFixture : public ui_test::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::Log::SetSink([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) m_Errors.push_back(e.text);
        });
        m_Canvas = MakeCanvas();
        m_SystemObject = engine::GameObject::Create("EventSystem");
        m_System = m_SystemObject->AddComponent<engine::EventSystem>();
    }
    void TearDown() override {
        UIFixture::TearDown();
        engine::Log::SetSink({});
    }

    template <class M>
    M* AddModule() {
        return m_SystemObject->AddComponent<M>();
    }

    // A button on an image at a canvas-local position (canvas (0, 0) is the
    // screen centre, (640, 360)).
    engine::Button* MakeButton(const std::string& name, engine::Vector2 at = {0, 0},
                               engine::Vector2 size = {200, 100}) {
        engine::GameObject* go = MakeImage(name, m_Canvas, at, size);
        return go->AddComponent<engine::Button>();
    }

    // Steps one frame of `dt` seconds, then more until the driver's queue is empty.
    static void Run(double dt = 1.0 / 60.0) {
        int guard = 0;
        do {
            engine::Application::StepFrame(dt);
        } while (engine::InputDriver::pendingCount() > 0 && ++guard < 100);
    }
    static void MouseTo(float x, float y) { engine::InputDriver::MoveMouse({x, y}); }
    static void Press() { engine::InputDriver::PressMouseButton(0); }
    static void Release() { engine::InputDriver::ReleaseMouseButton(0); }
    static void ClickAt(float x, float y) {
        MouseTo(x, y);
        Run();
        Press();
        Run();
        Release();
        Run();
    }

    engine::GameObject* m_Canvas = nullptr;
    engine::GameObject* m_SystemObject = nullptr;
    engine::EventSystem* m_System = nullptr;
    std::vector<std::string> m_Errors;  // error lines logged during the test
};

}  // namespace ui_input_test
