/*
 * Lets a unit run on a fixed definition in place of a stored character. The base class asks for
 * attributes and skills through the overrides here, and both are read straight from npcInfo, with
 * an empty or reset result when it is not set. onStart works in a fixed order: base start, weapon,
 * the model's own parts, materials, then replacement meshes. setDead adds the experience reward to
 * the base death handling.
 */
#include "combat/stats/NPCAttribCPN.h"

#include "combat/parts/UnitPartChanger.h"
#include "combat/unit/Unit.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "profile/defs/InvItemInfo.h"

BD_REGISTER_TYPE(NPCAttribCPN)

void NPCAttribCPN::Reflect(engine::TypeBuilder<NPCAttribCPN>& type) {
    type.Base<UnitAttribCPN>().Field("npcInfo", &NPCAttribCPN::npcInfo);
}

std::vector<const ILearnSkill*> NPCAttribCPN::usableSkills() {
    std::vector<const ILearnSkill*> out;
    // The pointers lead into the definition's own list, so they hold only while that list stays
    // unchanged. List order matters, because getSkilllevel takes the position as the skill id.
    if (NPCInfo* info = npcInfo.Get())
        for (const UnitSkill& skill : info->usableSkills) out.push_back(&skill);
    return out;
}

void NPCAttribCPN::recalcBaseAttrib() {
    if (NPCInfo* info = npcInfo.Get())
        baseAttrib.copyValues(info->initUnitAttrib);
    else
        baseAttrib.resetSafeValue();
    baseAttribUpToDate = true;
}

void NPCAttribCPN::setDead(IAttacker* attacker) {
    // The base method has this test too, but it returns nothing to tell the two cases apart;
    // without the test here a second call would grant the experience again.
    if (isDead) return;
    UnitAttribCPN::setDead(attacker);
    if (attacker && npcInfo)
        if (IUnitAttribCPN* stats = attacker->UnitAttribComponent()) stats->gainExp(npcInfo->exp, true);
}

void NPCAttribCPN::onStart() {
    UnitAttribCPN::onStart();
    Unit* unit = unitComponent.Get();
    NPCInfo* def = npcInfo.Get();
    if (!unit || !def) return;
    WeaponOnHandParam param = def->weaponOnHandParam.Clone();
    AbstractWeaponOnHand* weaponTemplate = nullptr;
    engine::Transform* attach1 = nullptr;
    engine::Transform* attach2 = nullptr;
    int rarity = 0;
    // An item definition supplies template, attachments and rarity together. Without one, the bare
    // prefab is used with rarity 0 and no attachments.
    if (InvItemInfo* weapon = def->defaultWeaponInfo.Get()) {
        weaponTemplate = weapon->weaponModelPrefab.Get();
        if (auto* ref = weapon->attachModelPrefabRef.Get()) attach1 = ref->getResLoaded();
        if (auto* ref = weapon->attachModelPrefabRef2.Get()) attach2 = ref->getResLoaded();
        rarity = weapon->rare;
        if (def->defaultWeaponPrefab && CharInfo::isLongWeaponType(def->defaultWeaponPrefab->weaponType))
            param.weaponMarkerOffset = weapon->longWeaponMarkerOffset;
    } else {
        weaponTemplate = def->defaultWeaponPrefab.Get();
    }
    if (weaponTemplate) unit->changeMeleeWeapon(weaponTemplate, attach1, rarity, attach2, param);

    UnitPartChanger* changer = unit->partChangerComponent.Get();
    if (!changer) return;
    changer->buildInitParts();  // the model's own parts, before their materials are read
    // The list position is the part index. An empty entry, or an index for which the changer has
    // no part, is passed over.
    for (size_t i = 0; i < def->changeMaterials.size(); ++i)
        if (engine::Material* material = def->changeMaterials[i].Get())
            if (engine::SkinnedMeshRenderer* part = (*changer)[int(i)]) part->SetSharedMaterial(material);
    for (size_t i = 0; i < def->changePartPrefabs.size(); ++i)
        if (engine::SkinnedMeshRenderer* mesh = def->changePartPrefabs[i].Get()) changer->replacePart(int(i), mesh);
}
