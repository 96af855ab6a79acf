#pragma once
// Told when a renderer of this object comes into some camera's view, or
// leaves the view of every camera, at the render phase (engine/render's
// Renderer.h says when), and in the renderer's first phase whichever holds.
// Reaches disabled components.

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
