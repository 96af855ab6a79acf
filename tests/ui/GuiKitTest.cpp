// The GUI-texture kit (buttons, bars, sticks) and the viewport components,
// driven frame by frame through the input driver on set screens.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/input/InputDriver.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
#include "ui/guikit/GuiButton.h"
#include "ui/guikit/GuiProgressBar.h"
#include "ui/guikit/Joystick.h"
#include "ui/guikit/ViewPortFitting.h"

namespace {

using engine::InputDriver;
using engine::Rect;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

// Builds buttons, a progress bar, a stick and screen-fitting components on a running engine and
// checks what they show after whole frames. The usual path is to set the screen size, create the
// objects, hand input to InputDriver, call Step and then read the component, so a check placed
// before Step would still see the old frame. Layout rects count y down from the top while driver
// points count it up from the bottom, and Up converts between the two. Screen size and platform
// are set through static calls, so SetUp and TearDown put them back around every test.
class GuiKitTest : public ::testing::Test {
protected:
    // Several tests change the resolution halfway, so the starting size is set again here and the
    // literal pixel numbers hold whatever ran before.
    void SetUp() override { Screen::SetResolution(1920, 1080); }
    // The GUI root test switches to Android; going back to Headless keeps that choice from
    // reaching the tests after it.
    void TearDown() override { engine::Application::SetPlatform(engine::RuntimePlatform::Headless); }
    // The default of 0.02 s suits tests that need a frame but do not measure time; the click test
    // passes its own length because hold time matters there.
    static void Step(double dt = 0.02) { engine::Application::StepFrame(dt); }
    // An engine point (bottom-up) for a top-down pixel.
    static Vector2 Up(float x, float y) { return Vector2(x, static_cast<float>(Screen::height()) - y); }

    // The lower-right button: (1751.25, 995.625, 135, 67.5) on 1920 x 1080.
    GuiButton* MakeButton() {
        // The rect hangs from anchor 8, the lower-right corner, so its offsets are negative. With
        // scale 1.6875 the left edge is 1920 - 100 * 1.6875 = 1751.25 and the top is 1080 - 50 *
        // 1.6875 = 995.625.
        engine::GameObject* go = engine::GameObject::Create("Yes");
        element = go->AddComponent<engine::GUITexture>();
        GuiButton* b = go->AddComponent<GuiButton>();
        b->buttonRect = Rect(-100, -50, 80, 40);
        b->rectAnchor = 8;
        b->upTexture = &up;
        b->downTexture = &down;
        b->disableTexture = &off;
        // The listener writes into the fixture's events through the captured this, and reads the
        // button's state at the moment of the call, so the list shows both the order and the kind
        // of each event.
        b->AddButtonEvent([this](GuiButton& btn) { events.push_back(btn.GetButton() ? "down" : "up"); });
        return b;
    }

