/*
 * Works out where the overlay's opening lies and how large it is, and writes both to a private
 * material. OnCreated finds the image and canvas that UpdateFocusComponent needs; enabling then
 * sets the centre, the starting size and the target size. OnFrame shrinks current towards
 * diameter, and does nothing until a first focus has made the material.
 */
#include "arena/hud/TutorGuide.h"

#include <algorithm>

#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"
#include "engine/ui/RectTransformUtility.h"

BD_REGISTER_TYPE(Zestrun::TutorGuide)

namespace Zestrun {

void TutorGuide::Reflect(engine::TypeBuilder<TutorGuide>& type) {
    type.Base<engine::Component>()
        .Field("m_FocusTarget", &TutorGuide::m_FocusTarget)
        .Field("canvas", &TutorGuide::canvas);
}

void TutorGuide::OnCreated() {
    m_BlockLayer = engine::Ref<engine::Image>(gameObject()->GetComponent<engine::Image>());
    if (!canvas) canvas = engine::Ref<engine::Canvas>(gameObject()->GetComponentInParent<engine::Canvas>());
}

void TutorGuide::OnEnabled() { UpdateFocusComponent(m_FocusTarget.Get()); }

engine::Vector2 TutorGuide::WordToCanvasPos(const engine::Vector3& world) const {
    // Preset to the raw x and y, which are the result when there is no canvas rectangle.
    engine::Vector2 local(world.x, world.y);
    const engine::Canvas* c = canvas.Get();
    const engine::RectTransform* rect = c ? engine::RectTransform::Cast(c->transform()) : nullptr;
    if (rect)
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, engine::Vector2(world.x, world.y),
                                                                         c->worldCamera(), local);
    return local;
}

void TutorGuide::UpdateFocusComponent(engine::RectTransform* target) {
    const engine::Canvas* c = canvas.Get();
    const engine::RectTransform* canvasRect = c ? engine::RectTransform::Cast(c->transform()) : nullptr;
    if (!target || !canvasRect || !m_BlockLayer) return;
    corners = target->GetWorldCorners();
    const engine::Vector2 lowerLeft = WordToCanvasPos(corners[0]);
    const engine::Vector2 upperRight = WordToCanvasPos(corners[2]);
    // Corners at (100, 100) and (400, 500) are 500 apart and give 250.
    diameter = engine::Vector2::Distance(lowerLeft, upperRight) / 2;
    const engine::Vector2 centre = WordToCanvasPos((corners[0] + corners[2]) * 0.5f);
    if (!material) {
        material = engine::Ref<engine::Material>(m_BlockLayer->material()->Clone());
        m_BlockLayer->SetMaterial(material.Get());
    }
    material->SetVector(kCenterName, engine::Vector4(centre.x, centre.y, 0, 0));
    // Reuses the scratch array, so the target's corners must be fully used before this line.
    corners = canvasRect->GetWorldCorners();
    // A centre in the middle of an 800 by 600 canvas is 500 from each corner, so current becomes
    // at least 500. A larger size left from before is kept.
    for (const engine::Vector3& corner : corners)
        current = std::max(current, engine::Vector2::Distance(centre, WordToCanvasPos(corner)));
    material->SetFloat(kSizeName, current);
}

void TutorGuide::OnFrame() {
    if (!material) return;
    const float next = engine::Mathf::SmoothDamp(current, diameter, yVelocity, kSmoothTime, engine::Mathf::Infinity,
                                                 engine::Time::deltaTime());
    // Once a step is negligible the material is no longer written.
    if (engine::Mathf::Approximately(next, current)) return;
    current = next;
    material->SetFloat(kSizeName, current);
}

void TutorGuide::OnDestroyed() {
    if (material) engine::Object::Destroy(material.Get());
}

}  // namespace Zestrun
