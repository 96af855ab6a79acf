/*
 * Keeps one table of names indexed by layer number and turns names into numbers and bit masks.
 * Lookups read the table, SetLayerName and ResetLayerNames change it, all through Names(). A mask
 * holds only bits, so one built earlier does not follow a later renaming.
 */
#include "engine/math/LayerMask.h"

#include <array>
#include <stdexcept>

namespace engine {

namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

NameTable BuiltInNames() {
    NameTable names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

NameTable& Names() {
    // Built on the first call, so a lookup during static initialisation already finds the built-in
    // names.
    static NameTable names = BuiltInNames();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings; without this test an empty name would match layer 3 of
    // the built-in table.
    if (name.empty()) return -1;
    const NameTable& names = Names();
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names[static_cast<size_t>(layer)] == name) return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Unsigned, so layer 31 can take the top bit; "Default" and "Water" give 1 | 16 = 17.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

int32_t LayerMask::GetMask(const std::vector<std::string>& names) {
    uint32_t mask = 0;
    for (const std::string& name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) throw std::out_of_range("layer " + std::to_string(layer) + " outside 0..31");
    Names()[static_cast<size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() { Names() = BuiltInNames(); }

}  // namespace engine
