// Fuzzes the reader of the project file's "input" section (the named axes
// and buttons). A text either loads, giving axes with names and numbers in
// their documented ranges, or is refused with an error naming the place,
// the settings left exactly as they were.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/input/InputAxis.h"

namespace {

bool SameAxis(const engine::InputAxis& a, const engine::InputAxis& b) {
    return a.name == b.name && a.kind == b.kind && a.negative == b.negative && a.positive == b.positive &&
           a.altNegative == b.altNegative && a.altPositive == b.altPositive && a.gravity == b.gravity &&
           a.sensitivity == b.sensitivity && a.dead == b.dead && a.snap == b.snap && a.invert == b.invert;
}

bool InRange(float v) { return v >= 0.0f && v <= 1e6f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::InputSettings settings;
    settings.axes.push_back({});
    settings.axes[0].name = "Before";
    const engine::InputSettings before = settings;
    std::string error;
    if (!settings.LoadText(text, error)) {
        if (error.empty() || (error[0] != '/' && error != "not a JSON object")) std::abort();
        if (settings.axes.size() != before.axes.size() || !SameAxis(settings.axes[0], before.axes[0])) std::abort();
        return 0;
    }
    for (const engine::InputAxis& a : settings.axes) {
        if (a.name.empty()) std::abort();
        if (!InRange(a.gravity) || !InRange(a.sensitivity) || !(a.dead >= 0.0f && a.dead < 1.0f)) std::abort();
        if (a.kind != engine::InputAxisKind::Keys && a.kind != engine::InputAxisKind::MouseX &&
            a.kind != engine::InputAxisKind::MouseY)
            std::abort();
    }
    return 0;
}
