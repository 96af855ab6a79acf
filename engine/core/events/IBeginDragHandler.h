#pragma once
// Pointer notification of the UI event system. It reaches only enabled
// components: a disabled control ignores the pointer.

namespace engine {

class PointerEventData;  // engine/ui: position, press, button, drag state

class IBeginDragHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnBeginDrag";
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

}  // namespace engine