    // Declared before the textures, so the engine exists by the time they are constructed.
    engine::Application app;
    // The three textures have the same size on purpose of identity: the tests compare addresses to
    // see which one is shown.
    engine::Texture2D up{64, 32}, down{64, 32}, off{64, 32};
    engine::GUITexture* element = nullptr;
    std::vector<std::string> events;
};

TEST_F(GuiKitTest, LayoutUsesTheFittedRectForScaleAndTheWholeScreenForAnchors) {
    struct Case {
        int w, h;
        Rect gui;
    };
    // The fitted rect has the 960 x 640 shape. For 1920 x 1080 the width is 1080 * 1.5 = 1620 and
    // the side bars are (1920 - 1620) / 2 = 150. For 1024 x 768 the height 682.67 is cut to 682,
    // which leaves bars of (768 - 682) / 2 = 43.
    const Case cases[] = {
        {1920, 1080, Rect(150, 0, 1620, 1080)},
        {1921, 1080, Rect(150, 0, 1620, 1080)},  // the odd half pixel is lost
        {1024, 768, Rect(0, 43, 1024, 682)},
        {960, 640, Rect(0, 0, 960, 640)},          // the base aspect: second branch, no bars
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        EXPECT_EQ(GuiButton::getGUIRect(), c.gui) << c.w << "x" << c.h;
    }
    Screen::SetResolution(1920, 1080);
    // The scale comes from the fitted rect, 1620 / 960 = 1.6875, and not from the full width,
    // which would give 1920 / 960 = 2 and stretch buttons sideways.
    const Vector2 scale = GuiButton::getGUIScale();
    EXPECT_FLOAT_EQ(scale.x, 1.6875f);
    EXPECT_FLOAT_EQ(scale.y, 1.6875f);
    EXPECT_EQ(GuiButton::transformRect(Rect(-100, -50, 80, 40), scale, 8), Rect(1751.25f, 995.625f, 135, 67.5f));
    // The inverse takes the screen corner of the rect above back to its authored offset, so the
    // pair must use the same scale and anchor.
    EXPECT_EQ(GuiButton::invTransformPoint(Vector2(1751.25f, 995.625f), scale, 8), Vector2(-100, -50));
    // This conversion negates y besides scaling it, 20 * 2 giving -40, while the width and height
    // stay positive.
    EXPECT_EQ(GuiButton::ScaleRectToPixelInsert(Rect(10, 20, 30, 40), Vector2(2, 2)), Rect(20, -40, 60, 80));

    // Odd sizes show the rounding: the middle anchors use whole pixels, 1921 / 2 = 960 and 1081 /
    // 2 = 540, while the viewport form stays at exactly 0.5.
    Screen::SetResolution(1921, 1081);
    struct Anchor {
        int code, x, y;
        float vx, vy;
    };
    // Pixel offsets grow downwards and viewport values upwards, so the top-left code 0 gives pixel
    // y 0 but viewport y 1. Codes 9 and -1 lie outside the grid and give zero in both forms, which
    // differs from code 0 in the viewport form.
    const Anchor anchors[] = {{0, 0, 0, 0, 1},        {1, 960, 0, 0.5f, 1},    {4, 960, 540, 0.5f, 0.5f},
                              {8, 1921, 1081, 1, 0},  {9, 0, 0, 0, 0},         {-1, 0, 0, 0, 0}};
    for (const Anchor& a : anchors) {
        // Starting from -7 proves that both calls write their outputs even for an unknown code; a
        // value left alone would show up as -7.
        int x = -7, y = -7;
        float vx = -7, vy = -7;
        GuiButton::anchorToOffset(a.code, x, y);
        GuiButton::anchorToScreenSpace(a.code, vx, vy);
        EXPECT_EQ(x, a.x) << a.code;
        EXPECT_EQ(y, a.y) << a.code;
        EXPECT_EQ(vx, a.vx) << a.code;
        EXPECT_EQ(vy, a.vy) << a.code;
    }
}

// Two separate limits make a release a click: a short hold time, or a small number of frames when
// frames are slow. The table goes past the time limit to test the frame limit, and the tap at the
// end does the reverse. The release point must be inside the rect in the table's click case.
TEST_F(GuiKitTest, AClickIsAQuickReleaseInsideTheRect) {
    GuiButton* b = MakeButton();
    // The first point lies in the button, which spans about 1751 to 1886 across and 996 to 1063
    // down; the second is far from it.
    const Vector2 inside = Up(1800, 1020), outside = Up(100, 100);
    struct Case {
        int heldFrames;
        Vector2 releaseAt;
        bool click;
    };
    // Each frame lasts 0.2 s, so every press here is held over 0.5 s.
    const Case cases[] = {{4, inside, true}, {5, inside, false}, {2, outside, false}};
    for (const Case& c : cases) {
        events.clear();
        InputDriver::BeginTouch(3, inside);
        Step(0.2);
        EXPECT_TRUE(b->GetButtonDown());
        EXPECT_EQ(element->m_Texture.Get(), &down);
        for (int i = 0; i < c.heldFrames; ++i) {
            // Even steps move out and odd steps move in. With 5 held frames the last move is
            // outside, yet the release point is inside, so the lost click comes from the length of
            // the hold and not from the position.
            InputDriver::MoveTouch(3, i % 2 ? inside : outside);  // sliding out keeps it down
            Step(0.2);
            EXPECT_TRUE(b->GetButton());
        }
        InputDriver::EndTouch(3, c.releaseAt);
        Step(0.2);
        EXPECT_TRUE(b->GetButtonUp()) << c.heldFrames;
        EXPECT_EQ(b->GetButtonPress(), c.click) << c.heldFrames;
        EXPECT_EQ(element->m_Texture.Get(), &up);
        EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
        // One idle frame separates the release from the next case's press.
        Step();
    }
    // A quick tap is a click whatever its frame count.
    InputDriver::BeginTouch(4, inside);
    Step(0.02);
    // The press frame and these six make seven frames, more than the five-frame hold that failed
    // above, but they take only about 0.14 s.
    for (int i = 0; i < 6; ++i) Step(0.02);
    InputDriver::EndTouch(4, inside);
    Step(0.02);
    EXPECT_TRUE(b->GetButtonPress());
}

TEST_F(GuiKitTest, TheFirstFingerHoldsTheButton) {
    GuiButton* b = MakeButton();
    const Vector2 inside = Up(1800, 1020);
    InputDriver::BeginTouch(1, inside);
    Step();
    // The second touch starts a frame later, when finger 1 already holds the button, so the order
    // of the two is not in doubt.
    InputDriver::BeginTouch(2, inside);
    Step();
    EXPECT_EQ(b->lastFingerId, 1);
    InputDriver::EndTouch(2, inside);  // the second finger's release is not the holder's
    Step();
    EXPECT_TRUE(b->GetButton());
    InputDriver::EndTouch(1, inside);
    Step();
    EXPECT_TRUE(b->GetButtonUp());
    EXPECT_TRUE(b->toggleButtonDown);  // one press flipped it once
}

TEST_F(GuiKitTest, MouseAndMappedButtonPressToo) {
    GuiButton* b = MakeButton();
    // Naming an input button adds a third way to press, next to touch and mouse; here the Return
    // key stands behind it.
    b->inputAxisName = "Submit";
    InputDriver::MoveMouse(Up(1800, 1020));
    InputDriver::PressMouseButton(0);
    Step();
    EXPECT_EQ(b->lastFingerId, GuiButton::FINGERID_MOUSE);
    InputDriver::ReleaseMouseButton(0);
    Step();
    EXPECT_TRUE(b->GetButtonPress());
    // The pointer leaves the rect before the key is pressed, so neither the press nor
    // buttonUpInRect below can come from the mouse position.
    InputDriver::MoveMouse(Up(10, 10));
    Step();
    InputDriver::PressKey(engine::KeyCode::Return);
    Step();
    EXPECT_EQ(b->lastFingerId, GuiButton::FINGERID_INPUTAXIS);
    InputDriver::ReleaseKey(engine::KeyCode::Return);
    Step();
    EXPECT_TRUE(b->GetButtonUp());
    EXPECT_TRUE(b->buttonUpInRect);  // the mapped release counts as inside
}

TEST_F(GuiKitTest, IgnoringInputReleasesAHeldButtonSilently) {
    GuiButton* b = MakeButton();
    InputDriver::BeginTouch(1, Up(1800, 1020));
    Step();
    // Drops the "down" of the press, so that an empty list later means the forced release raised
    // nothing.
    events.clear();
    // The change shows after the next frame: the button reports up, but not inside the rect, so it
    // cannot pass for a click.
    b->SetInputEnable(false);
    Step();
    EXPECT_TRUE(b->GetButtonUp());
    EXPECT_FALSE(b->buttonUpInRect);
    EXPECT_TRUE(events.empty());
    // Textures and tints follow the enabled state.
    b->SetEnable(false);
    EXPECT_EQ(element->m_Texture.Get(), &off);
    EXPECT_EQ(element->m_Color, engine::Color(0.25f, 0.25f, 0.25f, 0.5f));
    b->SetEnable(true);
    EXPECT_EQ(element->m_Texture.Get(), &up);
    EXPECT_EQ(element->m_Color, engine::Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Swapping shows the down texture although nothing is pressed.
    b->SetSwapUpDownTexture(true);
    EXPECT_EQ(element->m_Texture.Get(), &down);
}

// A ratio is held between 0 and 1, and a zero divisor gives 1, a full bar, instead of a division
// by zero. The bar keeps the value it was given and clamps only what it draws.
TEST_F(GuiKitTest, BarsClampWhatTheyDrawAndSafeDivGuardsItsRatio) {
    struct Div {
        int v, f;
        float expected;
    };
    for (const Div& d : {Div{0, 10, 0}, Div{5, 10, 0.5f}, Div{12, 10, 1}, Div{3, 0, 1}, Div{-4, 10, 0}})
        EXPECT_FLOAT_EQ(GuiProgressBar::safeDiv(d.v, d.f), d.expected) << d.v << "/" << d.f;

    engine::GameObject* bar = engine::GameObject::Create("Bar");
    engine::GameObject* fg = engine::GameObject::Create("Fg", bar->transform());
    GuiProgressBar* b = bar->AddComponent<GuiProgressBar>();
    b->fgPane = fg->AddComponent<engine::GUITexture>();
    struct Case {
        bool vertical;
        float value, drawn;
    };
    for (const Case& c : {Case{false, 1.7f, 1}, Case{false, -0.2f, 0}, Case{false, 0.25f, 0.25f}, Case{true, 0.5f, 0.5f}}) {
        // All cases share one pane, so position and scale are reset; otherwise the 0.25 width of
        // the third case could still be there when the vertical case checks that its width is 1.
        fg->transform()->SetLocalPosition(Vector3(0, 0, 0));
        fg->transform()->SetLocalScale(Vector3(1, 1, 1));
        b->verticalFlag = c.vertical;
        b->SetBarValue(c.value);
        EXPECT_EQ(b->BarValue(), c.value);
        const Vector3 p = fg->transform()->localPosition(), s = fg->transform()->localScale();
        // The pane shrinks about its centre, so it is also moved to keep its starting edge at
        // -0.5. For 0.25 the centre goes to 0.25 * 0.5 - 0.5 = -0.375, and half the width, 0.125,
        // to the left of that is -0.5.
        EXPECT_FLOAT_EQ(c.vertical ? p.y : p.x, c.drawn * 0.5f - 0.5f) << c.value;
        EXPECT_FLOAT_EQ(c.vertical ? s.y : s.x, c.drawn) << c.value;
        EXPECT_FLOAT_EQ(c.vertical ? s.x : s.y, 1) << c.value;
    }
    // The colour is halved on its way to the texture, in line with the 0.5 tint an enabled button
    // has.
    b->SetFgColor(engine::Color(1, 0, 0, 1));
    EXPECT_EQ(b->fgPane->m_Color, engine::Color(0.5f, 0, 0, 0.5f));
}

// Follows who owns the stick, read from lastFingerId, through one long sequence: a touch, the
// mapped axis, nobody, then a new touch. Each part starts from the state the one before it left,
// so the steps cannot be reordered.
TEST_F(GuiKitTest, SticksHaveADeadZoneExceptUnderTheMappedAxes) {
    engine::GameObject* go = engine::GameObject::Create("Stick");
    engine::GameObject* knob = engine::GameObject::Create("Knob", go->transform());
    knob->transform()->SetLocalPosition(Vector3(5, 5, 0));
    Joystick* j = go->AddComponent<Joystick>();
    j->fgGUITexture = knob->AddComponent<engine::GUITexture>();
    j->bgRect = Rect(100, 100, 200, 200);
    j->bgCenterOffset = Vector2(100, 100);
    j->bgRadius = 80;
    j->bgDetectRadius = 100;
    j->fgDisplayRadius = 30;
    j->inputAxisNameX = "Horizontal";
    Step();
    // Centre in top-down pixels: 200 x 1.6875 on both axes (anchored at the screen corner).
    const float cx = 200 * 1.6875f, cy = 200 * 1.6875f, unit = 80 * 1.6875f;
    // 0.15 of the radius is about 20 pixels. axisValue keeps the small deflection, while GetXAxis
    // reports 0 inside the dead zone.
    InputDriver::BeginTouch(0, Up(cx + 0.15f * unit, cy));
    Step();
    EXPECT_EQ(j->GetXAxis(), 0.0f);
    EXPECT_GT(j->axisValue.x, 0.1f);
    InputDriver::MoveTouch(0, Up(cx + 2 * unit, cy));  // outside the square: the holder keeps it
    Step();
    EXPECT_FLOAT_EQ(j->GetXAxis(), 1.0f);
    EXPECT_NEAR(j->GetYAxis(), 0.0f, 1e-6f);
    // The knob's travel is measured from its authored place (5, 5, 0) and stops at
    // fgDisplayRadius, 30, although the finger is two radii away.
    const Vector3 travel = knob->transform()->localPosition() - Vector3(5, 5, 0);
    EXPECT_NEAR(travel.magnitude(), 30.0f, 1e-4f);
    // The axes do not take a held stick; they take a free one and skip the dead zone.
    InputDriver::SetAxisRaw("Horizontal", 0.1f);
    Step();
    EXPECT_EQ(j->lastFingerId, 0);
    InputDriver::EndTouch(0);
    Step();
    EXPECT_EQ(j->lastFingerId, GuiButton::FINGERID_INPUTAXIS);
    // The axis input of 0.1 is smaller than the 0.15 that read as 0 under a finger, so a non-zero
    // result shows that the dead zone is skipped.
    EXPECT_NE(j->GetXAxis(), 0.0f);
    EXPECT_EQ(j->GetXAxis(), j->axisValue.x);
    // A new touch inside does not take it from the axes.
    InputDriver::BeginTouch(1, Up(cx, cy));
    Step();
    EXPECT_EQ(j->lastFingerId, GuiButton::FINGERID_INPUTAXIS);
    // Axes back at 0: zero in that frame though a finger is down, and that finger does not take it back.
    InputDriver::SetAxisRaw("Horizontal", 0.0f);
    InputDriver::MoveTouch(1, Up(cx + unit, cy));
    Step();
    EXPECT_EQ(j->GetXAxis(), 0.0f);
    EXPECT_EQ(j->lastFingerId, -1);
    // Moving a finger that is already down is not enough to take a free stick; it needs a touch
    // that begins, as finger 2 does next.
    InputDriver::MoveTouch(1, Up(cx + unit / 2, cy));
    Step();
    EXPECT_EQ(j->lastFingerId, -1);
    InputDriver::BeginTouch(2, Up(cx + unit, cy));
    Step();
    EXPECT_EQ(j->lastFingerId, 2);
    // Disabling puts the knob back.
    j->SetEnable(false);
    EXPECT_EQ(knob->transform()->localPosition(), Vector3(5, 5, 0));
}

TEST_F(GuiKitTest, CameraFittingActsOnlyWhenTheScreenChanges) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    engine::Camera* cam = go->AddComponent<engine::Camera>();
    adjustViewPort* fit = go->AddComponent<adjustViewPort>();
    Step();
    // The camera is fitted to a 2:3 portrait shape: 1080 * 2 / 3 = 720 wide, with (1920 - 720) / 2
    // = 600 on either side.
    EXPECT_EQ(cam->pixelRect(), Rect(600, 0, 720, 1080));
    EXPECT_EQ(fit->lastGUIRect, Rect(600, 0, 720, 1080));
    cam->rect = Rect(0, 0, 1, 1);  // changed by other code: kept until the screen changes
    Step();
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 1920, 1080));
    // On the tall screen the width limits: 640 * 3 / 2 = 960 high, leaving 160 above and below.
    Screen::SetResolution(640, 1280);
    Step();
    EXPECT_EQ(cam->pixelRect(), Rect(0, 160, 640, 960));
    EXPECT_EQ(fit->lastGUIRect, Rect(0, 160, 640, 960));
}

