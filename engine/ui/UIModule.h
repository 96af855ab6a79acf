#pragma once
// engine::UIModule — the UI's engine module: the canvas update and the
// screen the root canvases cover.
//
// At OnSceneLoaded the new scene's rect trees are applied (before any of its
// OnCreated), so a component reading a rect in OnCreated sees it placed.
// At OnAfterLateFrame (after OnLateFrame, before the render module) the
// canvas update runs over the enabled root canvases in creation order: each
// canvas's scalers and the root rect over the screen; then the marked
// layouts rebuild (LayoutRebuilder), then the graphics marked changed
// rebuild their meshes (only those).
//
// The screen the root canvases cover is the render layer's Screen.
//
// The canvas update re-applies a root canvas's tree only when a transform
// change stamp was handed out since the last update to a transform in that
// tree (inactive ones included) or above it, or a children list in it
// changed (TreeChangedSince, asked through a TreeWatch per root canvas so
// an unchanged tree is not walked; Canvas.h): a move, a re-parent in or out, a
// sibling change, an activation, a component enabled, or a clip's curve that
// changed the value it writes (clips write rect fields directly, and stamp
// the animated object's transform when a value changes). Otherwise the tree
// is as placed, also while clips play that change nothing and while objects
// outside every canvas (3D units) move. The screen size and the canvas's
// own mode and scale are compared with the root's placement every update.
//
// Raycast state. raycastVersion() grows whenever the set of things a UI
// raycast can see changes: a raycaster, mask or canvas group enabled or
// disabled (added, destroyed, activated). A canvas or a graphic enabled or
// disabled, or a graphic's raycastTarget set, changes only what raycasts
// into its root canvas's tree see: Canvas::treeRaycastVersion() of that
// root moves (none for a graphic under no enabled canvas, which no
// raycaster sees), so a head bar or a damage number appearing on a world
// canvas of its own leaves the battle screen's raycaster with its list.
// RaycastStateKey() combines raycastVersion() with each enabled
// raycaster's cache made current (GraphicRaycaster::Revalidate: its count
// moves when a transform or children list of its canvas tree, or above it,
// changed), the stamp of each camera or world root's event camera, and the
// live values raycasts read directly (each enabled group's blocksRaycasts
// and ignoreParentGroups, each canvas's sorting order, mode and camera):
// when the key is unchanged a raycast at the same point gives the same
// hits, so the input module need not cast again. Objects outside the
// raycasters' trees (3D units, world canvases with no raycaster such as
// head bars) moving leave the key as it was.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/app/EngineModule.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class GraphicRaycaster;
class LayoutRebuilder;

// Makes the UI's reflected types known by name and registers the "rect"
// transform key; the module's constructor calls it, content tools may too.
void RegisterUITypes();

class UIModule : public EngineModule {
public:
    UIModule();
    ~UIModule() override;

    // The current Application's UI module, or null.
    static UIModule* Current();
    // The same, added to the Application when it has none (null once it ends).
    static UIModule* Obtain();
    // The screen in pixels and its dpi (engine::Screen).
    static Vector2 ScreenSize();
    static float ScreenDpi();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Marks a graphic's mesh for rebuilding at the next canvas update.
    void MarkDirty(Graphic* graphic);
    void RegisterRaycaster(GraphicRaycaster* raycaster);
    void UnregisterRaycaster(GraphicRaycaster* raycaster);
    // Enabled raycasters in creation order.
    std::vector<GraphicRaycaster*> Raycasters() const;
    // Every raycaster's hits at a screen point, in hit order (RaycastResult.h).
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& results) const;
    // Enabled canvases in creation order.
    std::vector<Canvas*> Canvases() const;

    // Raycast state (see above). A derived graphic whose own hit test
    // changes calls MarkRaycastChanged.
    uint64_t raycastVersion() const { return m_RaycastVersion; }
    void MarkRaycastChanged() { ++m_RaycastVersion; }
    // A change seen only by raycasts into the tree of `nearest`'s root
    // canvas (`nearest` the change's nearest enabled canvas; null: none):
    // that root's Canvas::treeRaycastVersion() takes a value from this
    // module's count, never given twice.
    void MarkRaycastChanged(Canvas* nearest);
    uint64_t RaycastStateKey() const;
    void RegisterGroup(CanvasGroup* group);
    void UnregisterGroup(CanvasGroup* group);

    // Runs the canvas update now (a forced rebuild).
    void CanvasUpdate();
    // The layout pass and its queue of marked layouts.
    LayoutRebuilder& layout() { return *m_Layout; }
    // Meshes rebuilt since the module was made (changed graphics only).
    uint64_t meshBuilds() const { return m_MeshBuilds; }
    // Canvas updates that placed the canvas trees again, since the module was made.
    uint64_t treeApplies() const { return m_TreeApplies; }

    void OnSceneLoaded(Scene scene, LoadSceneMode mode) override;
    void OnAfterLateFrame() override { CanvasUpdate(); }

private:
    std::unique_ptr<LayoutRebuilder> m_Layout;  // marked layouts, rebuilt in the canvas update
    std::vector<Ref<Canvas>> m_Canvases;   // enabled canvases, creation order
    std::unordered_map<const Canvas*, TreeWatch> m_TreeWatches;  // per enabled root canvas, its tree's list
    std::vector<Ref<GraphicRaycaster>> m_Raycasters;  // enabled raycasters, creation order
    std::vector<Ref<Graphic>> m_Dirty;     // graphics whose meshes wait for a rebuild
    std::vector<Ref<CanvasGroup>> m_Groups;  // enabled canvas groups, creation order
    uint64_t m_RaycastVersion = 1;         // grows with every change of what raycasts see
    uint64_t m_TreeRaycastSerial = 0;      // the last tree raycast version given
    uint64_t m_AppliedStamp = 0;           // the last transform stamp the canvas update saw
    uint64_t m_AppliedHierarchy = 0;       // the last hierarchy stamp the canvas update saw
    bool m_Applied = false;                // a canvas update has placed the trees once
    uint64_t m_MeshBuilds = 0;             // meshes rebuilt so far
    uint64_t m_TreeApplies = 0;            // canvas updates that placed the trees again
};

}  // namespace engine
