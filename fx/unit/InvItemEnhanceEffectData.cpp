/*
 * Shows and removes the glow effects that belong to one equipped item. newUpdateInvItemData clears
 * the previous glows, then either works on the weapon's own emitters or places template copies on
 * a bone. Both ways end in the two apply methods, which adjust the particle system and record the
 * object in a list. newRestore later destroys what those lists hold, so an object that skips the
 * apply step would not be cleaned up by it.
 */
#include "fx/unit/InvItemEnhanceEffectData.h"

#include <algorithm>

#include "combat/data/WeaponOnHand.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "fx/data/InvItemEnhanceEffectInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"

namespace {

using Info = InvItemEnhanceEffectInfo;

// The named bone at or below `root`, depth first, the root itself first.
engine::Transform* FindBone(engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->GetName() == name) return root;
    // The first match in child order wins, and a name that is not found gives null, which the
    // caller takes as having no place for a copy.
    for (size_t i = 0; i < root->childCount(); ++i)
        if (engine::Transform* found = FindBone(root->GetChild(i), name)) return found;
    return nullptr;
}

void ScaleRate(engine::MinMaxConstant& rate, float factor, float floor) {
    // The floor applies to each value after scaling: with floor 1, a rate of 20 times 0.5 gives
    // 10, but 10 times 0.05 gives 0.5 and is raised to 1.
    rate.constant = std::max(rate.constant * factor, floor);
    rate.constantMin = std::max(rate.constantMin * factor, floor);
    rate.constantMax = std::max(rate.constantMax * factor, floor);
}

engine::Color Tint(const engine::Color& c, const engine::Color& by) {
    return engine::Color(c.r * by.r, c.g * by.g, c.b * by.b, c.a * by.a);
}

// Stops the system's emission, or plays it when it does not play yet.
void PlayOrStop(engine::ParticleSystem& ps, bool play) {
    // A system that already plays is left running, so its particles do not start over.
    if (!play) ps.Stop(false);
    else if (!ps.isPlaying()) ps.Play(false);
}

}  // namespace

int InvItemEnhanceEffectData::SlotsQualityOf(const InvItemData& itemData) {
    int sum = 0;
    // An item without a slot list sums to 0, and empty slots add nothing. Two definitions of
    // maxQuality 7 give 12 + 12 = 24.
    if (itemData.slotItemInfos)
        for (const engine::Ref<InvItemInfo>& slot : *itemData.slotItemInfos)
            if (const InvItemInfo* def = slot.Get()) sum += def->maxQuality + 5;
    return sum;
}

void InvItemEnhanceEffectData::newUpdateInvItemData(InvItemData* itemData, engine::Transform* bipRoot,
                                                    AbstractWeaponOnHand* unitMeleeWeapon) {
    // Comes before the early returns, so a missing item or one without effect settings still loses
    // the old glows.
    newRestore();
    InvItemInfo* def = itemData ? itemData->itemInfo.Get() : nullptr;
    Info* info = def ? def->enhanceEffectInfo.Get() : nullptr;
    enhanceEffectInfo = info;
    if (!info || !bipRoot) return;
    // Settings were reached through the item, so it is not null here.
    const int sum = SlotsQualityOf(*itemData);

    if (info->enhanceParticleOnWeapon || info->slotsParticleOnWeapon) {
        if (unitMeleeWeapon && info->enhanceParticleOnWeapon)
            for (engine::Transform* point : unitMeleeWeapon->getEnhanceParticleEmitter())
                applyEffectOnParticleInst(itemData, point);
        if (unitMeleeWeapon && info->slotsParticleOnWeapon)
            for (engine::Transform* point : unitMeleeWeapon->getSlotsParticleEmitter())
                applyEffectOnSlotsParticleInst(itemData, sum, point);
        // Returns even when there is no melee weapon: an item set to glow on the weapon does not
        // fall back to the templates.
        return;
    }

    engine::Transform* bone = FindBone(bipRoot, info->particleBoneName);
    if (engine::Transform* prefab = info->enhanceParticleTemplate.Get()) {
        // Below the level, or without the bone, the reference stays empty as newRestore left it,
        // and the apply call below then does nothing.
        if (bone && itemData->modLevel >= Info::MIN_MOD_LEVEL) enhanceParticleInst = PlaceCopy(prefab, bone);
        applyEffectOnParticleInst(itemData, enhanceParticleInst.Get());
    }
    if (engine::Transform* prefab = info->slotsParticleTemplate.Get()) {
        if (sum >= Info::MIN_SLOTS_QUALITY && bone) slotsParticleInst = PlaceCopy(prefab, bone);
        applyEffectOnSlotsParticleInst(itemData, sum, slotsParticleInst.Get());
    }
}

