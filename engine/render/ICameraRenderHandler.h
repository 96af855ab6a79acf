#pragma once
// Told around each camera's turn in the render phase: before the camera
// culls the scene and after it has rendered. Components on the camera's
// object hear it; disabled ones do not.

namespace engine {

class Camera;

class ICameraRenderHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnBeforeCull/OnAfterRender";
    virtual ~ICameraRenderHandler() = default;
    virtual void OnBeforeCull(Camera& camera) = 0;
    virtual void OnAfterRender(Camera& camera) = 0;
};

}  // namespace engine
