#pragma once
// engine::GraphicRaycaster — finds the graphics of its canvas under a
// screen point.
//
// It covers its canvas's subtree except parts under another enabled
// raycaster (those answer for themselves). A graphic is hit when its object
// is active, it is enabled and a raycast target, its rect holds the point
// (and IsRaycastLocationValid accepts it), every enabled Mask above it
// (itself included) holds the point, and no counted CanvasGroup above it
// has blocksRaycasts off (CanvasGroup says which groups count). Results
// come later drawn first; EventSystem merges the raycasters' results by
// sorting order (RaycastResult.h). Overlay canvases take the point as is
// (overlay units are pixels); camera and world canvases take the point
// where the event camera's ray through it meets the canvas plane.
//
// The cache. A raycast does not walk the tree. The raycaster keeps its root
// canvas's graphics in draw order, each with its rect in world space
// (where the tree from the root down has no rotation), the masks and groups
// above it, and its depth:
//   - when UIModule::raycastVersion() moved (a raycaster, mask or group
//     enabled or disabled, added or destroyed, an object activated), or
//     Canvas::treeRaycastVersion() of its root (a canvas or graphic of that
//     tree enabled or disabled, a raycastTarget set there), the list is
//     built again;
//   - when only a transform change stamp was handed out since to a
//     transform in the root canvas's tree or above it, or a children list
//     in the tree changed (a move, a resize, a re-parent, a sibling change;
//     TreeChangedSince asked through a TreeWatch, Canvas.h), one walk over
//     the tree checks
//     that the active objects are the same in the same order, and puts
//     every rect in world space again; any difference builds the list again.
// Revalidate() asks less: whether a kept object (the root and its active
// descendants, in depth-first order, parents first) or a transform above
// the root changed, read from their stamps without a walk of the tree. A
// change inside an inactive subtree hits nothing until the subtree's
// activation changes its parent's children list, so it waits for the next
// raycast's check.
// Values read at each raycast: the graphics' enabled and raycastTarget
// flags, the groups' blocksRaycasts and ignoreParentGroups, the canvas's
// sorting order and camera. So a stale rect is never hit. In a tree with a
// rotation the affected rects are tested through their transforms instead.

#include <cstdint>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class CanvasGroup;
class Graphic;
class Mask;
class PointerEventData;
class RectTransform;
class Transform;
class UIModule;

class GraphicRaycaster : public UIBehaviour {
    BD_REFLECT_OBJECT(GraphicRaycaster)
public:
    // Appends this raycaster's hits, later drawn first.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results);
    void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    // The canvas on this object (null when it has none or it is disabled).
    Canvas* canvas() const;
    // The camera events through this raycaster see (none for overlay).
    Camera* eventCamera() const;
    int sortOrderPriority() const;

    // How often the cached list was built and its rects refreshed (tests
    // and benchmarks read them).
    uint64_t cacheBuilds() const { return m_Builds; }
    uint64_t cacheRefreshes() const { return m_Refreshes; }
    // Makes the cache current when a kept object changed or the UI module's
    // raycast versions moved (see above; while the raycaster is active,
    // enabled and on an enabled canvas) and returns cacheBuilds() +
    // cacheRefreshes(): while that count stays, every rect it can hit is
    // where it was (UIModule::RaycastStateKey).
    uint64_t Revalidate(const UIModule& ui);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    // A rect on one world axis: lo <= v < hi, or lo < v <= hi when the axis
    // is mirrored (the local rect's max edge is left out either way).
    struct Span {
        float lo = 0, hi = 0;
        bool mirrored = false;
        bool Holds(float v) const { return mirrored ? (v > lo && v <= hi) : (v >= lo && v < hi); }
    };
    struct Box {
        Span x, y;
        bool aligned = false;  // no rotation from the root down: the spans are exact
    };
    struct Node {  // an active object of the tree, in depth-first order
        Transform* transform;
        RectTransform* rect;  // null for a plain transform
        int parent;           // node index, -1 for the root
    };
    struct MaskEntry {
        Ref<Mask> mask;
        int node;
        int parent;  // the mask above, -1 for none
        Box box;
    };
    struct GroupEntry {
        std::vector<Ref<CanvasGroup>> groups;  // the enabled groups on one object
        int parent;                            // the group object above, -1 for none
    };
    struct Entry {
        Ref<Graphic> graphic;
        int node;
        int depth;  // draw order in the root canvas
        int mask;   // innermost mask over it (itself included), -1 none
        int group;  // innermost group object over it, -1 none
        Box box;
    };

    // Makes the cache current: builds it, refreshes its rects, or leaves it.
    bool Validate(Canvas* own);
    // Whether the UI module's versions moved since the build.
    bool VersionsMoved(const UIModule* ui) const;
    // Whether a kept object or a transform above the root changed since
    // m_Stamp (or a children list of a kept object since m_Hierarchy).
    bool NodesChanged() const;
    void Build(Canvas* own);
    // Walks the tree again: false when the active objects differ from the
    // nodes; else every box is put in world space.
    bool Refresh();
    static Box BoxOf(const RectTransform* rect, bool aligned, const Vector3& position, const Vector3& scale,
                     const Rect& local);

    std::vector<Node> m_Nodes;
    std::vector<Entry> m_Entries;   // owned graphics in draw order
    std::vector<MaskEntry> m_Masks;
    std::vector<GroupEntry> m_Groups;
    std::vector<uint8_t> m_MaskPass;   // per raycast: each mask chain holds the point
    std::vector<uint8_t> m_GroupOpen;  // per raycast: each group chain lets raycasts through
    Ref<Canvas> m_Root;                // the root canvas the cache was built for
    Ref<Canvas> m_Own;                 // this object's canvas then
    uint64_t m_Version = 0;            // UIModule::raycastVersion() at the build
    uint64_t m_TreeVersion = 0;        // the root's Canvas::treeRaycastVersion() then
    uint64_t m_Stamp = 0;              // Transform::LastStamp() at the last build or refresh
    uint64_t m_Hierarchy = 0;          // Transform::LastHierarchyStamp() then
    TreeWatch m_Watch;                 // the root canvas's tree, asked without a walk while unchanged
    uint64_t m_Builds = 0;
    uint64_t m_Refreshes = 0;
};

}  // namespace engine
