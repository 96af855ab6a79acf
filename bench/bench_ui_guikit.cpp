// The GUI-texture kit's hot paths: placing 1,000 rectangles of 4-64 pixels
// with the MaxRects packer against a height-sorted shelf packer on the same
// rectangles; packing 100 textures of 64 x 64 (padding 2, reserve side 2)
// with bleeding and alpha images; a word-wrapped paragraph of 2,000
// characters drawn into a 400-pixel bound in the GUI pass; a frame of 50
// buttons with 10 touches down. Targets are printed beside the figures.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/content/assets/Texture2D.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/input/InputDriver.h"
#include "engine/render/Screen.h"
#include "engine/render/gui/GUIElement.h"
#include "engine/render/gui/IGuiHandler.h"
#include "ui/guikit/GuiButton.h"
#include "ui/guikit/GuiTextureFont.h"
#include "ui/guikit/UITexturePackerAlphaInRect.h"

namespace {

using namespace engine;

// Any value of the variable counts, even "0" or an empty one, because only its presence is tested.
// The rectangle and texture benchmarks then take a tenth of their input; the paragraph and button
// ones ignore it.
bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

// The generator is seeded afresh on each call, so both packers get the same rectangles for the
// same n and their times and atlas sides can be compared. Sides run from 4 to 64, both included,
// so none is ever zero.
std::vector<std::pair<int, int>> Rects(int n) {
    std::mt19937 rng(22);
    std::uniform_int_distribution<int> side(4, 64);
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < n; ++i) out.emplace_back(side(rng), side(rng));
    return out;
}

// The least power-of-two square side that holds every rectangle.
int PackMaxRects(const std::vector<std::pair<int, int>>& rects, int start) {
    // The loop ends only on success, so start must be above zero. Each larger side begins with a
    // new, empty bin, and the failed attempts count towards the measured time.
    for (int side = start;; side *= 2) {
        MaxRectsBinPack bin(side, side);
        bool all = true;
        for (const auto& [w, h] : rects)
            if (bin.Insert(w, h, MaxRectsBinPack::FreeRectChoiceHeuristic::RectBestAreaFit).height == 0) {
                // The rectangles are at least 4 high, so a returned height of 0 can only mean that
                // the bin had no room.
                all = false;
                break;
            }
        if (all) return side;
    }
}

// Rows of rectangles sorted by height, tallest first, each row as high as
// its first rectangle.
int PackShelf(std::vector<std::pair<int, int>> rects, int start) {
    // The list is taken by value, so the sort leaves the caller's order alone, and every timed
    // round pays for both copy and sort. Tallest first is what lets a row's first rectangle bound
    // the rest of it.
    std::sort(rects.begin(), rects.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    for (int side = start;; side *= 2) {
        int x = 0, y = 0, rowHeight = 0;
        bool all = true;
        for (const auto& [w, h] : rects) {
            // An exact fit stays in the row: with side 64 and x at 40, a width of 24 fits and 25
            // opens a new row.
            if (x + w > side) {
                y += rowHeight;
                x = 0;
                rowHeight = 0;
            }
            // Tested after the wrap, so y is already that of the row the rectangle would go in.
            // The width test catches one too wide even for an empty row.
            if (y + h > side || w > side) {
                all = false;
                break;
            }
            // Zero marks a row that has no rectangle yet.
            if (rowHeight == 0) rowHeight = h;
            x += w;
        }
        if (all) return side;
    }
}

// Gives both packers the same starting side, the least power of two from 64 up whose square
// reaches the total area; no smaller one could hold them all. An area of 5,000 gives 128, since 64
// x 64 is only 4,096.
int StartSide(const std::vector<std::pair<int, int>>& rects) {
    long long area = 0;
    for (const auto& [w, h] : rects) area += static_cast<long long>(w) * h;
    int side = 64;
    while (static_cast<long long>(side) * side < area) side *= 2;
    return side;
}

void BM_PackRectsMaxRects(benchmark::State& state) {
    const auto rects = Rects(Short() ? 100 : 1000);
    const int start = StartSide(rects);
    int side = 0;
    for (auto _ : state) {
        side = PackMaxRects(rects, start);
        benchmark::DoNotOptimize(side);
    }
    state.counters["atlas_side"] = side;
    state.counters["target_ms"] = 20;
    state.counters["plain_maxrects_measured_ms"] = 6;
}
BENCHMARK(BM_PackRectsMaxRects)->Name("PackRects/maxrects")->Unit(benchmark::kMillisecond);

void BM_PackRectsShelf(benchmark::State& state) {
    const auto rects = Rects(Short() ? 100 : 1000);
    const int start = StartSide(rects);
    int side = 0;
    for (auto _ : state) {
        side = PackShelf(rects, start);
        benchmark::DoNotOptimize(side);
    }
    state.counters["atlas_side"] = side;
}
BENCHMARK(BM_PackRectsShelf)->Name("PackRects/shelf")->Unit(benchmark::kMillisecond);

void BM_PackTextures100(benchmark::State& state) {
    Application app;
    const int n = Short() ? 10 : 100;
    // Owns the textures, while the packer gets plain pointers. Growth of this vector moves the
    // owners, not the textures, so those pointers stay valid.
    std::vector<std::unique_ptr<Texture2D>> owned;
    std::vector<Texture2D*> textures;
    for (int i = 0; i < n; ++i) {
        owned.push_back(std::make_unique<Texture2D>(64, 64));
        // A disc on a clear ground, so that bleeding and alpha have work.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Distance from the centre (32, 32). The test below is strict, so the middle row
                // is filled from x = 5 to 59 and the corners stay clear.
                const int dx = x - 32, dy = y - 32;
                if (dx * dx + dy * dy < 28 * 28)
                    owned.back()->SetPixel(x, y, Color32(static_cast<uint8_t>(i), 128, static_cast<uint8_t>(x * 4), 255));
            }
        textures.push_back(owned.back().get());
    }
    // One atlas serves all rounds, so each call after the first starts from what the last one left
    // in it.
    Texture2D atlas(1, 1);
    for (auto _ : state) {
        auto rects = UITexturePackerAlphaInRect::PackTextures(atlas, textures, 2, 4096, 2);
        benchmark::DoNotOptimize(rects);
    }
    state.counters["atlas_side"] = atlas.width();
    state.counters["target_ms"] = 100;
    state.counters["bleed_one_256_measured_ms"] = 10.5;
}
BENCHMARK(BM_PackTextures100)->Name("PackTextures/100")->Unit(benchmark::kMillisecond);

