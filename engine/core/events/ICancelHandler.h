#pragma once
// Navigation notification of the UI event system: the cancel button went down while this object is selected.
// It reaches only enabled components.

namespace engine {

class BaseEventData;  // engine/ui

class ICancelHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnCancel";
    virtual ~ICancelHandler() = default;
    virtual void OnCancel(BaseEventData& data) = 0;
};

}  // namespace engine
