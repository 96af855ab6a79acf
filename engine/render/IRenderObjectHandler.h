#pragma once
// Told once for each renderer a camera draws, just before that camera
// draws it: components on the renderer's object hear it (disabled ones do
// not), so an effect can rebuild its mesh for that camera. A renderer drawn
// by two cameras is told twice a phase. The camera's list of renderers is
// taken first; a handler may destroy or disable renderers, objects or the
// camera: what it destroyed or disabled hears nothing more from that
// camera, and a camera destroyed or disabled stops telling.

namespace engine {

class Camera;

class IRenderObjectHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnBeforeDraw";
    virtual ~IRenderObjectHandler() = default;
    virtual void OnBeforeDraw(Camera& camera) = 0;
};

}  // namespace engine
