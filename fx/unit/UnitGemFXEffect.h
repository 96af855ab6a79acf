#pragma once
// UnitGemFXEffect — the wing a character's gems show on its model, one of
// four tiers by gem level: below 5 none, 5-19 tier 0, 20-39 tier 1, 40-59
// tier 2, 60 and above tier 3.
//
// AttachFXByIndex always takes the wing shown off first; an index outside
// m_FXArray (or an empty entry) leaves none. The copy goes under the bone
// named m_BoneName below the unit's model root bone (this object when
// there is no such bone) with the template's local pose; when the unit has
// no root bone it stands unparented at this object's world position with
// no rotation.
//
// A model whose content names the carrying part (attachTarget) has the
// wing placed under that part. Content may name the templates
// "gemEffectPrefabs" (as models authored earlier do) or "m_FXArray".
//
// The unit on the same object answers IModelRootBone (the effects stand
// below combat and do not know the unit class).

#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"

// The root bone of a unit's normal display model, or null.
class IModelRootBone {
public:
    virtual ~IModelRootBone() = default;
    virtual engine::Transform* normalModelRootBone() const = 0;
};

class UnitGemFXEffect : public engine::Component {
    BD_REFLECT_OBJECT(UnitGemFXEffect)
public:
    std::string m_BoneName;                               // bone that carries the wing
    std::vector<engine::Ref<engine::Transform>> m_FXArray;  // wing template per tier 0..3
    engine::Ref<engine::Component> m_UnitComponent;      // the unit on this object (found at creation)
    engine::Ref<engine::Transform> m_CurrentEffect;      // the wing shown, or none
    // The model part a model's content names to carry the wing; when set it
    // is taken before the bone search.
    engine::Ref<engine::Transform> attachTarget;

    // The wing tier of a gem level: -1 below 5, else 0..3.
    static int GetWingIndexByLevel(int level);
    void AttachFXByLevel(int level) { AttachFXByIndex(GetWingIndexByLevel(level)); }
    void AttachFXByIndex(int wingIndex);

    engine::Transform* currentEffect() const { return m_CurrentEffect.Get(); }

protected:
    void OnCreated() override;

private:
    IModelRootBone* Unit();
};
