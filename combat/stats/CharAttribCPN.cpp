/*
 * Supplies a stored character's data to the attribute machinery of UnitAttribCPN, and handles what
 * skills cost and what fighting gives back. When attributes are stale, the base class calls
 * recalcBaseAttrib and postToModifierVector, which read the character, the supporter and the king
 * modifiers held here. A skill should pass canPaySkillCost before paySkillCost, because paying
 * subtracts the costs without testing again whether the unit can afford them. dressModel runs from
 * onStart and places the weapon first, since the glow records are handed the weapon the unit holds
 * by then.
 */
#include "combat/stats/CharAttribCPN.h"

#include <algorithm>

#include "combat/parts/UnitPartChanger.h"
#include "combat/stats/UnitTeam.h"
#include "combat/unit/Unit.h"
#include "engine/core/app/Log.h"
#include "fx/unit/InvItemEnhanceEffectData.h"
#include "fx/unit/UnitGemFXEffect.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"

BD_REGISTER_TYPE(CharAttribCPN)

void CharAttribCPN::Reflect(engine::TypeBuilder<CharAttribCPN>& type) { type.Base<UnitAttribCPN>(); }

CharAttribCPN::CharAttribCPN() = default;
CharAttribCPN::~CharAttribCPN() = default;

// Null until charAttrib is set, so callers have to test the result; onStart does so before it
// dresses the model.
CharInfo* CharAttribCPN::getCharInfo() const { return charAttrib ? charAttrib->charInfo.Get() : nullptr; }

int CharAttribCPN::getCharLevel() const { return charAttrib ? charAttrib->level : 0; }

// Keeps the character's own skill order, because getSkilllevel uses a skill's position in this
// list as its charSkillId. The pointers are borrowed, not owned.
std::vector<const ILearnSkill*> CharAttribCPN::usableSkills() {
    std::vector<const ILearnSkill*> out;
    if (!charAttrib) return out;
    for (const auto& skill : charAttrib->usableSkills()) out.push_back(skill.get());
    return out;
}

std::vector<std::shared_ptr<SupporterAttrib>> CharAttribCPN::enumTeamSupporter() const {
    if (supporterAttrib) return {supporterAttrib};
    return {};
}

void CharAttribCPN::recalcBaseAttrib() {
    if (charAttrib) {
        const SupporterInfo::SupporterAbilityInfo* ability =
            supporterAttrib ? supporterAttrib->supporterAbility() : nullptr;
        // The supporter's primary attribute gain enters the base attributes here, not the modifier
        // vector, so changing the supporter makes both stale. A missing supporter or ability
        // passes null.
        charAttrib->calcBaseAttrib(baseAttrib, ability ? &ability->unitCharPrimaryAttribGain : nullptr);
    } else {
        baseAttrib.resetSafeValue();
    }
    // BaseAttrib and recalcCurAttrib set this flag too; setting it here covers a direct call.
    baseAttribUpToDate = true;
}

// Only adds, so the vector must have been zeroed first, as refreshModifierVector does; a second
// call on the same vector would count each bonus twice. The base call at the end adds buffs and
// trap modifiers and marks the vector current.
void CharAttribCPN::postToModifierVector() {
    if (charAttrib) charAttrib->postToModifierVector(modifierVector);
    if (supporterAttrib) supporterAttrib->postToModifierVector(modifierVector);
    if (kingAttribModifiers)
        for (const UnitAttribModifierInfo& m : *kingAttribModifiers) {
            // The type comes from data and is used as an array index, so a value outside the
            // vector is skipped.
            const int i = static_cast<int>(m.modifierType);
            if (i >= 0 && i < kModifierCount) modifierVector[size_t(i)] += m.modifierValue;
        }
    // Teammate bonuses are asked for, and the answer is always no: content
    // is balanced without them.
    Unit* unit = unitComponent.Get();
    CharInfo* info = getCharInfo();
    if (unit && unit->Team() && info && !info->teammateAttribModifiers.empty() && charAttrib) {
        const auto team = unit->Team()->enumCharAttrib();
        const auto supporters = enumTeamSupporter();
        for (const TeammateAttribModifier& m : info->teammateAttribModifiers)
            (void)charAttrib->isTeammateAttribModifierActive(m, &team, &supporters);
    }
    UnitAttribCPN::postToModifierVector();
}

