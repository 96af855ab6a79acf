/*
 * Shows a unit's HP by shrinking and shifting its own transform each frame, measured from the
 * full-bar position and scale that OnCreated records.
 */
#include "campaign/hud/UnitHeadHpBar.h"

#include "combat/stats/UnitAttribCPN.h"
#include "engine/core/app/StepProfile.h"
#include "engine/core/object/Transform.h"
#include "engine/math/Mathf.h"

BD_REGISTER_TYPE(UnitHeadHpBar)

void UnitHeadHpBar::Reflect(engine::TypeBuilder<UnitHeadHpBar>& type) {
    type.Base<engine::Component>()
        .Field("unitAttribComponent", &UnitHeadHpBar::unitAttribComponent)
        .Field("emptyPosX", &UnitHeadHpBar::emptyPosX);
}

void UnitHeadHpBar::OnCreated() {
    fullPos = transform()->localPosition();
    fullScale = transform()->localScale();
}

void UnitHeadHpBar::OnFrame() {
    UnitAttribCPN* stats = unitAttribComponent.Get();
    if (!stats) {
        // Without a stats component the bar switches itself off, keeping its last shape.
        SetEnabled(false);
        return;
    }
    engine::StepProfile::Scope profile(engine::StepProfile::Hud);
    const int hpMax = stats->CurAttrib().hpMax;  // recomputes stale attributes first
    const int hp = stats->curHp();
    // Stays 1 at or above the maximum, so the division runs only when hpMax is above a positive
    // hp.
    float ratio = 1;
    if (hp < 1) ratio = 0;
    else if (hp < hpMax) ratio = static_cast<float>(hp) / static_cast<float>(hpMax);
    setHpBar(ratio);
}

void UnitHeadHpBar::setHpBar(float hpRatio) {
    engine::Transform* t = transform();
    // With emptyPosX -50 and a full x of 0, a ratio of 0.25 gives x -37.5 at a quarter of the
    // width.
    t->SetLocalPosition(engine::Vector3(engine::Mathf::Lerp(emptyPosX, fullPos.x, hpRatio), fullPos.y, fullPos.z));
    t->SetLocalScale(engine::Vector3(fullScale.x * hpRatio, fullScale.y, fullScale.z));
}
