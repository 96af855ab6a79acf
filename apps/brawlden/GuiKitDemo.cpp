/*
 * Builds one sample of each GUI kit part in OnStarted and logs the geometry each reports, then
 * uses OnFrame to send a scripted tap to the button. The textures are blank or filled in code and
 * belong to m_Textures, while the parts hold plain pointers to them. The button rectangle is
 * worked out with the same transformRect call for the log and for the tap, so the finger lands on
 * the rectangle that was logged.
 */
#include "GuiKitDemo.h"

#include <cstdio>
#include <string>

#include "engine/content/assets/Sprite.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/guikit/GuiButton.h"
#include "ui/guikit/GuiProgressBar.h"
#include "ui/guikit/GuiTextureFont.h"
#include "ui/guikit/MultiRectSprite.h"
#include "ui/guikit/UITexturePackerAlphaInRect.h"

BD_REGISTER_TYPE(GuiKitDemo)

void GuiKitDemo::Reflect(engine::TypeBuilder<GuiKitDemo>& type) {
    type.Base<engine::Component>().Field("m_TapFrame", &GuiKitDemo::m_TapFrame);
}

namespace {

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

std::string RectText(const engine::Rect& r) {
    return "(" + Num(r.x) + ", " + Num(r.y) + ", " + Num(r.width) + ", " + Num(r.height) + ")";
}

}  // namespace

// The returned pointer stays valid while the vector grows, because only the unique_ptrs are moved,
// not the textures. It is good until the demo is destroyed, so users must not free it.
engine::Texture2D* GuiKitDemo::Own(int w, int h) {
    m_Textures.push_back(std::make_unique<engine::Texture2D>(w, h));
    return m_Textures.back().get();
}

void GuiKitDemo::OnStarted() {
    engine::Log::Info("guikit: gui rect " + RectText(GuiButton::getGUIRect()));

    engine::GameObject* yes = engine::GameObject::Create("Yes", transform());
    yes->AddComponent<engine::GUITexture>();
    m_Yes = yes->AddComponent<GuiButton>();
    m_Yes->upTexture = Own(80, 40);
    m_Yes->downTexture = Own(80, 40);
    m_Yes->buttonRect = engine::Rect(-100, -50, 80, 40);
    m_Yes->rectAnchor = 8;
    m_Yes->SetEnable(true);
    // The event handler checks the press state itself, so other button events pass without a line.
    m_Yes->AddButtonEvent([](GuiButton& b) {
        if (b.GetButtonPress()) engine::Log::Info("guikit: Yes pressed");
    });
    const engine::Rect screen = GuiButton::transformRect(m_Yes->buttonRect, GuiButton::getGUIScale(), m_Yes->rectAnchor);
    engine::Log::Info("guikit: button Yes " + RectText(screen));

    engine::GameObject* bar = engine::GameObject::Create("Bar", transform());
    engine::GameObject* fg = engine::GameObject::Create("Foreground", bar->transform());
    auto* progress = bar->AddComponent<GuiProgressBar>();
    progress->fgPane = fg->AddComponent<engine::GUITexture>();
    progress->SetBarValue(GuiProgressBar::safeDiv(3, 4));
    engine::Log::Info("guikit: bar foreground scale " + Num(fg->transform()->localScale().x) + " at " +
                      Num(fg->transform()->localPosition().x));

    BuildFont();
    BuildMultiRect();
    BuildAtlas();
}

void GuiKitDemo::BuildFont() {
    auto* font = gameObject()->AddComponent<GuiTextureFont>();
    font->startChar = 'a';
    // One texture per letter, in order from startChar, 26 in all. The spaces in the text have no
    // texture here.
    for (char c = 'a'; c <= 'z'; ++c) font->fontTextureArray.push_back(Own(10, 16));
    const std::string text = "the quick brown fox jumps over the lazy dog";
    int index = 0, line = 0;
    // Each pass measures one line of at most the given width, and last receives the index just
    // past it. If a line covered 0 to 9, it would log "the quick", and skipping the space would
    // start the next line at 10. The loop ends only if every pass moves index forward.
    while (index < static_cast<int>(text.size())) {
        int last = index;
        const int width = font->getDrawStringPixelWidth(120, text, index, last);
        engine::Log::Info("guikit: font line " + std::to_string(++line) + " \"" + text.substr(static_cast<size_t>(index), static_cast<size_t>(last - index)) +
                          "\" " + std::to_string(width) + " px");
        index = GuiTextureFont::skipWhiteSpace(text, last);
    }
    const engine::Rect para = font->getDrawParagraphRect(engine::Rect(0, 0, 120, 200), text, 1, 1, 0);
    engine::Log::Info("guikit: font paragraph " + RectText(para));
}

