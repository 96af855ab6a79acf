#pragma once
// Pointer notification of the UI event system: a press found this object as a drag target, before any drag (a scroll view stops its inertia here).
// It reaches only enabled components.

namespace engine {

class PointerEventData;  // engine/ui

class IInitializePotentialDragHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnInitializePotentialDrag";
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};

}  // namespace engine
