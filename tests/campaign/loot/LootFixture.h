#pragma once
// Loot test pieces: the driver's fixture battle (real content units, a
// profile in a temporary folder, the camera rig) with the party's leader
// as the hero, plus builders for chests, drop tables, floor prizes, a
// content enemy and a skill that hits in front of its unit.

#include <string>
#include <vector>

#include "campaign/battle/Chest.h"
#include "campaign/battle/ChestInfo.h"
#include "campaign/battle/ItemOnFloor.h"
#include "combat/data/IAttacked.h"
#include "combat/data/SkillInfo.h"
#include "combat/unit/Unit.h"
#include "engine/core/object/GameObject.h"
#include "tests/campaign/driver/DriverFixture.h"

namespace loot_test {

// A holder of a target, counting the lost notices.
class TestHolder : public engine::Component, public IAttackedReferer {
    BD_REFLECT_OBJECT(TestHolder)
public:
    int lost = 0;  // lost notices so far
    engine::GameObject* gameObject() const override { return Component::gameObject(); }
    engine::Transform* transform() const override { return Component::transform(); }
    void replaceTarget(IAttacked*, IAttacked*) override {}
    void onTargetLost(IAttacked*) override { ++lost; }
};

class LootFixture : public campaign_test::DriverFixture {
protected:
    void SetUp() override;

    // An inactive root for templates (kept across frames, never started).
    engine::GameObject* Template(const std::string& name);
    // A chest template: a box on the chest layer, an Animation whose
    // default clip lasts `clipSeconds` (none when negative).
    Chest* ChestTemplate(const std::string& name, float clipSeconds = 0.5f);
    // A prize template: a trigger sphere on the floor-item layer.
    ItemOnFloor* PrizeTemplate(const std::string& name = "Prize");
    // A drop table of one entry with the fail weight.
    ChestInfo* Table(ItemOnFloor* prize, SkillInfo* skill, int weight = 1, int failWeight = 0);
    // A content enemy (a grunt) at a position.
    Unit* Enemy(const engine::Vector3& at);
    // A skill whose one event hits a box 4 long in front of its unit.
    SkillInfo* StrikeSkill(SkillTargetEnum mask = SkillTargetEnum::HOSTILE);
    // A point `metres` in front of the hero.
    engine::Vector3 InFront(float metres) const;
    // Live roots whose names begin with `prefix`.
    static std::vector<engine::GameObject*> Roots(const std::string& prefix);

    Unit* hero = nullptr;                       // the player's unit
    engine::GameObject* m_Templates = nullptr;  // inactive template root
};

}  // namespace loot_test
