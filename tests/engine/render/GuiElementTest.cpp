// Legacy screen elements: rects from viewport position, scale, pixel inset
// and offset, text sizes by the fixed metrics, anchors, cameras, and hit tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"

using engine::GameObject;
using engine::GUITextAnchor;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// One row of inputs and the rect they give. The scale is a fraction of the screen centred on the
// position, and the inset adds its x and y to the corner and its width and height to the size. Y
// grows upward from the bottom.
struct TextureCase {
    Vector3 position, scale;
    Rect inset;
    Rect expected;  // on the default 1280 × 720 screen
};

TEST(GuiElementTest, TextureRectsComeFromPositionScaleAndInset) {
    // In the last row the scale gives 320 × 360 around (0, 720), so the corner is (-160, 540), and
    // the inset of (10, -10) moves it to (-150, 530).
    const std::vector<TextureCase> cases = {
        {{0.5f, 0.5f, 0}, {0, 0, 1}, {-32, -16, 64, 32}, {608, 344, 64, 32}},   // a fixed-size icon, centred
        {{0.5f, 0.5f, 0}, {1, 1, 1}, {}, {0, 0, 1280, 720}},                     // the whole screen
        {{0, 1, 0}, {0.25f, 0.5f, 1}, {10, -10, 0, 0}, {-150, 530, 320, 360}},   // corner, scaled, nudged
    };
    engine::Application app;
    auto* t = GameObject::Create("Icon")->AddComponent<engine::GUITexture>();
    // One element serves all rows, which works because each row sets position, scale and inset
    // anew.
    for (const TextureCase& c : cases) {
        t->transform()->SetPosition(c.position);
        t->transform()->SetLocalScale(c.scale);
        t->m_PixelInset = c.inset;
        EXPECT_EQ(t->GetScreenRect(), c.expected);
    }
}

struct TextCase {
    const char* text;
    int fontSize;
    GUITextAnchor anchor;
    Rect expected;  // at viewport (0.5, 0.5) of 1280 × 720, offset (0, 0)
};

TEST(GuiElementTest, TextRectsFollowTheMetricsAndTheAnchor) {
    const std::vector<TextCase> cases = {
        {"Score", 20, GUITextAnchor::UpperLeft, {640, 336, 50, 24}},
        {"Score", 20, GUITextAnchor::LowerRight, {590, 360, 50, 24}},
        {"Score", 20, GUITextAnchor::MiddleCenter, {615, 348, 50, 24}},
        {"ab\nabcd", 10, GUITextAnchor::UpperLeft, {640, 336, 20, 24}},    // widest line, two lines
        {"\xC3\xA9t\xC3\xA9", 10, GUITextAnchor::LowerLeft, {640, 360, 25, 12}},  // é counts 1 em
        {"", 10, GUITextAnchor::LowerLeft, {640, 360, 0, 12}},
    };
    engine::Application app;
    auto* t = GameObject::Create("Label")->AddComponent<engine::GUIText>();
    t->transform()->SetPosition({0.5f, 0.5f, 0});
    for (const TextCase& c : cases) {
        t->m_Text = c.text;
        t->m_FontSize = c.fontSize;
        t->m_Anchor = c.anchor;
        EXPECT_EQ(t->GetScreenRect(), c.expected) << c.text;
    }
    t->m_PixelOffset = {5, -5};
    t->m_LineSpacing = 2;
    t->m_Text = "ab";
    t->m_Anchor = GUITextAnchor::LowerLeft;
    // The font size is still 10 from the last row, so "ab" is 10 wide. The line spacing doubles
    // the height from 12 to 24, and the offset moves (640, 360) to (645, 355).
    EXPECT_EQ(t->GetScreenRect(), Rect(645, 355, 10, 24));
}

TEST(GuiElementTest, HitTestsNeedAnEnabledElementAndFollowTheScreenAndCamera) {
    engine::Application app;
    ASSERT_TRUE(engine::Screen::SetResolution(1000, 500));
    GameObject* go = GameObject::Create("Button");
    auto* t = go->AddComponent<engine::GUITexture>();
    t->transform()->SetPosition({0.5f, 0.5f, 0});
    t->transform()->SetLocalScale({0.1f, 0.1f, 1});  // 100 × 50 around (500, 250)
    struct Hit {
        Vector3 point;
        bool hit;
    };
    // The element covers 450 to 550 by 225 to 275. The low edges count as inside and the high
    // edges as outside.
    for (const Hit& h : std::vector<Hit>{{{500, 250, 0}, true}, {{450, 225, 0}, true}, {{550, 250, 0}, false},
                                         {{449, 250, 0}, false}, {{500, 275, 0}, false}})
        EXPECT_EQ(t->HitTest(h.point), h.hit) << h.point.x << "," << h.point.y;
    // Through a camera on the right half the element sits in that half.
    auto* cam = GameObject::Create("Cam")->AddComponent<engine::Camera>();
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    // The right half spans 500 to 1000, so the centre is at x 750 and the width is a tenth of 500,
    // giving 725 to 775.
    EXPECT_EQ(t->GetScreenRect(cam), Rect(725, 225, 50, 50));
    EXPECT_TRUE(t->HitTest({750, 250, 0}, cam));
    EXPECT_FALSE(t->HitTest({500, 250, 0}, cam));
    t->SetEnabled(false);
    EXPECT_FALSE(t->HitTest({500, 250, 0}));
    // Enabled again so that the last miss can come only from the inactive object.
    t->SetEnabled(true);
    go->SetActive(false);
    EXPECT_FALSE(t->HitTest({500, 250, 0}));
}

}  // namespace