bool CharAttribCPN::canPaySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel) {
    if (!UnitAttribCPN::canPaySkillCost(charSkillId, skillInfo, skilllevel)) return false;
    // A negative id means the skill is not from the character's list, so no learned level is
    // compared. For a listed skill, a learned level of 2 permits levels 1 and 2 but not 3.
    if (charSkillId >= 0 && getSkilllevel(charSkillId, skillInfo) < skilllevel) return false;
    // The base check has already refused a null skill and a level outside 1 to MaxSkilllevel,
    // which makes this index valid.
    const SkillLevelInfo& level = skillInfo->levelInfoArray[size_t(skilllevel - 1)];
    // A skill can never spend the last HP.
    if (level.lifeCost >= curHp()) return false;
    return curMp >= level.mpCost && curDashPt >= level.dashPtCost;
}

void CharAttribCPN::paySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel) {
    // Runs first because it starts the cool-down that skillUsedEvent reports further down.
    UnitAttribCPN::paySkillCost(charSkillId, skillInfo, skilllevel);
    if (!skillInfo || skilllevel < 1 || skilllevel > skillInfo->MaxSkilllevel()) {
        // For ids of 0 and above the base method reports a bad skill or level itself; logging only
        // negative ids here avoids a second message for the same failure.
        if (charSkillId < 0)
            engine::Log::Error("paySkillCost: level " + std::to_string(skilllevel) + " of skill \"" +
                               (skillInfo ? skillInfo->GetName() : std::string("(none)")) +
                               "\" is outside its levels on " + DescribeForLog() + "; nothing paid");
        return;
    }
    const SkillLevelInfo& level = skillInfo->levelInfoArray[size_t(skilllevel - 1)];
    // lifeCost is in whole HP while curHpDec is scaled, hence the factor. The sum is done in 64
    // bits and held at INT32_MIN so a huge cost cannot wrap round to positive HP.
    SetCurHpDec(static_cast<int32_t>(
        std::max<int64_t>(int64_t(curHpDec) - int64_t(level.lifeCost) * CUR_HP_SCALE, INT32_MIN)));
    SetCurMp(curMp - level.mpCost);
    SetCurDashPt(curDashPt - level.dashPtCost);
    skillUsedEvent.Invoke(skillInfo, getRemainUseSkillTime(charSkillId, skillInfo));
    // The reward comes after the cost, so it cannot help to pay for this same use: 30 points with
    // a cost of 20 fall to 10 and then rise to 15, if the cap allows.
    if (charSkillId >= 0) addDashPt(5);
}

// Gains above DASHPT_MAX are lost. The HP, MP and dash point notice is sent even when the clamped
// value has not changed.
void CharAttribCPN::addDashPt(int amount) { SetCurDashPt(std::clamp(curDashPt + amount, 0, DASHPT_MAX)); }

void CharAttribCPN::absorbMpByHit() {
    using M = UnitAttribModifierEnum;
    // The gain percent stops at zero, so a strong penalty cancels the absorbed MP but cannot
    // reverse its sign. With MP_ABSORB_ADD 20 and MP_ABSORB_GAIN 50 the hit yields 20 * 150 / 100
    // = 30 MP.
    const int64_t gain = std::max<int64_t>(100 + int64_t(getModifier(M::MP_ABSORB_GAIN)), 0);
    const int64_t mp = int64_t(curMp) + int64_t(getModifier(M::MP_ABSORB_ADD)) * gain / 100;
    // CurAttrib recomputes stale attributes, so the limit is the present maximum. The inner max
    // keeps the upper bound from falling below zero, which std::clamp does not permit.
    SetCurMp(static_cast<int32_t>(std::clamp<int64_t>(mp, 0, std::max(CurAttrib().mpMax, 0))));
    addDashPt(1);
}

// Gives dash points only, no MP. The base setDead calls it on the killer's stats.
void CharAttribCPN::absorbMpByKill() { addDashPt(3); }

void CharAttribCPN::absorbMpBySufferDamage() { addDashPt(2); }

void CharAttribCPN::gainExp(int32_t expAdd, bool byKillNPC) {
    // The factor is read and dropped: the battle driver grants experience
    // at the end of the battle.
    (void)expAdd;
    (void)byKillNPC;
    (void)std::max(100 + getModifier(UnitAttribModifierEnum::EXP_GAIN), 0);
}

// The weakest gem decides: levels 3, 5, 2 and 4 give 2 unless the cap is lower, and one gem at 0
// gives 0.
int CharAttribCPN::GemEffectLevel(const CharAttrib& c) {
    int level = CharAttrib::GEM_MAX_LEVEL;
    for (int i = 0; i < 4; ++i) level = std::min(level, int(c.charGemLevel[size_t(i)]));
    return level;
}

InvItemEnhanceEffectData* CharAttribCPN::enhanceEffect(int slot) const {
    return slot >= 0 && slot < 5 ? m_EnhanceEffects[size_t(slot)].get() : nullptr;
}