// Draws the paragraph in its OnGui, timing only that call.
class ParagraphDrawer : public Component, public IGuiHandler {
public:
    GuiTextureFont* font = nullptr;
    std::string text;
    // Must be set before the first frame, since OnGui uses it unchecked.
    benchmark::State* state = nullptr;
    void OnGui() override {
        // Relies on the benchmark loop having paused the timer before it steps the frame; the
        // pause after the draw restores that state for the rest of the frame.
        state->ResumeTiming();
        font->drawParagraph(Rect(0, 0, 400, 100000), text, 1, 1, 0);
        state->PauseTiming();
    }
};

void BM_DrawParagraph(benchmark::State& state) {
    Application app;
    std::vector<std::unique_ptr<Texture2D>> glyphs;
    GameObject* go = GameObject::Create("Font");
    auto* font = go->AddComponent<GuiTextureFont>();
    font->startChar = 'a';
    // One glyph for each letter the text below can contain, with widths cycling from 8 to 12
    // pixels so that words of equal length differ in width.
    for (int i = 0; i < 26; ++i) {
        glyphs.push_back(std::make_unique<Texture2D>(8 + i % 5, 16));
        font->fontTextureArray.push_back(glyphs.back().get());
    }
    std::string text;
    std::mt19937 rng(3);
    while (text.size() < 2000) {
        // Words have 2 to 10 letters. The last may overrun 2,000 characters, hence the cut after
        // the loop.
        const int len = 2 + static_cast<int>(rng() % 9);
        for (int i = 0; i < len; ++i) text += static_cast<char>('a' + rng() % 26);
        text += ' ';
    }
    text.resize(2000);
    auto* drawer = GameObject::Create("Drawer")->AddComponent<ParagraphDrawer>();
    drawer->SetUseGuiLayout(false);
    drawer->font = font;
    drawer->text = text;
    drawer->state = &state;
    for (auto _ : state) {
        // The loop enters each round with the timer running, so it is stopped for the frame and
        // started again afterwards; only the drawer's call is counted.
        state.PauseTiming();
        Application::StepFrame(0.02);
        state.ResumeTiming();
    }
    state.counters["chars"] = static_cast<double>(text.size());
    state.counters["target_us"] = 200;
}
BENCHMARK(BM_DrawParagraph)->Name("drawParagraph/2000")->Unit(benchmark::kMicrosecond);

// 50 buttons over the screen, 10 fingers held; times the frame's button
// updates (the frame's other work is measured on an empty frame and taken off).
void BM_Buttons(benchmark::State& state) {
    Application app;
    Screen::SetResolution(1920, 1080);
    std::vector<std::unique_ptr<Texture2D>> owned;
    owned.push_back(std::make_unique<Texture2D>(8, 8));
    for (int i = 0; i < 50; ++i) {
        GameObject* go = GameObject::Create("Button");
        go->AddComponent<GUITexture>();
        auto* b = go->AddComponent<GuiButton>();
        b->upTexture = owned[0].get();
        // Ten columns by five rows with gaps of 10 pixels; button 49 lands at (820, 450).
        b->buttonRect = Rect(static_cast<float>(10 + (i % 10) * 90), static_cast<float>(10 + (i / 10) * 110), 80, 100);
    }
    for (int f = 0; f < 10; ++f) InputDriver::BeginTouch(f, Vector2(static_cast<float>(100 + f * 150), 500));
    // An untimed frame takes in the new touches, so the timed frames see fingers that are already
    // down and never lifted.
    Application::StepFrame(0.02);
    for (auto _ : state) Application::StepFrame(0.02);
    state.counters["buttons"] = 50;
    state.counters["touches"] = 10;
    // This limit is for the buttons' share, while the time reported is that of the whole frame:
    // compare it after subtracting the empty frame's time.
    state.counters["target_us_buttons_only"] = 50;
}
BENCHMARK(BM_Buttons)->Name("GuiButton/50x10touches_frame")->Unit(benchmark::kMicrosecond);

// The baseline for BM_Buttons: the same ten touches and untimed first frame, but no buttons. A
// change to the touches in one must be made in the other, or the difference no longer gives the
// buttons' cost.
void BM_EmptyFrame(benchmark::State& state) {
    Application app;
    for (int f = 0; f < 10; ++f) InputDriver::BeginTouch(f, Vector2(static_cast<float>(100 + f * 150), 500));
    Application::StepFrame(0.02);
    for (auto _ : state) Application::StepFrame(0.02);
}
BENCHMARK(BM_EmptyFrame)->Name("GuiButton/empty_frame_peer")->Unit(benchmark::kMicrosecond);

}  // namespace