TEST_F(GuiKitTest, FieldOfViewGrowsOnScreensNarrowerThanTheBase) {
    struct Case {
        bool arena;
        int w, h;
        float ratio;
    };
    // The ratio is the screen's height over width, set against the base's. The arena base is 1280
    // x 720, so 1024 x 768 gives 960 / 720 = 1.333 and a view of 80 instead of 60. The campaign
    // base is 640 x 960, so 600 x 1000 gives about 1.111.
    const Case cases[] = {
        {true, 1024, 768, 768.0f * 1280 / 1024 / 720},
        {true, 1920, 1080, 1},
        {false, 1920, 1080, 1},   // campaign: 2:3 or wider keeps the authored view
        {false, 600, 1000, 1000.0f * 640 / 600 / 960},
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        engine::GameObject* go = engine::GameObject::Create("Camera");
        engine::Camera* cam = go->AddComponent<engine::Camera>();
        cam->fieldOfView = 60;
        cam->orthographicSize = 4;
        if (c.arena)
            go->AddComponent<Zestrun::adjustViewPort2>();
        else
            go->AddComponent<adjustViewPort2>();
        Step();
        EXPECT_FLOAT_EQ(cam->fieldOfView, 60 * c.ratio) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(cam->orthographicSize, 4 * c.ratio) << c.w << "x" << c.h;
        // The camera goes before the next case makes its own, and the Step after it lets the
        // destruction finish.
        engine::GameObject::Destroy(go);
        Step();
    }
}

