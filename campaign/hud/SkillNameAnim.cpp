/*
 * Sizes a texture widget to the skill name it shows and plays its banner animation in one of two
 * directions.
 */
#include "campaign/hud/SkillNameAnim.h"

#include "engine/anim/Animation.h"
#include "engine/content/assets/Texture2D.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/render/gui/GUIElement.h"

BD_REGISTER_TYPE(SkillNameAnim)

void SkillNameAnim::Reflect(engine::TypeBuilder<SkillNameAnim>& type) {
    type.Base<engine::Component>().Method("PlayAnim", &SkillNameAnim::PlayAnim);
}

void SkillNameAnim::setTexture(engine::Texture2D* texture) {
    if (auto* widget = gameObject()->GetComponent<engine::GUITexture>()) widget->m_Texture = texture;
    // A null texture still clears the widget, but the old scale stays because there is no size to
    // take.
    if (!texture) return;
    engine::Transform* t = transform();
    const engine::Vector3 scale = t->localScale();
    // A 128 x 64 texture gives a scale of 256 x 128.
    t->SetLocalScale(engine::Vector3(2.0f * static_cast<float>(texture->width()),
                                     2.0f * static_cast<float>(texture->height()), scale.z));
}

void SkillNameAnim::PlayAnim(bool hori) {
    auto* animation = gameObject()->GetComponent<engine::Animation>();
    if (!animation) return;
    // Stopping first means a call made during a banner does not leave the earlier clip running.
    if (animation->isPlaying()) animation->Stop();
    animation->Play(hori ? "skillNameH" : "skillNameV");
}