engine::Transform* InvItemEnhanceEffectData::PlaceCopy(engine::Transform* prefab, engine::Transform* bone) {
    engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), bone);
    if (!copy) return nullptr;
    copy->SetActive(true);  // templates are kept inactive
    engine::Transform* t = copy->transform();  // under a parent: the template's local pose
    return t;
}

void InvItemEnhanceEffectData::applyEffectOnParticleInst(InvItemData* itemData, engine::Transform* inst) {
    if (!itemData || !inst) return;
    if (engine::ParticleSystem* ps = inst->gameObject()->GetComponent<engine::ParticleSystem>()) {
        PlayOrStop(*ps, itemData->modLevel >= Info::MIN_MOD_LEVEL);
        // The share of the full rate: with a divisor of 80, level 41 gives 0.5 and level 5 gives
        // 0.05. Lower levels cannot make it negative.
        const float k = std::clamp((itemData->modLevel - 1) / Info::MOD_LEVEL_DIV, 0.0f, 1.0f);
        ScaleRate(ps->emission.rateOverTime, k, 1.0f);
        // Keeps the index into the colour table within 0 to 5.
        const int tier = std::clamp(itemData->modQuality(), 0, 5);
        const engine::Color& by = Info::modLevelLimitColor[size_t(tier)];
        engine::MinMaxGradient& colour = ps->colorOverLifetime.color;
        colour.color = Tint(colour.color, by);
        colour.colorMax = Tint(colour.colorMax, by);
        colour.colorMin = Tint(colour.colorMin, by);
    }
    // Recorded even when the object has no particle system, so that newRestore still destroys it.
    Record(m_EnhanceParticleInstArray, inst);
}

void InvItemEnhanceEffectData::applyEffectOnSlotsParticleInst(InvItemData* itemData, int slotsQuality,
                                                              engine::Transform* inst) {
    if (!itemData || !inst) return;
    if (engine::ParticleSystem* ps = inst->gameObject()->GetComponent<engine::ParticleSystem>()) {
        PlayOrStop(*ps, slotsQuality >= Info::MIN_SLOTS_QUALITY);
        // The lower bound of 1 keeps some rate for a sum of 0. With a maximum of 24, a sum of 12
        // gives 0.5 and 30 gives 1; the casts avoid integer division.
        const float rate = float(std::clamp(slotsQuality, 1, Info::MAX_SLOTS_QUALITY)) / float(Info::MAX_SLOTS_QUALITY);
        ScaleRate(ps->emission.rateOverTime, rate, 0.0f);
        const int sockets = itemData->MaxSlot();
        // Three sockets give 1 + 0.25 x 2 = 1.5; none or one leaves the lifetime as it is.
        const float b = sockets >= 2 ? 1 + 0.25f * float(sockets - 1) : 1.0f;
        engine::MinMaxConstant& life = ps->m_StartLifetime;
        life.constant *= b;
        life.constantMin *= b;
        life.constantMax *= b;
    }
    Record(m_SlotsParticleInstArray, inst);
}

void InvItemEnhanceEffectData::Record(std::unique_ptr<std::vector<engine::Ref<engine::Transform>>>& list,
                                      engine::Transform* t) {
    if (!list) list = std::make_unique<std::vector<engine::Ref<engine::Transform>>>();
    list->emplace_back(t);
}

void InvItemEnhanceEffectData::newRestore() {
    for (auto* list : {m_EnhanceParticleInstArray.get(), m_SlotsParticleInstArray.get()}) {
        if (!list) continue;
        for (const engine::Ref<engine::Transform>& t : *list)
            if (engine::Transform* tr = t.Get()) engine::Object::Destroy(tr->gameObject());
        list->clear();
    }
    // Template copies were in the lists too, so only the references remain to be dropped.
    enhanceParticleInst = nullptr;
    slotsParticleInst = nullptr;
}

void InvItemEnhanceEffectData::restore() {
    Info* info = enhanceEffectInfo.Get();
    // Without settings nothing changes, which also makes a second call in a row harmless.
    if (!info) return;
    if (engine::Transform* t = enhanceParticleInst.Get(); t && !info->enhanceParticleOnWeapon)
        engine::Object::Destroy(t->gameObject());
    if (engine::Transform* t = slotsParticleInst.Get(); t && !info->slotsParticleOnWeapon)
        engine::Object::Destroy(t->gameObject());
    // The two lists are left as they are; the next newRestore empties them.
    enhanceParticleInst = nullptr;
    slotsParticleInst = nullptr;
    enhanceEffectInfo = nullptr;
}