TEST_F(GuiKitTest, GuiRootScaleMakesOneUnitOneBasePixel) {
    Screen::SetResolution(960, 640);
    engine::GameObject* root = engine::GameObject::Create("Root");
    auto* size = root->AddComponent<Zestrun::adjustGUIElementSize>();
    Step();
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 1.0f / 960);
    EXPECT_FLOAT_EQ(root->transform()->localScale().y, 1.0f / 640);
    // An element under it sized to its up texture stores the texture's size.
    engine::GameObject* go = engine::GameObject::Create("Button", root->transform());
    go->transform()->SetLocalPosition(Vector3(500, 300, 0));
    go->AddComponent<engine::GUITexture>();
    GuiButton* b = go->AddComponent<GuiButton>();
    b->upTexture = &up;
    b->FillTransformRectAndButtonRect();
    // The rect is top-down and starts at a corner, while the position is a bottom-up centre: x is
    // 500 - 64 / 2 = 468 and y is 640 - 300 - 32 / 2 = 324.
    EXPECT_EQ(b->buttonRect, Rect(468, 324, 64, 32));
    Screen::SetResolution(1920, 1080);
    Step();
    // One base pixel now covers 1080 / 640 = 1.6875 screen pixels; dividing by 1920 turns that
    // into a share of the screen width.
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 1080.0f / 640 / 1920);
    EXPECT_EQ(size->prevScreenWidth, 1920);
    // On Android it fits once and stops.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    engine::GameObject* phone = engine::GameObject::Create("Phone");
    auto* phoneSize = phone->AddComponent<adjustGUIElementSize>();
    Step();
    EXPECT_FALSE(phoneSize->enabled());
    Screen::SetResolution(1024, 768);
    Step();
    // The old width remains after the change to 1024, which shows that the disabled component did
    // no second fit.
    EXPECT_EQ(phoneSize->prevScreenWidth, 1920);
}

}  // namespace
