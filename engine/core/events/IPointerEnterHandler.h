#pragma once
// Pointer notification of the UI event system: the pointer came over this object or a child.
// It reaches only enabled components.

namespace engine {

class PointerEventData;  // engine/ui

class IPointerEnterHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnPointerEnter";
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};

}  // namespace engine
