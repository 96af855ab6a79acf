#include "engine/ui/layout/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/internal/World.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/layout/ILayoutController.h"
#include "engine/ui/layout/ILayoutElement.h"
#include "engine/ui/layout/LayoutParts.h"
#include "engine/ui/layout/LayoutGroup.h"

namespace engine {

namespace {

// The root being rebuilt by the running pass, if any (one thread: the main).
Transform* s_Building = nullptr;

size_t Depth(const Transform* t) {
    size_t d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

bool Active(const Transform* t) { return t->gameObject()->IsAlive() && t->gameObject()->activeInHierarchy(); }

// Children before parents: an element's sizes use its children's.
void Calculate(RectTransform* rect, int axis) {
    const LayoutParts& parts = LayoutParts::Of(rect);
    // Nothing below is this tree's. Every object the placement step below
    // reaches (a chain of controllers) is reached here too, so a group never
    // places children it collected in an earlier pass.
    if (!parts.AnyGroup() && !parts.AnyElement() && !parts.AnyController()) return;
    for (size_t i = 0; i < rect->childCount(); ++i)
        if (RectTransform* child = RectTransform::Cast(rect->GetChild(i)); child && Active(child))
            Calculate(child, axis);
    // The list is the object's own: a callback does not add components.
    // Each call is game code: one that throws is logged with its object's
    // path and the pass goes on.
    for (const auto& p : parts.elements) {
        if (!p.usable()) continue;
        if (axis == 0)
            detail::World::Guarded(p.component.Get(), "CalculateLayoutInputHorizontal",
                                   [&] { p.part->CalculateLayoutInputHorizontal(); });
        else
            detail::World::Guarded(p.component.Get(), "CalculateLayoutInputVertical",
                                   [&] { p.part->CalculateLayoutInputVertical(); });
    }
}

// Parents before children: a child's size is set before it lays out its own.
void Control(RectTransform* rect, int axis) {
    const LayoutParts& parts = LayoutParts::Of(rect);
    if (!parts.AnyController()) return;
    const auto run = [axis](const LayoutParts::Part<ILayoutController>& p) {
        if (!p.usable()) return;
        if (axis == 0)
            detail::World::Guarded(p.component.Get(), "SetLayoutHorizontal", [&] { p.part->SetLayoutHorizontal(); });
        else
            detail::World::Guarded(p.component.Get(), "SetLayoutVertical", [&] { p.part->SetLayoutVertical(); });
    };
    for (const auto& p : parts.selfControllers) run(p);
    for (const auto& p : parts.groupControllers) run(p);
    for (size_t i = 0; i < rect->childCount(); ++i)
        if (RectTransform* child = RectTransform::Cast(rect->GetChild(i)); child && Active(child))
            Control(child, axis);
}

}  // namespace

bool LayoutRebuilder::IsRebuildingLayout() { return s_Building != nullptr; }

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->gameObject() || !rect->gameObject()->IsAlive()) return;
    RectTransform* root = rect;
    // Marks made by the running pass inside its own tree are covered by it.
    if (s_Building && rect->IsChildOf(s_Building)) return;
    while (RectTransform* parent = RectTransform::Cast(root->parent())) {
        if (!Active(parent) || !LayoutParts::Of(parent).AnyGroup()) break;
        root = parent;
    }
    if (root == rect && !LayoutParts::Of(rect).AnyController()) return;
    if (UIModule* ui = UIModule::Obtain()) ui->layout().Queue(root);
}

void LayoutRebuilder::Queue(RectTransform* root) {
    // The running pass already covers its own tree.
    if (s_Building && root->IsChildOf(s_Building)) return;
    for (const Ref<Transform>& r : m_Queue)
        if (r.Get() == root) return;
    m_Queue.emplace_back(root);
}

void LayoutRebuilder::RegisterGroup(LayoutGroup* group) {
    for (const Ref<LayoutGroup>& g : m_Groups)
        if (g.Get() == group) return;
    m_Groups.emplace_back(group);
    m_MustCheck = true;
}

void LayoutRebuilder::UnregisterGroup(LayoutGroup* group) {
    m_Groups.erase(std::remove_if(m_Groups.begin(), m_Groups.end(),
                                  [&](const Ref<LayoutGroup>& g) { return !g || g.Get() == group; }),
                   m_Groups.end());
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    // The pass state is put back however the pass ends, so a failure can
    // never leave later marks dropped or parts unchecked.
    struct PassScope {
        Transform* outer = s_Building;
        explicit PassScope(Transform* building) {
            s_Building = building;
            LayoutParts::BeginPass();
        }
        ~PassScope() {
            LayoutParts::EndPass();
            s_Building = outer;
        }
    } scope(root);
    Calculate(root, 0);
    Control(root, 0);
    Calculate(root, 1);
    Control(root, 1);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect || !Active(rect)) return;
    Rebuild(rect);
    if (UIModule* ui = UIModule::Current()) ++ui->layout().m_Rebuilds;
}

void LayoutRebuilder::Update() {
    // A group whose children list changed (added, removed, reordered,
    // (de)activated) lays out again. When no list changed anywhere since the
    // groups were last asked and all answered no, none is asked.
    std::vector<Ref<LayoutGroup>> changed;
    const uint64_t hierarchy = Transform::LastHierarchyStamp();
    if (m_MustCheck || hierarchy != m_CheckedHierarchy) {
        m_CheckedHierarchy = hierarchy;
        m_MustCheck = false;
        for (size_t i = 0; i < m_Groups.size(); ++i) {
            LayoutGroup* g = m_Groups[i].Get();
            if (!g || !g->isActiveAndEnabled()) continue;
            ++m_ChildrenChecks;
            if (!g->ChildrenChanged()) continue;
            MarkLayoutForRebuild(g->rectTransform());
            changed.emplace_back(g);
        }
    }
    // A rebuild may mark other roots (a fitter resizing a rect that a
    // layout elsewhere reads); they run in this update, a few rounds at most.
    for (int round = 0; round < 4 && !m_Queue.empty(); ++round) {
        std::vector<Ref<Transform>> queue;
        queue.swap(m_Queue);
        std::vector<RectTransform*> roots;
        for (const Ref<Transform>& r : queue)
            if (RectTransform* rt = RectTransform::Cast(r.Get()); rt && Active(rt)) roots.push_back(rt);
        std::stable_sort(roots.begin(), roots.end(),
                         [](const Transform* a, const Transform* b) { return Depth(a) < Depth(b); });
        // A root that an earlier root's pass deactivated or destroyed is left
        // alone: its components hear nothing while it is off.
        for (RectTransform* root : roots) {
            if (!Active(root)) continue;
            Rebuild(root);
            ++m_Rebuilds;
        }
    }
    // A changed group that the pass did not lay out (its list still differs)
    // is asked again at the next update, whatever the hierarchy clock says.
    for (const Ref<LayoutGroup>& r : changed)
        if (LayoutGroup* g = r.Get(); g && g->isActiveAndEnabled() && g->ChildrenChanged()) m_MustCheck = true;
}

}  // namespace engine