void GuiKitDemo::BuildMultiRect() {
    engine::GameObject* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>()->UpdateRootRect();
    engine::GameObject* picture = engine::GameObject::Create<engine::RectTransform>("Picture", canvas->transform());
    // The cast holds because the object was created with a RectTransform as its transform.
    static_cast<engine::RectTransform*>(picture->transform())
        ->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* info = picture->AddComponent<MultiRectSpriteInfo>();
    info->originalWidth = 200;
    info->originalHeight = 100;
    info->graphicWidth = 100;
    info->graphicHeight = 100;
    info->sectionRectType = MultiRectSpriteInfo::RectEnum::BOTTOM_UP_PIXEL;
    // Each pair gives a place in the 200 by 100 original, then the matching area of the 100 by 100
    // graphic. The second strip sits at x 150 to 200 in the original but is stored at 50 to 100,
    // so the empty middle, 50 to 150, takes no room in the graphic.
    info->pixelSections = {{engine::Rect(0, 0, 50, 100), engine::Rect(0, 0, 50, 100)},
                           {engine::Rect(150, 0, 50, 100), engine::Rect(50, 0, 50, 100)}};
    auto* image = picture->AddComponent<MultiRectSpriteImage>();
    engine::Texture2D* graphic = Own(100, 100);
    image->SetSprite(engine::Sprite::Create(graphic, engine::Rect(0, 0, 100, 100), {0.5f, 0.5f}));
    image->m_MultiRectSpriteInfo = info;
    // The sprite and its section info must both be set before this, as the vertex and triangle
    // counts logged next are read from the mesh it builds.
    image->Rebuild();
    engine::Log::Info("guikit: multi-rect mesh " + std::to_string(image->mesh().vertexCount()) + " vertices, " +
                      std::to_string(image->mesh().triangleCount()) + " triangles");
}

void GuiKitDemo::BuildAtlas() {
    std::vector<engine::Texture2D*> textures;
    for (int i = 0; i < 12; ++i) {
        // Widths cycle through 16, 24, 32, 40 and heights through 16, 24, 32. As 4 and 3 share no
        // factor, all 12 sizes differ: i = 7 gives 40 by 24.
        const int w = 16 + 8 * (i % 4), h = 16 + 8 * (i % 3);
        engine::Texture2D* t = Own(w, h);
        // Only the inside is painted, leaving a one-pixel border untouched: a 40 by 24 texture
        // gets 38 by 22 opaque pixels. Red reaches 220 at i = 11, which still fits a byte.
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) t->SetPixel(x, y, engine::Color32(static_cast<uint8_t>(20 * i), 90, 200, 255));
        textures.push_back(t);
    }
    // The starting size is a placeholder; the width logged at the end is read after packing.
    engine::Texture2D* atlas = Own(1, 1);
    const auto rects = UITexturePackerAlphaInRect::PackTextures(*atlas, textures, 2, 1024, 2);
    if (!rects) {
        engine::Log::Error("atlas: the sample's textures did not pack");
        return;
    }
    engine::Log::Info("atlas: " + std::to_string(textures.size()) + " textures -> " + std::to_string(atlas->width()));
}

void GuiKitDemo::OnFrame() {
    // Counted before the comparison, so the first frame is 1 and m_TapFrame must be at least 1 for
    // the press to be sent. With the default of 10, the finger goes down on frame 10 and up on
    // frame 12.
    ++m_Frame;
    if (!m_Yes) return;
    // The tap: a finger down on the button's centre, up two frames later.
    const engine::Rect r = GuiButton::transformRect(m_Yes->buttonRect, GuiButton::getGUIScale(), m_Yes->rectAnchor);
    // The rectangle's y runs down from the top and the touch's y runs up from the bottom, hence
    // the flip. For a rectangle at y 50 with height 40 on a screen 600 high, the centre is 600 -
    // 70 = 530.
    const engine::Vector2 centre(r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2));
    // Both calls must use the same finger id, 7, for the release to end this touch.
    if (m_Frame == m_TapFrame) engine::InputDriver::BeginTouch(7, centre);
    if (m_Frame == m_TapFrame + 2) engine::InputDriver::EndTouch(7, centre);
}
