#pragma once
// Told when this object's parent, or an ancestor's, changes. Reaches
// disabled components.

namespace engine {

class IParentChangedHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnParentChanged";
    virtual ~IParentChangedHandler() = default;
    virtual void OnParentChanged() = 0;
};

}  // namespace engine
