#pragma once
// Told when a renderer of this object becomes visible to, or hidden from,
// every camera. Reaches disabled components.

namespace engine {

class IVisibilityHandler {
public:
    static constexpr bool kReachesDisabled = true;
    static constexpr const char* kName = "OnBecameVisible/OnBecameInvisible";
    virtual ~IVisibilityHandler() = default;
    virtual void OnBecameVisible() = 0;
    virtual void OnBecameInvisible() = 0;
};

}  // namespace engine
