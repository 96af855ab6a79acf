#pragma once
// Pointer notification of the UI event system: the pointer left this object and its children.
// It reaches only enabled components.

namespace engine {

class PointerEventData;  // engine/ui

class IPointerExitHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnPointerExit";
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};

}  // namespace engine
