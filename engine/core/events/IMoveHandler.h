#pragma once
// Navigation notification of the UI event system: a move (arrow keys, pad) while this object is selected.
// It reaches only enabled components.

namespace engine {

class AxisEventData;  // engine/ui

class IMoveHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnMove";
    virtual ~IMoveHandler() = default;
    virtual void OnMove(AxisEventData& data) = 0;
};

}  // namespace engine
