#pragma once
// Selection notification of the UI event system: sent to the selected object every frame.
// It reaches only enabled components.

namespace engine {

class BaseEventData;  // engine/ui

class IUpdateSelectedHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnUpdateSelected";
    virtual ~IUpdateSelectedHandler() = default;
    virtual void OnUpdateSelected(BaseEventData& data) = 0;
};

}  // namespace engine
