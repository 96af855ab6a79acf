// The campaign HUD's benchmarks.
//
// WordWrap/500: DialogMenu::setDialogText wraps 500 characters of words
// into a 560-pixel line (the sample: 70 'M's of a 16-pixel font, twenty
// lines, so nothing is cut), measuring the widget's screen rectangle at
// each character as the cut scenes do; target 300 µs a call. Its peer,
// WordWrap/500/flat, applies the same break rule with the line's width
// summed per code point in a plain loop; the two run as interleaved pairs
// and the median ratio stands beside the figure (no target: the peer shows
// what the measuring through the widget costs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include "PairedTiming.h"
#include "campaign/hud/DialogMenu.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/gui/GUIElement.h"

namespace {

bool Short() { return std::getenv("BD_BENCH_SHORT") != nullptr; }

constexpr int kFontSize = 16;

std::string Sample() {
    std::string line(70, 'M');
    std::string sample = line;
    for (int i = 1; i < 20; ++i) sample += "\n" + line;
    return sample;
}

std::string Words(size_t length) {
    std::mt19937 rng(145);
    std::string text;
    while (text.size() < length) {
        const int len = 2 + static_cast<int>(rng() % 9);
        for (int i = 0; i < len; ++i) text += static_cast<char>('a' + rng() % 26);
        text += ' ';
    }
    text.resize(length);
    return text;
}

// The same rule with the width summed as it goes: ASCII half an em, the
// rest one em (continuation bytes count nothing).
std::string FlatWrap(const std::string& text, float widthLimit, int lineLimit) {
    std::string out;
    size_t s = 0, i = 0;
    long b = -1;
    int lines = 0;
    float width = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) == 0x80) {
            ++i;
            continue;
        }
        const bool lineEnd = c == '\n' || c == '\r';
        if (lineEnd || c == ' ') b = static_cast<long>(i);
        width += c < 0x80 ? kFontSize * 0.5f : kFontSize;
        if (!lineEnd && !(i > s && width > widthLimit)) {
            ++i;
            continue;
        }
        const size_t cut = lineEnd || b < 0 ? i : static_cast<size_t>(b);
        out.append(text, s, cut - s);
        out.push_back('\n');
        s = lineEnd ? i + (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1) : cut;
        if (!lineEnd)
            while (s < text.size() && text[s] == ' ') ++s;
        b = -1;
        i = s;
        width = 0;
        if (++lines >= lineLimit) break;
    }
    if (s < text.size() && lines < lineLimit) out.append(text, s);
    return out;
}

void BM_WordWrap(benchmark::State& state) {
    engine::Application app;
    auto* widget = engine::GameObject::Create("Line")->AddComponent<engine::GUIText>();
    widget->m_FontSize = kFontSize;
    const std::string sample = Sample();
    const std::string text = Words(500);
    const std::string expected = FlatWrap(text, 560, 20);
    if (DialogMenu::setDialogText(widget, sample, text) != expected) {
        state.SkipWithError("the wrapper and its flat peer disagree");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(DialogMenu::setDialogText(widget, sample, text).size());
    std::string sink;
    const bench::PairedFigures f = bench::TimePairs(
        Short() ? 20 : 400, [] {}, [&] { sink = DialogMenu::setDialogText(widget, sample, text); }, [] {},
        [&] { sink = FlatWrap(text, 560, 20); });
    benchmark::DoNotOptimize(sink.size());
    state.counters["lines"] = static_cast<double>(std::count(expected.begin(), expected.end(), '\n') + 1);
    state.counters["median_us"] = f.oursMedian * 1e6;
    state.counters["target_us"] = 300;
    state.counters["vs_flat_median"] = f.medianRatio;
}
BENCHMARK(BM_WordWrap)->Name("WordWrap/500")->Unit(benchmark::kMicrosecond);

}  // namespace
