#pragma once
// Selection notification of the UI event system: this object became the selected one.
// It reaches only enabled components.

namespace engine {

class BaseEventData;  // engine/ui

class ISelectHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnSelect";
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(BaseEventData& data) = 0;
};

}  // namespace engine
