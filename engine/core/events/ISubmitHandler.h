#pragma once
// Navigation notification of the UI event system: the submit button went down while this object is selected.
// It reaches only enabled components.

namespace engine {

class BaseEventData;  // engine/ui

class ISubmitHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnSubmit";
    virtual ~ISubmitHandler() = default;
    virtual void OnSubmit(BaseEventData& data) = 0;
};

}  // namespace engine