// The slot is not checked here and must be 0 to 4. This component owns the record and the unit
// gets a plain pointer to it, so the record must outlive the unit's use of that pointer.
InvItemEnhanceEffectData* CharAttribCPN::ensureEnhanceEffect(int slot) {
    auto& rec = m_EnhanceEffects[size_t(slot)];
    if (!rec) rec = std::make_unique<InvItemEnhanceEffectData>();
    if (Unit* unit = unitComponent.Get()) unit->equipEnhanceEffectData[size_t(slot)] = rec.get();
    return rec.get();
}

void CharAttribCPN::onStart() {
    UnitAttribCPN::onStart();
    // dressModel uses the unit, the character and its definition without null tests, so all three
    // are checked here.
    if (unitComponent && charAttrib && getCharInfo()) dressModel();
}

void CharAttribCPN::dressModel() {
    Unit* unit = unitComponent.Get();
    CharInfo* def = getCharInfo();
    if (UnitGemFXEffect* gem = unit->unitGemFXEffectComponent.Get()) gem->AttachFXByLevel(GemEffectLevel(*charAttrib));

    WeaponOnHandParam param = def->weaponOnHandParam.Clone();
    InvItemData* weaponItem = charAttrib->equipment[0].get();
    // An empty weapon slot falls back to the default weapon item. If that is missing too, or has
    // no item info, the prefab of the character definition is used with rarity 0 and no
    // attachments.
    if (!weaponItem) weaponItem = charAttrib->defaultWeaponData.get();
    InvItemInfo* weaponInfo = weaponItem ? weaponItem->itemInfo.Get() : nullptr;

    AbstractWeaponOnHand* weaponTemplate = nullptr;
    engine::Transform* attach1 = nullptr;
    engine::Transform* attach2 = nullptr;
    int rarity = 0;
    if (weaponInfo) {
        weaponTemplate = weaponInfo->weaponModelPrefab.Get();
        if (auto* ref = weaponInfo->attachModelPrefabRef.Get()) attach1 = ref->getResLoaded();
        if (auto* ref = weaponInfo->attachModelPrefabRef2.Get()) attach2 = ref->getResLoaded();
        rarity = weaponItem->rare;
        if (def->defaultWeaponPrefab && CharInfo::isLongWeaponType(def->defaultWeaponPrefab->weaponType))
            param.weaponMarkerOffset = weaponInfo->longWeaponMarkerOffset;
    } else {
        weaponTemplate = def->defaultWeaponPrefab.Get();
    }
    // Without a template the unit keeps the weapon it has.
    if (weaponTemplate) unit->changeMeleeWeapon(weaponTemplate, attach1, rarity, attach2, param);

    engine::Transform* rootBone = unit->findRootBone(UnitDisplayModelType::Normal);
    if (!charAttrib->equipment[0] && charAttrib->defaultWeaponData) {
        // The default weapon glows; the other slots are not dressed.
        ensureEnhanceEffect(0)->updateInvItemData(charAttrib->defaultWeaponData.get(), rootBone,
                                                  unit->meleeWeapon.Get());
        return;
    }

    // Reached with a real weapon in slot 0, or with neither a weapon nor a default one; the
    // default weapon case has returned above.
    for (int slot = 0; slot < CharAttrib::EQUIP_SLOT_COUNT; ++slot) {
        InvItemData* item = slot == 0 ? weaponItem : charAttrib->equipment[size_t(slot)].get();
        InvItemInfo* info = item ? item->itemInfo.Get() : nullptr;
        if (!info) {
            // An emptied slot takes back the glow of the item it held before.
            if (auto* rec = m_EnhanceEffects[size_t(slot)].get()) rec->restore();
            continue;
        }
        // Selects the mesh variant that fits this character's model. A negative index, or one past
        // the item's list, leaves the body part as it is.
        const int model = def->equipModelId;
        if (model >= 0 && model < int(info->changePartPrefabRef.size()))
            if (auto* ref = info->changePartPrefabRef[size_t(model)].Get())
                if (UnitPartChanger* changer = unit->partChangerComponent.Get())
                    changer->replacePart(static_cast<int>(info->changeBodyPart), ref->getResLoaded());
        if (info->attachModelPrefabRef && !info->attachBoneName.empty())
            unit->changeEquipmentAttachment(slot, info->attachModelPrefabRef->getResLoaded(), info->attachBoneName);
        // A record is created only for an item with enhancement info, but one that exists is
        // updated for whatever item is now in the slot.
        if (!m_EnhanceEffects[size_t(slot)] && info->enhanceEffectInfo) ensureEnhanceEffect(slot);
        if (auto* rec = m_EnhanceEffects[size_t(slot)].get()) rec->updateInvItemData(item, rootBone, unit->meleeWeapon.Get());
    }
}
