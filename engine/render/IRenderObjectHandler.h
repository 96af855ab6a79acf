#pragma once
// Told once for each renderer a camera draws, just before that camera
// draws it: components on the renderer's object hear it (disabled ones do
// not), so an effect can rebuild its mesh for that camera. A renderer drawn
// by two cameras is told twice a phase. The camera's list of renderers is
// taken first; a handler may destroy or disable renderers, objects or the
// camera: what it destroyed or disabled hears nothing more from that
// camera, and a camera destroyed or disabled stops telling.
//
// A handler counts itself from its construction to its destruction (per
// Application), so a camera whose phase has no handler alive anywhere
// skips the telling walk over its renderers. A handler freed in a later
// Application than the one it was counted in leaves that run's count alone.

#include <cstddef>
#include <cstdint>

namespace engine {

class Camera;

class IRenderObjectHandler {
public:
    static constexpr bool kReachesDisabled = false;
    static constexpr const char* kName = "OnBeforeDraw";
    IRenderObjectHandler();
    virtual ~IRenderObjectHandler();
    IRenderObjectHandler(const IRenderObjectHandler&) = delete;
    IRenderObjectHandler& operator=(const IRenderObjectHandler&) = delete;
    virtual void OnBeforeDraw(Camera& camera) = 0;

    // Handlers constructed and not yet destroyed (destroyed-but-not-freed
    // ones still count).
    static size_t livingCount();

private:
    uint64_t m_CountedIn;  // epoch of the Application whose count holds it (0: none)
};

}  // namespace engine
