#pragma once
// Pointer notification of the UI event system: the scroll wheel turned over this object.
// It reaches only enabled components.

namespace engine {

class PointerEventData;  // engine/ui

class IScrollHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnScroll";
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};

}  // namespace engine
