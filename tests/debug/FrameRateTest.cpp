// The frame-rate counters: FPSTextMesh's real-time count that waits for
// five frames, UIFPSText's colours and its paused frames, both copies alike.

#include <gtest/gtest.h>

#include <string>

#include "debug/FPSTextMesh.h"
#include "debug/UIFPSText.h"
#include "debug/arena/FPSTextMesh.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"

using namespace engine;

namespace {

// Steps the application by fixed frame times, so the shown rate can be worked out by hand. The
// first test drives two TextMesh counters side by side and expects the same text from both on
// every checked frame. The second builds a fresh application for each rate and checks the UI
// counter's text, colour, half-second interval and behaviour at time scale zero.
TEST(FrameRate, TheTextMeshWaitsForFiveFramesPastTheSecondThenShowsTheirRate) {
    Application app;
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<Camera>();
    auto* text = cam->AddComponent<TextMesh>();
    auto* zestrunText = GameObject::Create("ArenaText")->AddComponent<TextMesh>();
    cam->AddComponent<FPSTextMesh>()->targetTextMesh = text;
    cam->AddComponent<Zestrun::FPSTextMesh>()->targetTextMesh = zestrunText;
    // Three frames a second: past the second after three frames, shown at the fifth.
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        Application::StepFrame(1.0 / 3);
        // At frame 5 the elapsed time is 5/3 s, and 5 / (5/3) gives 3.0.
        const std::string expected = frame < 5 ? "" : "3.0 fps";
        EXPECT_EQ(text->text(), expected);
        EXPECT_EQ(zestrunText->text(), expected);
    }
    // Sixty a second: the next display a second later.
    for (int frame = 1; frame <= 60; ++frame) Application::StepFrame(1.0 / 60);
    // Sixty frames are far more than five, so here the elapsed second decides when the text
    // changes.
    EXPECT_EQ(text->text(), "60.0 fps");
    EXPECT_EQ(zestrunText->text(), "60.0 fps");
}

TEST(FrameRate, TheUITextShowsAtOnceInRedYellowOrGreenAndAPausedFrameKeepsTheValue) {
    struct Row {
        int fps;
        const char* text;
        Color color;
    };
    for (const Row& r : {Row{8, "8.00 FPS", Color::red}, Row{20, "20.00 FPS", Color::yellow},
                         Row{60, "60.00 FPS", Color::green}}) {
        SCOPED_TRACE(r.fps);
        Application app;
        GameObject* go = GameObject::Create<RectTransform>("Fps");
        auto* label = go->AddComponent<UIText>();
        go->AddComponent<UIFPSText>();  // finds the object's own text
        Application::StepFrame(1.0 / r.fps);
        EXPECT_EQ(label->text(), r.text) << "the first frame shows at once";
        EXPECT_EQ(label->color(), r.color);
        // The rate stays the same, so a new display can be seen only if the old text is cleared
        // first.
        label->SetText("");
        // At 8 fps this is 8 / 2 - 1 = 3 frames, 0.375 s; the step after the check makes it 0.5 s.
        for (int i = 0; i < r.fps / 2 - 1; ++i) Application::StepFrame(1.0 / r.fps);
        EXPECT_EQ(label->text(), "") << "nothing until half a second has passed";
        Application::StepFrame(1.0 / r.fps);
        EXPECT_EQ(label->text(), r.text);
        Time::SetTimeScale(0);
        label->SetText("kept");
        // A full second of steps, twice the display interval, so a counter that ignored the pause
        // would overwrite the text.
        for (int i = 0; i < r.fps; ++i) Application::StepFrame(1.0 / r.fps);
        EXPECT_EQ(label->text(), "kept") << "paused frames add no rate and show nothing";
    }
}

}  // namespace
