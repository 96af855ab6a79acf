/*
 * Runs a chest's life as an attack target. Starting it registers it as a living target and sets a
 * timer; after that either a hit opens it through sufferAttackDamage and openChest, or TimeUp
 * removes it unopened. The flag hitted decides between the two: it is set once, at the opening,
 * and makes later hits and the timer do nothing. Both ways end in the object's destruction, where
 * OnDestroyed finishes whatever deregistration the opening has not done.
 */
#include "campaign/battle/Chest.h"

#include <set>
#include <string>

#include "campaign/battle/ItemOnFloor.h"
#include "combat/data/IAttackedStatic.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"

BD_REGISTER_TYPE(Chest)

engine::Static<int32_t> Chest::allChestsLayerMask{0};

namespace {
// Templates whose chests were found without an opening clip (warned once each).
engine::Static<std::set<std::string>> s_ClipLessTemplates;

// Strips one copy suffix from the end of the name, so that copies of the same template share one
// entry in s_ClipLessTemplates and warn once between them.
std::string TemplateName(const engine::GameObject* go) {
    std::string name = go->GetName();
    const std::string suffix = engine::kCopySuffix;
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}
}  // namespace

void Chest::Reflect(engine::TypeBuilder<Chest>& type) {
    type.Base<engine::Component>()
        .Implements<IAttacked>()
        .Implements<IUnitAttribCPN>()
        .Field("chestInfo", &Chest::chestInfo)
        .Field("hitted", &Chest::hitted)
        .Method("TimeUp", &Chest::TimeUp);
}

void Chest::OnStarted() {
    // The layer number becomes one bit of the shared mask: layer 9 adds 1 << 9 = 512. Bits are
    // only added here, so a set bit means a chest has started on that layer, not that one is still
    // there.
    const int layer = Component::gameObject()->layer();
    *allChestsLayerMask |= (1 << layer);
    IAttackedStatic::registerLivingTarget(this, layer);
    Invoke("TimeUp", EXIST_DURATION);
}

void Chest::TimeUp() {
    if (!hitted) engine::Object::Destroy(Component::gameObject());
}

void Chest::OnDestroyed() {
    // An opened chest has already left the living targets in openChest; only one that ends
    // unopened still has to be taken out here.
    if (!hitted) IAttackedStatic::unregisterLivingTarget(this);
    IAttackedStatic::notifyTargetLost(this);
}

Chest* Chest::getChest(engine::Collider* collider) {
    if (!collider || !collider->IsAlive()) return nullptr;
    engine::GameObject* go = collider->gameObject();
    // The mask turns away colliders on other layers before any component lookup. A layer may be
    // shared with other objects, so the component is still looked for afterwards, on the
    // collider's object and then one level up.
    if ((*allChestsLayerMask & (1 << go->layer())) == 0) return nullptr;
    if (Chest* chest = go->GetComponent<Chest>()) return chest;
    if (engine::Transform* parent = go->transform()->parent()) return parent->gameObject()->GetComponent<Chest>();
    return nullptr;
}

bool Chest::isTargetType(IAttacker* sourceUnit, int32_t, SkillTargetEnum targetType) {
    // The side id plays no part: a player unit as the source and the HOSTILE bit in the mask are
    // enough, whatever other bits are set.
    return sourceUnit && sourceUnit->isPlayer() &&
           (static_cast<int32_t>(targetType) & static_cast<int32_t>(SkillTargetEnum::HOSTILE)) != 0;
}

bool Chest::inUnitSearchArea(engine::Transform* searcherTransform, const engine::Vector3& localDelta,
                             float unitBodyRadius, float unitBodyHeight, const engine::Vector3& searchDimension,
                             const engine::Vector3& searchEAngles) {
    auto* box = Component::gameObject()->GetComponent<engine::BoxCollider>();
    if (!box) return false;
    engine::Transform* own = Component::transform();
    // The box's centre is passed in world space but its size as the collider holds it, with the
    // chest's own transform alongside.
    return IAttackedStatic::isBoxInUnitSearchArea(own, own->TransformPoint(box->center()), box->size(),
                                                  searcherTransform, localDelta, unitBodyRadius, unitBodyHeight,
                                                  searchDimension, searchEAngles);
}

engine::Vector3 Chest::ClosestPointOnBounds(const engine::Vector3& bulletPos) {
    if (auto* c = Component::gameObject()->GetComponent<engine::Collider>()) return c->ClosestPointOnBounds(bulletPos);
    return Component::transform()->position();
}

DamageResult Chest::sufferAttackDamage(IAttacker*, DamageType, const UnitBattleAttrib*, int32_t, int32_t, int32_t,
                                       int32_t, int32_t) {
    // Without this a second hit in the same frame would report another KILL for a chest already
    // spent.
    if (hitted) return DamageResult{};
    openChest();
    return DamageResult{}.with(DamageResult::KILL);
}

void Chest::openChest() {
    if (hitted) return;
    // Set before the notice and the drop below, so that a call coming back into the chest from
    // either finds it opened and cannot draw a second prize.
    hitted = true;
    engine::GameObject* go = Component::gameObject();
    if (auto* collider = go->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    IAttackedStatic::notifyTargetLost(this);
    dropPrize();
    // Stays 0 without a clip, which makes the Destroy below immediate; a clip of 1.5 seconds keeps
    // the object for 1.5 seconds.
    float life = 0;
    auto* anim = go->GetComponent<engine::Animation>();
    if (anim && anim->clip()) {
        anim->SetEnabled(true);
        anim->Play();
        life = anim->clip()->length();
    } else if (s_ClipLessTemplates->insert(TemplateName(go)).second) {
        engine::Log::Warning("Chest: \"" + TemplateName(go) + "\" has no opening clip; it is removed at once");
    }
    IAttackedStatic::unregisterLivingTarget(this);
    CancelInvoke("TimeUp");
    engine::Object::Destroy(go, life);
}

void Chest::dropPrize() {
    ChestInfo* info = chestInfo.Get();
    if (!info) return;
    const ChestInfo::ChestItem* item = info->randomChestItem();
    if (!item) return;
    ItemOnFloor* tmpl = item->itemOnFloorTemplate.Get();
    if (!tmpl) return;
    engine::Camera* cam = engine::Camera::main();
    // Only the camera's turn about the vertical axis is used, so its tilt does not tip the prize
    // over. Without a main camera the heading is 0.
    const float heading = cam ? cam->transform()->eulerAngles().y : 0.f;
    ItemOnFloor* prize =
        engine::Instantiate(tmpl, Component::transform()->position(), engine::Quaternion::Euler(0, heading, 0));
    if (!prize) return;
    // Written to the copy, never to the template, which other chests may share.
    prize->SetPrizeSkillInfo(item->skillInfo.Get());
    prize->SetPrizeSkilllevel(item->skilllevel);
}
