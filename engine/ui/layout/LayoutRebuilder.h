#pragma once
// engine::LayoutRebuilder — the layout pass of the canvas update.
//
// Marking: MarkLayoutForRebuild(rect) finds the rect's layout root (the
// highest ancestor reached through parents that carry an enabled layout
// group) and queues it once; a rect whose root has no layout controller
// and no group above marks nothing. The canvas update first asks every
// enabled group whether its children list changed (LayoutGroup) — unless
// no children list changed anywhere since the last asking found none
// changed and no group was enabled since (Transform::LastHierarchyStamp),
// so an unchanged hierarchy asks nothing — then
// rebuilds the queued roots, parents before children, each once:
//   1. horizontal inputs, children before parents (CalculateLayoutInputHorizontal),
//   2. horizontal control, parents before children (self controllers
//      before groups on one object),
//   3. and 4. the same vertically.
// A subtree is visited only through objects with a layout element, a group
// or another controller (the size steps reach every object the placement
// steps reach, so a group places only children it collected in the same
// pass); a nested layout root below a plain rect rebuilds on its own mark.
// Marks made by the pass itself for the root being rebuilt are dropped;
// others are rebuilt in the same update. Graphics whose rects changed
// size are marked for a mesh rebuild by their RectTransform, so only they
// rebuild after layout.
//
// ForceRebuildLayoutImmediate runs the four steps now for one rect.

#include <cstdint>
#include <vector>

#include "engine/core/object/Ref.h"

namespace engine {

class LayoutGroup;
class RectTransform;
class Transform;

class LayoutRebuilder {
public:
    // Queues the layout root of `rect` for the next canvas update.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Rebuilds the layout of `rect` and below now.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Whether a layout pass is running (marks for its root are dropped).
    static bool IsRebuildingLayout();

    // The canvas update's layout step (UIModule).
    void Update();
    void Queue(RectTransform* root);
    void RegisterGroup(LayoutGroup* group);
    void UnregisterGroup(LayoutGroup* group);
    // Layout roots rebuilt since the module was made.
    uint64_t rebuilds() const { return m_Rebuilds; }
    // Groups asked whether their children list changed, since the module was made.
    uint64_t childrenChecks() const { return m_ChildrenChecks; }
    // Whether anything waits for the next update.
    bool hasPending() const { return !m_Queue.empty(); }

private:
    static void Rebuild(RectTransform* root);

    std::vector<Ref<Transform>> m_Queue;         // marked layout roots
    std::vector<Ref<LayoutGroup>> m_Groups;      // enabled groups, watched for children changes
    uint64_t m_Rebuilds = 0;                     // roots rebuilt so far
    uint64_t m_ChildrenChecks = 0;               // groups asked about their children so far
    uint64_t m_CheckedHierarchy = 0;             // the hierarchy clock when the groups were last asked
    bool m_MustCheck = true;                     // a group was enabled, or one found changed was not laid out, since then
};

}  // namespace engine
