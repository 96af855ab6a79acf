#pragma once
// UnitHeadHpBar — a head HP bar drawn by shrinking its object: at 0 HP the
// object sits at emptyPosX with no width, at full HP (or above) at the
// place and scale it had when made. Without a stats component it disables
// itself.

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class UnitAttribCPN;

class UnitHeadHpBar : public engine::Component {
    BD_REFLECT_OBJECT(UnitHeadHpBar)
public:
    engine::Ref<UnitAttribCPN> unitAttribComponent;  // the unit's stats (set in the template)
    float emptyPosX = 0;                             // local x at 0 HP
    engine::Vector3 fullPos;                         // local position when made
    engine::Vector3 fullScale;                       // local scale when made

    void setHpBar(float hpRatio);

    void OnCreated() override;
    void OnFrame() override;
};
