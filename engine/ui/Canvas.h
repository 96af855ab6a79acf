#pragma once
// engine::Canvas — the root of a UI tree: how its rectangles meet the screen
// and in which order its graphics are drawn and hit.
//
// A root canvas (no enabled canvas above it) in overlay or camera mode
// covers the screen: its rect is the screen size divided by the scale
// factor, scaled back up by its localScale, so overlay world units are
// screen pixels with the origin at the bottom left. Camera mode puts the
// plane `planeDistance` ahead of the camera, facing it, scaled to fill its
// view; without a camera it behaves as overlay and warns once. World mode
// leaves the rect as authored. The sorting order is also public as
// m_SortingOrder (state-only users set it directly).
// A nested canvas takes its root's sorting order and scale factor.
// The canvas update (UIModule, after OnLateFrame) applies scalers, places
// the root rects, runs layout and rebuilds changed meshes.

#include <cstdint>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class RectTransform;
class Transform;

// Whether anything that places or hits a UI tree changed since the two
// clocks read `stamp` (Transform::LastStamp()) and `hierarchyStamp`
// (Transform::LastHierarchyStamp()): a change stamp newer than `stamp` on
// `root`, one of its ancestors or any transform below it (inactive ones
// included), or a children list below it changed since `hierarchyStamp`.
// Changes elsewhere (a 3D object moving) leave the tree as it was. When
// neither clock moved it answers without a walk.
bool TreeChangedSince(const Transform* root, uint64_t stamp, uint64_t hierarchyStamp);

// The same question asked of one tree over and over without walking it:
// the tree's transforms are kept (depth first, parents before children,
// inactive ones included) and their two stamps read from the list. The
// list holds while no kept transform's children list changed since it was
// taken; a change of one answers yes and the next question walks the tree
// again. A destroyed transform's parent shows its children list changed
// before the list reaches it, so a kept pointer is read only while alive.
class TreeWatch {
public:
    bool ChangedSince(const Transform* root, uint64_t stamp, uint64_t hierarchyStamp);
    // Which parts of the tree changed, for placing only those again: the
    // kept rect transforms below `root` whose change stamp is newer than
    // `stamp`, each without a changed one above it in the tree. False (place
    // the whole tree) unless the list is the tree now and no children list
    // changed anywhere since `hierarchyStamp`, nothing from `root` up
    // changed, and every changed transform is a rect transform.
    bool ChangedSubtrees(const Transform* root, uint64_t stamp, uint64_t hierarchyStamp,
                         std::vector<RectTransform*>& out) const;

private:
    const Transform* m_Root = nullptr;       // the tree the list was taken of
    std::vector<const Transform*> m_Nodes;   // its transforms, depth first
    std::vector<size_t> m_Ends;              // per kept transform, the index past its subtree
    uint64_t m_Taken = 0;                    // Transform::LastHierarchyStamp() when taken
    bool m_Valid = false;                    // the list is the tree as it was then
};

class Canvas;
class GameObject;

// The first enabled, living canvas on `go` (in component order), or null.
// Allocates nothing unless a disabled canvas comes before another.
Canvas* EnabledCanvasOn(const GameObject* go);

// A canvas found by walking a parent chain, kept with the transforms walked
// and the component and hierarchy clocks of then (ComponentStamp.h,
// Transform::LastHierarchyStamp()). Every input of such a find moves one of
// them: a canvas added, enabled, disabled or destroyed moves the component
// clock; a re-parent anywhere moves the hierarchy clock. So while the
// component clock is unchanged and the chain from the same first transform
// up is the same transforms, the kept answer is the answer; the chain is
// compared by address only, never read through the kept pointers. A walk
// that stopped at a canvas holds while its part of the chain is the same;
// one that reached the top needs the whole chain the same.
class KeptCanvasFind {
public:
    // True (with `answer` set) when the find kept from `first` up holds.
    bool Holds(const Transform* first, Canvas*& answer);
    // Records a new find: Restart, Walked for each transform from `first`
    // up, then Keep with what was found and whether the walk reached the top.
    void Restart(const Transform* first);
    void Walked(const Transform* t) { m_Chain.push_back(t); }
    void Keep(Canvas* answer, bool reachedTop);

private:
    std::vector<const Transform*> m_Chain;  // the transforms walked, nearest first
    const Transform* m_First = nullptr;     // where the walk began
    Canvas* m_Answer = nullptr;             // what it found
    uint64_t m_Components = 0;              // LastComponentStamp() then
    uint64_t m_Hierarchy = 0;               // Transform::LastHierarchyStamp() then
    bool m_ReachedTop = false;              // the walk went up to a root transform
    bool m_Kept = false;                    // a find was kept
};

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
void Reflect(EnumBuilder<RenderMode>& e);

class Canvas : public UIBehaviour {
    BD_REFLECT_OBJECT(Canvas)
public:
    RenderMode renderMode() const { return m_RenderMode; }
    void SetRenderMode(RenderMode mode) { m_RenderMode = mode; }
    // The camera of camera mode, and the event camera of world mode.
    Camera* worldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(Camera* camera) { m_WorldCamera = Ref<Camera>(camera); }
    // The camera screen points reach this canvas through: none for overlay;
    // for world mode without its own camera, the main camera.
    Camera* eventCamera() const;
    float planeDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float d) { m_PlaneDistance = d; }
    // The root's sorting order for a nested canvas.
    int sortingOrder() const;
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    // The root's scale factor for a nested canvas.
    float scaleFactor() const;
    void SetScaleFactor(float factor);
    float referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float ppu) { m_ReferencePixelsPerUnit = ppu; }

    bool isRootCanvas() const;
    // The topmost enabled canvas above this one, or this one. The answer is
    // kept with the parent chain it was found on and the component and
    // hierarchy clocks of then: while neither clock moved it is returned
    // without a walk; after, a chain of the same transforms with the
    // component clock unchanged keeps it, and anything else finds it again.
    Canvas* rootCanvas() const;
    // The mode the canvas places itself by: camera mode without a camera is overlay.
    RenderMode EffectiveRenderMode() const;

    // Places a root canvas's rect over the screen and applies its tree.
    // With `applyTree` false the tree is applied only when the root's own
    // placement changed (the canvas update, when nothing else moved).
    // Values already in place are not written again (no change stamp).
    void UpdateRootRect(bool applyTree = true);

    // A root canvas's tree raycast version: a new value whenever a canvas
    // or graphic of its tree is enabled or disabled or a graphic there is
    // made a raycast target or not (UIModule::MarkRaycastChanged).
    uint64_t treeRaycastVersion() const { return m_TreeRaycastVersion; }
    void SetTreeRaycastVersion(uint64_t version) { m_TreeRaycastVersion = version; }

    void OnEnabled() override;
    void OnDisabled() override;

private:
    uint64_t m_TreeRaycastVersion = 0;                          // see treeRaycastVersion()
    RenderMode m_RenderMode = RenderMode::ScreenSpaceOverlay;  // how the canvas meets the screen
    Ref<Camera> m_WorldCamera;                                  // camera of camera mode
    float m_PlaneDistance = 100.0f;                             // camera mode: plane distance ahead
public:
    int32_t m_SortingOrder = 0;                                 // higher draws (and is hit) first

private:
    float m_ScaleFactor = 1.0f;                                 // screen pixels per canvas unit
    float m_ReferencePixelsPerUnit = 100.0f;                    // sprite pixels per canvas unit at scale 1
    bool m_WarnedNoCamera = false;                              // the camera-mode warning went out
    mutable KeptCanvasFind m_KeptRoot;                          // rootCanvas() as last found
};

}  // namespace engine
