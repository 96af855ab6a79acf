/*
 * Answers which graphics a screen point hits from a flat copy of the canvas tree instead of the
 * tree itself. Raycast first calls Validate, which takes the smallest step that makes the copy
 * current: nothing, Refresh (place the rects again) or Build (list everything again, then
 * Refresh). The lists refer to each other by index with parents before children, so one forward
 * pass settles the group and mask chains and one backward pass over the entries yields the hits.
 * Change stamps are read after the work they cover and decide the next step.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <cmath>
#include <limits>

#include "engine/core/object/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::GraphicRaycaster)

namespace engine {

// Only the base is named, so the cache stays out of reflection; a new instance has m_Builds at 0,
// which makes the first Validate build it.
void GraphicRaycaster::Reflect(TypeBuilder<GraphicRaycaster>& type) { type.Base<UIBehaviour>(); }

Canvas* GraphicRaycaster::canvas() const {
    Canvas* c = gameObject()->GetComponent<Canvas>();
    return c && c->enabled() ? c : nullptr;
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c ? c->rootCanvas()->eventCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    return c ? c->sortingOrder() : 0;
}

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    Raycast(data.position, results);
}

// --- the cache -----------------------------------------------------------------

namespace {

bool Living(const GameObject* go) { return go->IsAlive() && go->activeInHierarchy(); }

// Exact zeros on purpose of the box test: w may be 1 or -1. A half turn about z has z = 1 and
// counts as a rotation, though its edges stay parallel to the axes.
bool NoRotation(const Quaternion& q) { return q.x == 0 && q.y == 0 && q.z == 0; }

// The local rect of a rect child from its parent's rect (RectTransform::rect
// without the walk up).
Rect LocalRect(const RectTransform* rt, const Rect& parent) {
    // With anchors 0 to 1, a parent 200 wide and a sizeDelta of -20, the width is 1 * 200 - 20 =
    // 180; a pivot of 0.5 then puts local x from -90 to 90.
    const Vector2 size = Vector2::Scale(rt->anchorMax() - rt->anchorMin(), parent.size()) + rt->sizeDelta();
    return Rect(-Vector2::Scale(rt->pivot(), size), size);
}

}  // namespace

// Without a rect or with a rotation the box stays unaligned and its spans mean nothing; Raycast
// then asks the graphic's rect or the mask itself.
GraphicRaycaster::Box GraphicRaycaster::BoxOf(const RectTransform* rect, bool aligned, const Vector3& position,
                                              const Vector3& scale, const Rect& local) {
    Box box;
    box.aligned = aligned && rect;
    if (!box.aligned) return box;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // world = position + scale * local on each axis; a zero scale maps
    // every world point to local 0 (Transform's inverse rule).
    const auto span = [&](float p, float s, float lo, float hi) {
        Span out;
        if (s > 0) {
            out.lo = p + s * lo;
            out.hi = p + s * hi;
        } else if (s < 0) {
            // A negative scale swaps the ends. Position 100, scale -2 and local 0 to 10 give 80 to
            // 100; local 10, the edge left out, is now at 80, so `mirrored` leaves out lo instead
            // of hi.
            out.lo = p + s * hi;
            out.hi = p + s * lo;
            out.mirrored = true;
        } else if (lo <= 0 && 0 < hi) {
            out.lo = -kInf;
            out.hi = kInf;
        } else {
            // Local 0 lies outside the rect, so no point can hit: with lo above hi, Holds is false
            // for every value.
            out.lo = kInf;
            out.hi = -kInf;
        }
        return out;
    };
    box.x = span(position.x, scale.x, local.xMin(), local.xMax());
    box.y = span(position.y, scale.y, local.yMin(), local.yMax());
    return box;
}

// Lists the live, active tree under the root canvas, parents first. The walk starts at the root
// and not at this object, because draw depth, masks and groups from higher up count too. `own`
// must not be null.
void GraphicRaycaster::Build(Canvas* own) {
    Canvas* root = own->rootCanvas();
    m_Root = Ref<Canvas>(root);
    m_Own = Ref<Canvas>(own);
    m_Nodes.clear();
    m_Entries.clear();
    m_Masks.clear();
    m_Groups.clear();
    int depth = 0;
    struct Walker {
        GraphicRaycaster* self;
        int& depth;
        void Visit(Transform* t, int parent, bool owned, int mask, int group) {
            GameObject* go = t->gameObject();
            if (!Living(go)) return;
            const int node = static_cast<int>(self->m_Nodes.size());
            // Others refer to a node by its index, since the vector may move its elements as it
            // grows.
            self->m_Nodes.push_back({t, RectTransform::Cast(t), parent});
            std::vector<Ref<CanvasGroup>> groups;
            // The transform is none of the kinds asked for: it is not cast.
            for (size_t i = 0, n = go->ComponentCount(); i < n; ++i) {
                Component* c = go->GetComponentAt(i);
                if (!c || c == t || !c->IsAlive()) continue;
                if (auto* r = dynamic_cast<GraphicRaycaster*>(c)) {
                    // The nearest enabled raycaster owns what lies below it, until a deeper one
                    // takes over; a disabled one changes nothing. This is settled for the whole
                    // object before its graphics are listed, whatever the component order.
                    if (r->enabled()) owned = r == self;
                } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
                    if (g->enabled()) groups.emplace_back(g);
                }
            }
            // All enabled groups of one object share one entry, added before the children are
            // visited, so a parent's index is always lower than its child's.
            if (!groups.empty()) {
                self->m_Groups.push_back({std::move(groups), group});
                group = static_cast<int>(self->m_Groups.size()) - 1;
            }
            for (size_t i = 0, n = go->ComponentCount(); i < n; ++i)
                if (Component* c = go->GetComponentAt(i); c == t) {
                    continue;
                } else if (auto* m = dynamic_cast<Mask*>(c); m && m->IsAlive() && m->enabled()) {
                    // Masks are listed before the object's graphics, so a mask also covers the
                    // graphic beside it. Several masks on one object chain through `parent`.
                    self->m_Masks.push_back({Ref<Mask>(m), node, mask, {}});
                    mask = static_cast<int>(self->m_Masks.size()) - 1;
                }
            for (size_t i = 0, n = go->ComponentCount(); i < n; ++i)
                if (Component* c = go->GetComponentAt(i); c == t) {
                    continue;
                } else if (auto* g = dynamic_cast<Graphic*>(c); g && g->IsAlive()) {
                    // Graphics owned by another raycaster still use up a depth. If A, B and C are
                    // drawn in turn and B belongs to another one, this list holds depths 0 and 2,
                    // so results under one root stay comparable.
                    const int at = depth++;
                    if (owned) self->m_Entries.push_back({Ref<Graphic>(g), node, at, mask, group, {}});
                }
            for (size_t i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i), node, owned, mask, group);
        }
    };
    Walker{this, depth}.Visit(root->transform(), -1, false, -1, -1);
    const UIModule* ui = UIModule::Current();
    m_Version = ui ? ui->raycastVersion() : 0;
    m_TreeVersion = root->treeRaycastVersion();
    // Fills the boxes, so it must follow the walk that fills the lists. The nodes come from the
    // tree just walked, so the result is not tested.
    Refresh();
    m_Stamp = Transform::LastStamp();
    m_Hierarchy = Transform::LastHierarchyStamp();
    // Sized once per build; Refresh keeps the number of masks and groups, so Raycast can index
    // these without resizing.
    m_MaskPass.assign(m_Masks.size(), 0);
    m_GroupOpen.assign(m_Groups.size(), 0);
    ++m_Builds;
}

// Repeats Build's walk and matches each object with the node at the same place in the order. World
// values go to a side array indexed like m_Nodes, and boxes are written only once the whole tree
// has matched.
bool GraphicRaycaster::Refresh() {
    struct World {
        Vector3 position, scale;
        Rect rect;
        bool aligned;
    };
    std::vector<World> world(m_Nodes.size());
    size_t next = 0;
    struct Walker {
        std::vector<Node>& nodes;
        std::vector<World>& world;
        size_t& next;
        bool Visit(Transform* t, int parent) {
            // The size test stops a tree that has gained objects; the parent test catches one
            // moved to another level while the order stayed the same.
            if (next >= nodes.size() || nodes[next].transform != t || nodes[next].parent != parent) return false;
            // The kind is read again: an object made where a destroyed one
            // was may sit at the same address.
            Node& n = nodes[next];
            n.rect = RectTransform::Cast(t);
            const int index = static_cast<int>(next++);
            World& w = world[static_cast<size_t>(index)];
            if (parent < 0) {
                bool aligned = true;
                // Rotations above the root turn its rects as well, so the whole chain up is
                // checked once; descendants inherit the answer.
                for (const Transform* up = t; up; up = up->parent()) aligned = aligned && NoRotation(up->localRotation());
                w = {t->position(), t->lossyScale(), n.rect ? n.rect->rect() : Rect(), aligned};
            } else {
                const World& p = world[static_cast<size_t>(parent)];
                const Vector3 local = t->localPosition();
                // Leaves out the parent's rotation, so it holds only while `aligned` is true;
                // BoxOf ignores the values otherwise. Parent at 100 with scale 2 and a local 5
                // gives 110.
                w.position = p.position + Vector3::Scale(p.scale, local);
                w.scale = Vector3::Scale(p.scale, t->localScale());
                w.aligned = p.aligned && NoRotation(t->localRotation());
                w.rect = n.rect ? LocalRect(n.rect, p.rect) : Rect();
            }
            for (size_t i = 0; i < t->childCount(); ++i) {
                Transform* child = t->GetChild(i);
                // Must skip exactly what Build skips, or the two orders would not match.
                if (!Living(child->gameObject())) continue;
                if (!Visit(child, index)) return false;
            }
            return true;
        }
    };
    if (m_Nodes.empty()) return true;
    // Ending with nodes left over means that objects at the end of the order are gone or inactive.
    if (!Walker{m_Nodes, world, next}.Visit(m_Nodes[0].transform, -1) || next != m_Nodes.size()) return false;
    for (Entry& e : m_Entries) {
        const World& w = world[static_cast<size_t>(e.node)];
        e.box = BoxOf(m_Nodes[static_cast<size_t>(e.node)].rect, w.aligned, w.position, w.scale, w.rect);
    }
    for (MaskEntry& m : m_Masks) {
        const World& w = world[static_cast<size_t>(m.node)];
        m.box = BoxOf(m_Nodes[static_cast<size_t>(m.node)].rect, w.aligned, w.position, w.scale, w.rect);
    }
    return true;
}

// Tests for difference, not for greater. A missing module or root counts as 0, as Build stores it
// for a missing module.
bool GraphicRaycaster::VersionsMoved(const UIModule* ui) const {
    const Canvas* root = m_Root.Get();
    return (ui ? ui->raycastVersion() : 0) != m_Version || (root ? root->treeRaycastVersion() : 0) != m_TreeVersion;
}

bool GraphicRaycaster::Validate(Canvas* own) {
    if (m_Builds == 0 || m_Own.Get() != own || !m_Root || VersionsMoved(UIModule::Current())) {
        Build(own);
        return true;
    }
    // Only a change in the root canvas's tree or above it can move a rect
    // (TreeChangedSince); a 3D object moving elsewhere keeps the cache.
    if (own->rootCanvas() == m_Root.Get() && !m_Watch.ChangedSince(m_Root.Get()->transform(), m_Stamp, m_Hierarchy)) {
        // Nothing in this tree changed up to now, so later checks can start from the newer stamps
        // and need not look at changes elsewhere again.
        m_Stamp = Transform::LastStamp();
        m_Hierarchy = Transform::LastHierarchyStamp();
        return true;
    }
    // Something moved in the tree: the same objects in the same order under
    // the same root keep the list; the rects are placed again.
    if (own->rootCanvas() != m_Root.Get() || !Refresh())
        Build(own);
    else
        ++m_Refreshes;
    m_Stamp = Transform::LastStamp();
    m_Hierarchy = Transform::LastHierarchyStamp();
    return true;
}

bool GraphicRaycaster::NodesChanged() const {
    // Equal global stamps mean that no transform has changed anywhere, which ends the check
    // without touching a node.
    if (Transform::LastStamp() == m_Stamp && Transform::LastHierarchyStamp() == m_Hierarchy) return false;
    if (m_Nodes.empty() || m_Nodes[0].transform->worldChangeStamp() > m_Stamp) return true;
    // Depth first, parents before children: a destroyed node's parent shows
    // the change (its children list) before the node itself is reached.
    for (const Node& n : m_Nodes)
        if (n.transform->changeStamp() > m_Stamp || n.transform->hierarchyStamp() > m_Hierarchy) return true;
    return false;
}

// The count grows by one with each build or successful refresh and is never reset. An inactive
// raycaster returns it unchanged.
uint64_t GraphicRaycaster::Revalidate(const UIModule& ui) {
    Canvas* own = canvas();
    if (!own || !isActiveAndEnabled()) return m_Builds + m_Refreshes;
    // The kept objects' stamps tell without a walk whether a rect it can
    // hit may have moved; only then is the cache made current.
    if (m_Builds == 0 || m_Own.Get() != own || !m_Root || VersionsMoved(&ui) || own->rootCanvas() != m_Root.Get() ||
        NodesChanged())
        Validate(own);
    return m_Builds + m_Refreshes;
}

// --- the raycast ------------------------------------------------------------------

void GraphicRaycaster::Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (!own || !isActiveAndEnabled()) return;
    Validate(own);
    Canvas* root = m_Root.Get();
    if (!root) return;
    // Without a camera the point is used as is, on the root's own z, and the distance stays 0.
    Vector3 point(screenPoint.x, screenPoint.y, root->transform()->position().z);
    float distance = 0.0f;
    if (const Camera* cam = root->eventCamera()) {
        // Through the camera onto the canvas plane; a plane behind the
        // camera or seen edge-on is not hit.
        const Ray ray = cam->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
        const Vector3 normal = root->transform()->forward();
        const float facing = Vector3::Dot(ray.direction, normal);
        if (std::fabs(facing) < 1e-6f) return;
        // Ray and plane meet where dot(origin + d * direction - position, normal) = 0. An origin
        // at z = -10 looking along +z at a plane at z = 0 gives d = 10 / 1 = 10.
        distance = Vector3::Dot(root->transform()->position() - ray.origin, normal) / facing;
        if (distance < 0) return;
        point = ray.GetPoint(distance);
    }
    // The groups above the root canvas count too; then each group object's
    // chain, parents first (they come first in the list).
    const Transform* above = root->transform()->parent();
    const bool openAbove = above ? CanvasGroup::EffectiveBlocksRaycasts(above->gameObject()) : true;
    for (size_t i = 0; i < m_Groups.size(); ++i) {
        const GroupEntry& ge = m_Groups[i];
        bool blocks = true, ignore = false;
        for (const Ref<CanvasGroup>& r : ge.groups)
            if (const CanvasGroup* g = r.Get()) {
                blocks = blocks && g->m_BlocksRaycasts;
                ignore = ignore || g->m_IgnoreParentGroups;
            }
        const bool parentOpen = ge.parent < 0 ? openAbove : m_GroupOpen[static_cast<size_t>(ge.parent)] != 0;
        // A group that ignores its parents answers with its own flag alone: under a closed parent
        // it is still open if it blocks raycasts. An entry whose groups are all gone passes on the
        // parent's answer.
        m_GroupOpen[i] = (ignore ? blocks : parentOpen && blocks) ? 1 : 0;
    }
    for (size_t i = 0; i < m_Masks.size(); ++i) {
        const MaskEntry& me = m_Masks[i];
        // A failed outer mask fails the inner ones untested. A mask that is gone or disabled adds
        // no test and passes on the outer result.
        bool pass = me.parent < 0 || m_MaskPass[static_cast<size_t>(me.parent)] != 0;
        if (pass)
            if (const Mask* m = me.mask.Get(); m && m->enabled())
                pass = me.box.aligned ? me.box.x.Holds(point.x) && me.box.y.Holds(point.y) : m->Passes(point);
        m_MaskPass[i] = pass ? 1 : 0;
    }
    const int sortingOrder = root->m_SortingOrder;
    const uint64_t canvasOrder = root->creationOrder();
    // Later drawn first: the list is in draw order.
    for (size_t i = m_Entries.size(); i-- > 0;) {
        const Entry& e = m_Entries[i];
        // The cheapest test comes first: most misses end here without following a reference.
        if (e.box.aligned && !(e.box.x.Holds(point.x) && e.box.y.Holds(point.y))) continue;
        Graphic* g = e.graphic.Get();
        if (!g || !g->enabled() || !g->raycastTarget()) continue;
        if (e.mask >= 0 && !m_MaskPass[static_cast<size_t>(e.mask)]) continue;
        if (!(e.group < 0 ? openAbove : m_GroupOpen[static_cast<size_t>(e.group)] != 0)) continue;
        GameObject* go = g->gameObject();
        if (!Living(go)) continue;
        if (!e.box.aligned && !g->rectTransform()->ContainsWorldPoint(point)) continue;
        // Asked last, since a derived test may rely on the point being inside the rect.
        if (!g->IsRaycastLocationValid(point)) continue;
        RaycastResult r;
        r.gameObject = Ref<GameObject>(go);
        r.module = this;
        r.depth = e.depth;
        r.sortingOrder = sortingOrder;
        r.canvasOrder = canvasOrder;
        r.screenPosition = screenPoint;
        r.worldPosition = point;
        r.distance = distance;
        results.push_back(r);
    }
}

// Registration serves the module only: Raycast does not need it, and without a module the versions
// count as 0.
void GraphicRaycaster::OnEnabled() {
    if (UIModule* ui = UIModule::Obtain()) ui->RegisterRaycaster(this);
}

void GraphicRaycaster::OnDisabled() {
    if (UIModule* ui = UIModule::Current()) ui->UnregisterRaycaster(this);
}

}  // namespace engine
