#pragma once
// Pointer notification of the UI event system: a drag ended over this object.
// It reaches only enabled components.

namespace engine {

class PointerEventData;  // engine/ui

class IDropHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnDrop";
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

}  // namespace engine
