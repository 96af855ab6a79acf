#pragma once
// engine::LayerMask — a set of the 32 object layers as one bit mask
// (bit i set = layer i selected), and the table of layer names.
//
// The name table is process-wide. It starts with the engine's built-in
// layers (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water",
// 5 "UI"); the engine core fills the project's own names with SetLayerName
// when it loads its settings and calls ResetLayerNames when a fresh
// application starts. Main thread only, like every engine object.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerMask {
public:
    static constexpr int kLayerCount = 32;  // layers 0..31, one bit each

    int32_t value = 0;  // the mask: bit i selects layer i

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t mask) : value(mask) {}
    constexpr operator int32_t() const { return value; }

    // The layer named `name`, or -1 when no layer has that name (or it is empty).
    static int NameToLayer(std::string_view name);
    // The name of a layer; empty for unnamed layers and numbers outside 0..31.
    static std::string LayerToName(int layer);
    // The mask of the named layers; names no layer has are skipped.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    static int32_t GetMask(const std::vector<std::string>& names);

    // Names a layer (an empty name unnames it); throws std::out_of_range outside 0..31.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

}  // namespace engine
