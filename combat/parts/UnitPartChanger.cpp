/*
 * Finds a unit model's own part meshes by object name, then shows either those or copies made from
 * prefabs. Replacing and resetting both build the part table first, because copies join the same
 * hierarchy and would otherwise be taken for initial meshes. A replacement copy is destroyed when
 * it is replaced or reset, while an initial mesh is only disabled.
 */
#include "combat/parts/UnitPartChanger.h"

#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"

BD_REGISTER_TYPE(UnitPartChanger)

void UnitPartChanger::Reflect(engine::TypeBuilder<UnitPartChanger>& type) {
    type.Base<engine::Component>().Field("backupParent", &UnitPartChanger::backupParent);
}

bool UnitPartChanger::PartOk(int partId) {
    if (partId >= 0 && partId < BODY_PART_COUNT) return true;
    engine::Log::Error("body part " + std::to_string(partId) + " outside 0-2; ignored");
    return false;
}

// Gives null without logging for a bad part, and also for a valid part before the table is built,
// since this lookup does not build it.
engine::SkinnedMeshRenderer* UnitPartChanger::operator[](int partId) const {
    if (partId < 0 || partId >= BODY_PART_COUNT) return nullptr;
    if (engine::SkinnedMeshRenderer* r = replacingSkins[static_cast<size_t>(partId)].Get()) return r;
    return initialSkins[static_cast<size_t>(partId)].Get();
}

void UnitPartChanger::buildInitParts() {
    if (initialBuilt) return;
    initialBuilt = true;
    initialSkins = {};
    replacingSkins = {};
    engine::SkinnedMeshRenderer* unmatched = nullptr;
    bool parentFound = false;
    for (engine::SkinnedMeshRenderer* r : gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
        const std::string& name = r->gameObject()->GetName();
        int id = -1;
        // The first matching part name wins, so "head_body" counts as head. The search is
        // case-sensitive, and a later renderer of the same part overwrites an earlier one.
        for (int i = 0; i < BODY_PART_COUNT && id < 0; ++i)
            if (name.find(partNames[static_cast<size_t>(i)]) != std::string::npos) id = i;
        if (id >= 0)
            initialSkins[static_cast<size_t>(id)] = r;
        else if (!unmatched)
            unmatched = r;
        if (!parentFound && r->transform()->parent()) {
            backupParent = r->transform()->parent();
            parentFound = true;
        }
    }
    // A model with no "body" mesh uses its first unmatched mesh as the body.
    if (!initialSkins[1] && unmatched) initialSkins[1] = unmatched;
    if (!parentFound) backupParent = transform();
}

void UnitPartChanger::replacePart(int partId, engine::SkinnedMeshRenderer* partPrefab) {
    if (!PartOk(partId) || !partPrefab) return;
    buildInitParts();
    auto& slot = replacingSkins[static_cast<size_t>(partId)];
    if (engine::SkinnedMeshRenderer* old = slot.Get()) engine::Object::Destroy(old->gameObject());
    slot = nullptr;
    engine::SkinnedMeshRenderer* initial = initialSkins[static_cast<size_t>(partId)].Get();
    engine::SkinnedMeshRenderer* copy = nullptr;
    if (initial) {
        engine::Transform* it = initial->transform();
        copy = engine::Instantiate(partPrefab, it->position(), it->rotation(), it->parent());
        copy->gameObject()->SetLayer(initial->gameObject()->layer());
        initial->SetEnabled(false);
    } else {
        // With no initial mesh to take the place from, the prefab's local pose is applied relative
        // to the backup parent.
        engine::Transform* parent = backupParent ? backupParent.Get() : transform();
        engine::Transform* pt = partPrefab->transform();
        copy = engine::Instantiate(partPrefab, parent->TransformPoint(pt->localPosition()),
                                   parent->rotation() * pt->localRotation(), parent);
        copy->gameObject()->SetLayer(gameObject()->layer());
    }
    // The prefab's bones are matched to this model's skeleton, so that the copy moves with the
    // unit.
    copy->SetBones(Unit::FindMatchBones(partPrefab->bones(), Unit::FindRootBone(transform())));
    slot = copy;
}

void UnitPartChanger::resetPart(int partId) {
    if (!PartOk(partId)) return;
    buildInitParts();
    auto& slot = replacingSkins[static_cast<size_t>(partId)];
    if (engine::SkinnedMeshRenderer* r = slot.Get()) {
        engine::Object::Destroy(r->gameObject());
        slot = nullptr;
        // A part the model never had ends up empty after the reset.
        if (engine::SkinnedMeshRenderer* initial = initialSkins[static_cast<size_t>(partId)].Get())
            initial->SetEnabled(true);
    }
}
