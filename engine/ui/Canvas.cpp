#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app/Log.h"
#include "engine/core/object/ComponentStamp.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::RenderMode)
BD_REGISTER_TYPE(engine::Canvas)

namespace engine {

void Reflect(EnumBuilder<RenderMode>& e) {
    e.Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
        .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
        .Value("WorldSpace", RenderMode::WorldSpace);
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Base<UIBehaviour>()
        .Field("m_RenderMode", &Canvas::m_RenderMode)
        .Field("m_WorldCamera", &Canvas::m_WorldCamera)
        .Field("m_PlaneDistance", &Canvas::m_PlaneDistance)
        .Field("m_SortingOrder", &Canvas::m_SortingOrder)
        .Field("m_ScaleFactor", &Canvas::m_ScaleFactor)
        .Field("m_ReferencePixelsPerUnit", &Canvas::m_ReferencePixelsPerUnit);
}

namespace {

bool SubtreeChangedSince(const Transform* t, uint64_t stamp, uint64_t hierarchyStamp) {
    if (t->changeStamp() > stamp || t->hierarchyStamp() > hierarchyStamp) return true;
    for (size_t i = 0, n = t->childCount(); i < n; ++i)
        if (SubtreeChangedSince(t->GetChild(i), stamp, hierarchyStamp)) return true;
    return false;
}

}  // namespace

bool TreeChangedSince(const Transform* root, uint64_t stamp, uint64_t hierarchyStamp) {
    if (Transform::LastStamp() == stamp && Transform::LastHierarchyStamp() == hierarchyStamp) return false;
    if (!root) return true;
    // Above the root only moves count (they move the tree in the world);
    // below it every transform and children list does.
    if (root->worldChangeStamp() > stamp) return true;
    return SubtreeChangedSince(root, stamp, hierarchyStamp);
}

namespace {

// Every transform of the tree, depth first, with where each subtree ends;
// whether one changed since.
bool CollectTree(const Transform* t, uint64_t stamp, uint64_t hierarchyStamp, std::vector<const Transform*>& out,
                 std::vector<size_t>& ends) {
    const size_t at = out.size();
    out.push_back(t);
    ends.push_back(0);
    bool changed = t->changeStamp() > stamp || t->hierarchyStamp() > hierarchyStamp;
    for (size_t i = 0, n = t->childCount(); i < n; ++i)
        changed = CollectTree(t->GetChild(i), stamp, hierarchyStamp, out, ends) || changed;
    ends[at] = out.size();
    return changed;
}

}  // namespace

bool TreeWatch::ChangedSince(const Transform* root, uint64_t stamp, uint64_t hierarchyStamp) {
    if (Transform::LastStamp() == stamp && Transform::LastHierarchyStamp() == hierarchyStamp) return false;
    if (!root) {
        m_Valid = false;
        return true;
    }
    if (root->worldChangeStamp() > stamp) return true;
    if (m_Valid && m_Root == root) {
        // A children list changed after the list was taken means the list
        // may no longer be the tree: yes, and walk again next time.
        // A changed transform ends the walk early only while no list changed
        // anywhere since the list was taken; otherwise the rest is walked for
        // lists too (ChangedSubtrees trusts a list whose lists all held).
        const uint64_t lists = std::min(hierarchyStamp, m_Taken);
        const bool listsMoved = m_Taken < Transform::LastHierarchyStamp();
        bool changed = false;
        for (const Transform* t : m_Nodes)
            if (t->hierarchyStamp() > lists) {
                m_Valid = false;
                return true;
            } else if (!changed && t->changeStamp() > stamp) {
                changed = true;
                if (!listsMoved) return true;
            }
        // No kept list changed since it was taken: the list is still the tree.
        m_Taken = Transform::LastHierarchyStamp();
        return changed;
    }
    m_Nodes.clear();
    m_Ends.clear();
    m_Root = root;
    m_Taken = Transform::LastHierarchyStamp();
    m_Valid = true;
    return CollectTree(root, stamp, hierarchyStamp, m_Nodes, m_Ends);
}

bool TreeWatch::ChangedSubtrees(const Transform* root, uint64_t stamp, uint64_t hierarchyStamp,
                                std::vector<RectTransform*>& out) const {
    out.clear();
    // With no children list changed anywhere the kept list is the tree and
    // every kept transform is alive.
    if (!m_Valid || m_Root != root || !root || Transform::LastHierarchyStamp() != hierarchyStamp ||
        m_Taken > hierarchyStamp)
        return false;
    if (root->worldChangeStamp() > stamp) return false;
    for (size_t i = 1; i < m_Nodes.size();) {
        const Transform* t = m_Nodes[i];
        if (t->changeStamp() <= stamp) {
            ++i;
            continue;
        }
        RectTransform* rt = RectTransform::Cast(const_cast<Transform*>(t));
        if (!rt) return false;
        out.push_back(rt);
        i = m_Ends[i];
    }
    return true;
}

Canvas* EnabledCanvasOn(const GameObject* go) {
    Canvas* first = go->GetComponent<Canvas>();
    if (!first || first->enabled()) return first;
    for (Canvas* c : go->GetComponents<Canvas>())
        if (c->enabled()) return c;
    return nullptr;
}

bool KeptCanvasFind::Holds(const Transform* first, Canvas*& answer) {
    if (!m_Kept || m_First != first || m_Components != LastComponentStamp()) return false;
    if (m_Hierarchy != Transform::LastHierarchyStamp()) {
        // A children list changed somewhere: the find holds while the chain
        // is the same transforms (each read only through the live chain).
        size_t i = 0;
        const Transform* t = first;
        for (; t && i < m_Chain.size() && t == m_Chain[i]; t = t->parent()) ++i;
        if (i != m_Chain.size() || (m_ReachedTop && t)) return false;
        m_Hierarchy = Transform::LastHierarchyStamp();
    }
    answer = m_Answer;
    return true;
}

void KeptCanvasFind::Restart(const Transform* first) {
    m_Kept = false;
    m_First = first;
    m_Chain.clear();
}

void KeptCanvasFind::Keep(Canvas* answer, bool reachedTop) {
    m_Answer = answer;
    m_ReachedTop = reachedTop;
    m_Components = LastComponentStamp();
    m_Hierarchy = Transform::LastHierarchyStamp();
    m_Kept = true;
}

Canvas* Canvas::rootCanvas() const {
    const Transform* above = transform()->parent();
    Canvas* root = nullptr;
    if (m_KeptRoot.Holds(above, root)) return root;
    root = const_cast<Canvas*>(this);
    m_KeptRoot.Restart(above);
    for (const Transform* t = above; t; t = t->parent()) {
        m_KeptRoot.Walked(t);
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) root = c;
    }
    m_KeptRoot.Keep(root, true);
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

int Canvas::sortingOrder() const {
    const Canvas* root = rootCanvas();
    return root == this ? m_SortingOrder : root->m_SortingOrder;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root == this ? m_ScaleFactor : root->m_ScaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
    // A zero or negative factor would fold the canvas; keep a sane floor.
    m_ScaleFactor = factor > 1e-4f ? factor : 1e-4f;
}

RenderMode Canvas::EffectiveRenderMode() const {
    if (m_RenderMode == RenderMode::ScreenSpaceCamera && !m_WorldCamera) return RenderMode::ScreenSpaceOverlay;
    return m_RenderMode;
}

namespace {

bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Sets the root's placement when it differs (applying the tree), else
// applies the tree only when asked.
void Place(RectTransform* rt, const Vector2& anchoredPosition, const Vector2& sizeDelta, bool applyTree) {
    const Vector2 zero(0, 0), centre(0.5f, 0.5f);
    if (!Same(rt->anchorMin(), zero) || !Same(rt->anchorMax(), zero) || !Same(rt->pivot(), centre) ||
        !Same(rt->anchoredPosition(), anchoredPosition) || !Same(rt->sizeDelta(), sizeDelta))
        rt->SetPlacement(zero, zero, centre, anchoredPosition, sizeDelta);
    else if (applyTree)
        rt->Apply();
}

}  // namespace

void Canvas::UpdateRootRect(bool applyTree) {
    if (!isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (m_RenderMode == RenderMode::ScreenSpaceCamera && !m_WorldCamera && !m_WarnedNoCamera) {
        m_WarnedNoCamera = true;
        Log::Warning("Canvas " + gameObject()->GetPath() + " is in camera mode without a camera; drawn as overlay");
    }
    const RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::WorldSpace) {
        if (applyTree) rt->Apply();
        return;
    }
    const Vector2 screen = UIModule::ScreenSize();
    const float scale = m_ScaleFactor;
    // Zero anchors under a zero-size parent: the rect is sizeDelta and the
    // pivot (the centre) sits at the anchored position.
    if (mode == RenderMode::ScreenSpaceOverlay) {
        if (!Same(rt->localRotation(), Quaternion(0, 0, 0, 1))) rt->SetLocalRotation(Quaternion(0, 0, 0, 1));
        if (!Same(rt->localScale(), Vector3(scale, scale, scale))) rt->SetLocalScale(Vector3(scale, scale, scale));
        if (rt->localPosition().z != 0) rt->SetLocalPosition(Vector3(rt->localPosition().x, rt->localPosition().y, 0));
        Place(rt, screen * 0.5f, screen * (1.0f / scale), applyTree);
        return;
    }
    // Camera mode: the canvas plane faces the camera planeDistance ahead of
    // it; one canvas unit covers `scale` screen pixels there.
    const Camera* cam = m_WorldCamera.Get();
    const Transform* eye = cam->transform();
    const Rect pixels = cam->pixelRect();
    float worldPerPixel;
    if (cam->orthographic)
        worldPerPixel = 2.0f * cam->orthographicSize / pixels.height;
    else
        worldPerPixel = 2.0f * m_PlaneDistance * std::tan(cam->fieldOfView * 0.5f * 3.14159265358979f / 180.0f) /
                        pixels.height;
    const float unit = worldPerPixel * scale;
    // The root's own place is the camera's, not its anchored one: the tree
    // below is applied on its own so the root is not moved back and forth.
    Place(rt, Vector2(0, 0), screen * (1.0f / scale), false);
    const Vector3 at = eye->position() + eye->forward() * m_PlaneDistance;
    if (!Same(rt->position(), at)) rt->SetPosition(at);
    if (!Same(rt->rotation(), eye->rotation())) rt->SetRotation(eye->rotation());
    if (!Same(rt->localScale(), Vector3(unit, unit, unit))) rt->SetLocalScale(Vector3(unit, unit, unit));
    if (applyTree)
        for (size_t i = 0; i < rt->childCount(); ++i)
            if (auto* child = dynamic_cast<RectTransform*>(rt->GetChild(i))) child->Apply();
}

Camera* Canvas::eventCamera() const {
    const RenderMode mode = EffectiveRenderMode();
    if (mode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (Camera* c = m_WorldCamera.Get()) return c;
    return Camera::main();
}

void Canvas::OnEnabled() {
    if (UIModule* ui = UIModule::Obtain()) ui->RegisterCanvas(this);
    UpdateRootRect();
}

void Canvas::OnDisabled() {
    if (UIModule* ui = UIModule::Current()) ui->UnregisterCanvas(this);
}

}  // namespace engine
