#pragma once
// engine::RenderModule — the render phase of one Application
// (ModuleOrder::Render, after the canvas update at OnAfterLateFrame).
//
// Nothing is drawn headless; the phase runs what game code hears from it
// and keeps what tests read back. First the cameras (Camera.h): the
// enabled ones by depth, each telling its object's ICameraRenderHandler
// components before it culls and after it renders (a camera that a
// before-cull handler disabled or destroyed does not render); in between
// it records the renderers it draws and marks its target texture. After
// the cameras, the renderers whose being in view changed hear it
// (Renderer.h, IVisibilityHandler). Then the
// GUI pass: every IGuiHandler gets OnGui for layout (when it asks), for a
// GUIDriver press (when one is queued; one press a frame) and for drawing,
// in (class order, scene order, creation order); GUIRecorder keeps the
// drawing pass's calls.
//
// The first camera or GUI handler made (or the first GUIDriver press) adds
// the module to the current Application.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app/EngineModule.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/gui/GUI.h"
#include "engine/render/gui/GUIRecorder.h"

namespace engine {

class Camera;
class Renderer;

class RenderModule final : public EngineModule {
public:
    RenderModule() : EngineModule(ModuleOrder::Render) {}

    // The current Application's module, or null.
    static RenderModule* Find();
    // The current Application's module, added when it has none; null when no
    // Application lives or it is ending.
    static RenderModule* Obtain();

    void OnAfterLateFrame() override;

    uint64_t renderedCameras = 0;  // camera renders since the module was made
    uint64_t renderPhases = 0;     // camera passes run (one a frame)

    // --- GUI pass state (GUI, GUIRecorder, GUIDriver) --------------------
    struct Group {
        Vector2 origin;  // the group's corner in GUI space
        Rect clip;       // visible area in GUI space (intersection of the groups)
    };
    bool inGuiCall = false;                   // inside an OnGui call of the pass
    GUIEventType event = GUIEventType::Ignore;  // what the current call is for
    Matrix4x4 matrix = Matrix4x4::identity;   // GUI space to screen, reset for each call
    std::vector<Group> groups;                // open groups, innermost last
    std::vector<GUIDraw> draws;               // the last drawing pass
    std::vector<Vector2> presses;             // queued GUIDriver presses
    std::optional<Vector2> press;             // the press of this pass
    bool pressUsed = false;                   // a button took it
    bool reportedOutside = false;             // a call outside the pass was logged

    // A rect of the innermost group's space on the screen.
    Rect ToScreen(const Rect& local) const;
    // The clip of the innermost group on the screen (false outside groups).
    bool ScreenClip(Rect& clip) const;

private:
    void RunCameras();
    // Records what `camera` draws and marks its target texture.
    void Draw(Camera& camera);
    // Tells the renderers the camera drew that it is about to draw them;
    // false when the camera is gone or disabled afterwards (or the app quit).
    bool TellBeforeDraw(const Ref<Camera>& camera);
    // Whether the renderer's box meets the view of the camera whose clip map
    // is `toClip`, worked out again only when what it reads changed.
    static bool InViewRemembered(const Matrix4x4& toClip, Renderer& renderer);
    // Tells the renderers whose being in view changed this phase.
    void RaiseVisibility();
    void RunGuiPass();
};

}  // namespace engine
