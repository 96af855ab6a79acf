/*
 * Starts the battle that the loot tests run in and builds the objects they need. SetUp has to run
 * first, because it picks the hero and makes the inactive root under which the builders hang their
 * templates. A template stays dormant there until a test or the loot code makes a copy of it,
 * while an enemy is copied from loaded content straight into the fight. Positions are measured
 * from the hero, and results are found among the top objects of the scene.
 */
#include "tests/campaign/loot/LootFixture.h"

#include <memory>

#include "combat/stats/NPCAttribCPN.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/object/Transform.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "profile/defs/NPCInfo.h"

BD_REGISTER_TYPE(loot_test::TestHolder)

namespace loot_test {

void TestHolder::Reflect(engine::TypeBuilder<TestHolder>& type) {
    type.Base<engine::Component>().Implements<IAttackedReferer>();
}

void LootFixture::SetUp() {
    DriverFixture::SetUp();
    // The owned unit, the party and the stage are all settled before StartBattle, which takes the
    // fight from them.
    Own(m_Striker, "a");
    Party("a");
    Stage(StageType::Normal);
    BattleLogicController* d = StartBattle();
    // A failure here ends SetUp with no hero, and GoogleTest then skips the test body.
    ASSERT_NE(d, nullptr);
    hero = Member(d, 0);
    ASSERT_TRUE(hero->isPlayer());
    m_Templates = engine::GameObject::Create("LootTemplates");
    // The root is switched off while still empty, so no template placed under it is ever active,
    // not even briefly.
    m_Templates->SetActive(false);
}

engine::GameObject* LootFixture::Template(const std::string& name) {
    return engine::GameObject::Create(name, m_Templates->transform());
}

Chest* LootFixture::ChestTemplate(const std::string& name, float clipSeconds) {
    engine::GameObject* go = Template(name);
    go->SetLayer(engine::LayerMask::NameToLayer("Chests"));
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Raising the centre by half the height rests the box on its pivot, from y 0 to y 1.
    box->SetCenter({0, 0.5f, 0});
    box->SetSize({1, 1, 1});
    // A length of 0 still gives the chest an Animation; only a negative one leaves it out.
    if (clipSeconds >= 0) {
        auto* anim = go->AddComponent<engine::Animation>();
        anim->m_PlayAutomatically = false;
        auto clip = std::make_unique<engine::AnimationClip>();
        clip->SetName(name + "Open");
        clip->m_Length = clipSeconds;
        anim->m_Clip = clip.get();
        anim->m_Clips.emplace_back(clip.get());
        engine::AssetStore::Adopt(std::move(clip));
        anim->SetEnabled(false);  // switched on by the opening
    }
    return go->AddComponent<Chest>();
}

ItemOnFloor* LootFixture::PrizeTemplate(const std::string& name) {
    engine::GameObject* go = Template(name);
    go->SetLayer(engine::LayerMask::NameToLayer("FloorItems"));
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(0.5f);
    // As a trigger the sphere reports a unit walking in and does not block it.
    sphere->SetIsTrigger(true);
    return go->AddComponent<ItemOnFloor>();
}

ChestInfo* LootFixture::Table(ItemOnFloor* prize, SkillInfo* skill, int weight, int failWeight) {
    auto* table = Template("Drops")->AddComponent<ChestInfo>();
    ChestInfo::ChestItem entry;
    entry.probability = weight;
    entry.itemOnFloorTemplate = prize;
    entry.skillInfo = skill;
    entry.skilllevel = 1;
    table->chestItemList = {entry};
    table->failProbability = failWeight;
    return table;
}

Unit* LootFixture::Enemy(const engine::Vector3& at) {
    engine::GameObject* res = engine::Resources::Load("Combat/Units/WaveEnemy");
    engine::GameObject* npcs = engine::Resources::Load("Combat/NPCs");
    // Missing content gives null, so a caller checks the result before using the enemy.
    if (!res || !npcs) return nullptr;
    engine::Transform* grunt = npcs->transform()->Find("Grunt");
    Unit* unit = engine::Instantiate(res->GetComponent<Unit>(), at, engine::Quaternion::identity);
    // The definition is assigned before a frame runs on the new unit. Without a Grunt entry the
    // unit is still returned, with a null npcInfo.
    if (auto* stats = unit->gameObject()->GetComponent<NPCAttribCPN>())
        stats->npcInfo = grunt ? grunt->gameObject()->GetComponent<NPCInfo>() : nullptr;
    return unit;
}

SkillInfo* LootFixture::StrikeSkill(SkillTargetEnum mask) {
    auto* skill = Template("Strike")->AddComponent<SkillInfo>();
    skill->animationName = "Attack";
    SkillEvent e;
    e.eventTime = 0;
    e.skillEventType = SkillEventEnum::DAMAGE_SINGLE;
    e.paraPos = {2, 2, 4};
    e.paraDamageType = DamageType::PHY_MELEE;
    skill->events = {e};
    skill->levelInfoArray.resize(1);
    skill->targetMask = mask;
    return skill;
}

engine::Vector3 LootFixture::InFront(float metres) const {
    // The result follows the hero's present position and facing, so a caller that moves him must
    // keep an earlier point if it needs one.
    return hero->transform()->position() + hero->transform()->forward() * metres;
}

std::vector<engine::GameObject*> LootFixture::Roots(const std::string& prefix) {
    std::vector<engine::GameObject*> out;
    // Only top objects are visited, and the name is compared at its start alone, so a copy whose
    // name has something added still matches.
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go->IsAlive() && go->GetName().rfind(prefix, 0) == 0) out.push_back(go);
    return out;
}

}  // namespace loot_test
