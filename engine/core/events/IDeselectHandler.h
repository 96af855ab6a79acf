#pragma once
// Selection notification of the UI event system: this object stopped being the selected one.
// It reaches only enabled components.

namespace engine {

class BaseEventData;  // engine/ui

class IDeselectHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnDeselect";
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(BaseEventData& data) = 0;
};

}  // namespace engine
