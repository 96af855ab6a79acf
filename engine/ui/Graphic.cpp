#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/content/assets/AssetStore.h"
#include "engine/core/app/Static.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/layout/LayoutRebuilder.h"

BD_REGISTER_TYPE(engine::Graphic)

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Base<UIBehaviour>()
        .Field("m_Color", &Graphic::m_Color, Protected | SerializeField)
        .Field("m_RaycastTarget", &Graphic::m_RaycastTarget, Protected | SerializeField)
        .Field("m_Material", &Graphic::m_Material, Protected | SerializeField);
}

namespace {
// The UI's shared default material; made on first use in each Application
// (the Ref tests false once the previous Application freed its assets).
Static<Ref<Material>> s_DefaultMaterial;
}  // namespace

Material* Graphic::defaultGraphicMaterial() {
    Ref<Material>& held = *s_DefaultMaterial;
    if (!held) {
        auto m = std::make_unique<Material>(Shader::Find("UI/Default"));
        m->SetName("Default UI Material");
        Material* adopted = static_cast<Material*>(AssetStore::Adopt(std::move(m)));
        AssetStore::Retain(adopted);  // shared by every graphic: never unloaded as unused
        held = adopted;
    }
    return held.Get();
}

Material* Graphic::defaultMaterial() const { return defaultGraphicMaterial(); }

Material* Graphic::material() const {
    Material* m = m_Material.Get();
    return m ? m : defaultMaterial();
}

void Graphic::SetMaterial(Material* m) {
    if (m_Material.Get() == m) return;
    m_Material = m;
    SetVerticesDirty();
}

void Graphic::SetColor(const Color& c) {
    if (m_Color == c) return;
    m_Color = c;
    SetVerticesDirty();
}

Canvas* Graphic::canvas() const {
    // Asked on every show and hide of each graphic: kept between changes.
    const Transform* own = transform();
    Canvas* found = nullptr;
    if (m_KeptCanvas.Holds(own, found)) return found;
    m_KeptCanvas.Restart(own);
    for (const Transform* t = own; t && !found; t = t->parent()) {
        m_KeptCanvas.Walked(t);
        found = EnabledCanvasOn(t->gameObject());
    }
    m_KeptCanvas.Keep(found, found == nullptr);
    return found;
}

namespace {

// A local point of `rt` moved so it lands on a whole world (pixel) position.
Vector2 SnapToPixel(const RectTransform* rt, const Vector2& point) {
    const Vector3 world = rt->TransformPoint(Vector3(point.x, point.y, 0));
    const Vector3 snapped(std::round(world.x), std::round(world.y), world.z);
    const Vector3 back = rt->InverseTransformPoint(snapped);
    return Vector2(back.x, back.y);
}

}  // namespace

Rect Graphic::GetPixelAdjustedRect() const {
    // The canvas is looked up once for both corners (a mesh build asks this).
    const RectTransform* rt = rectTransform();
    const Rect r = rt->rect();
    const Canvas* c = canvas();
    if (!c || c->EffectiveRenderMode() == RenderMode::WorldSpace) return r;
    const Vector2 lo = SnapToPixel(rt, r.min());
    const Vector2 hi = SnapToPixel(rt, r.max());
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 Graphic::PixelAdjustPoint(const Vector2& point) const {
    const Canvas* c = canvas();
    if (!c || c->EffectiveRenderMode() == RenderMode::WorldSpace) return point;
    return SnapToPixel(rectTransform(), point);
}

void Graphic::SetVerticesDirty() {
    if (m_Dirty) return;
    m_Dirty = true;
    if (UIModule* ui = UIModule::Obtain()) ui->MarkDirty(this);
}

void Graphic::Rebuild() {
    m_Dirty = false;
    m_Mesh.Clear();
    OnPopulateMesh(m_Mesh);
    ++m_BuildCount;
}

void Graphic::OnPopulateMesh(UIMesh& mesh) {
    const Rect r = GetPixelAdjustedRect();
    mesh.AddQuad(r.min(), r.max(), m_Color, Vector2(0, 0), Vector2(1, 1));
}

bool Graphic::Raycast(const Vector3& worldPoint) const {
    return rectTransform()->ContainsWorldPoint(worldPoint) && IsRaycastLocationValid(worldPoint);
}

void Graphic::SetRaycastTarget(bool v) {
    if (m_RaycastTarget == v) return;
    m_RaycastTarget = v;
    if (UIModule* ui = UIModule::Current()) ui->MarkRaycastChanged(canvas());
}

void Graphic::SetLayoutDirty() {
    if (gameObject() && gameObject()->IsAlive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void Graphic::OnEnabled() {
    m_Dirty = false;  // a graphic that was marked while disabled is marked again
    SetVerticesDirty();
    SetLayoutDirty();
    if (UIModule* ui = UIModule::Current()) ui->MarkRaycastChanged(canvas());
}

void Graphic::OnDisabled() {
    SetLayoutDirty();
    if (UIModule* ui = UIModule::Current()) ui->MarkRaycastChanged(canvas());
}

void Graphic::OnRectTransformDimensionsChange() {
    SetVerticesDirty();
    SetLayoutDirty();  // wrapped text asks for another height
}

}  // namespace engine
