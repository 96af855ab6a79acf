// The character and NPC kinds of the stats: gem glow level, MP and dash
// points from hits, kills and damage, skill costs in HP, MP and dash
// points, NPC experience to the killer, teams, per-character effects, and
// the character dressing its model at start.

#include "assets/campaign/DynLoadedTransform.h"
#include "combat/stats/CharAttribCPN.h"
#include "combat/stats/CharDependentEffect.h"
#include "combat/stats/NPCAttribCPN.h"
#include "combat/parts/UnitPartChanger.h"
#include "combat/stats/UnitTeam.h"
#include "combat/unit/Unit.h"
#include "combat/weapons/WeaponOnHand.h"
#include "assets/campaign/DynLoadedAnimation.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/math/LayerMask.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "fx/data/InvItemEnhanceEffectInfo.h"
#include "fx/unit/InvItemEnhanceEffectData.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/defs/LearnSkillPatternInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "tests/combat/unit/UnitFixture.h"

namespace unittest {
namespace {

using M = UnitAttribModifierEnum;

// The stats run here without a unit, so costs, gains and buffs can be checked without movement or
// a model. Tests that need a whole unit build one themselves.
class CharStatsTest : public UnitFixture {
protected:
    // Character stats on an object of their own (no unit), started.
    CharAttribCPN* Char(int hp = 100, int mp = 100) {
        // The maxima go into the CharInfo and not onto the component, because the stats work them
        // out from the record.
        CharInfo* info = MakeCharInfo("Pilot");
        info->initUnitAttrib.hpMax = hp;
        info->initUnitAttrib.mpMax = mp;
        auto c = std::make_shared<CharAttrib>();
        c->charInfo = info;
        c->level = 5;
        c->charRare = 1;  // the rarity multiplier 100 %
        auto* stats = engine::GameObject::Create("Char")->AddComponent<CharAttribCPN>();
        // The record must be in place before onStart, which sets up HP and MP from it. Started
        // without one, the stats fall back to a maximum of 1 HP.
        stats->charAttrib = c;
        stats->onStart();
        return stats;
    }
    // Each buff changes a single slot. No time is stepped in the tests that use it, so the
    // duration of 60 cannot run out midway.
    BuffInfo* Buff(M slot, int value) {
        auto* b = Template("Buff")->AddComponent<BuffInfo>();
        b->modifierType = slot;
        b->modifierValue = value;
        b->duration = 60;
        return b;
    }
    static SkillLevelInfo Cost(int life, int mp, int dash) {
        SkillLevelInfo l;
        l.lifeCost = life;
        l.mpCost = mp;
        l.dashPtCost = dash;
        return l;
    }
};

// The minimum is taken over all four slots and then capped: {10, 60, 5, 30} gives 5, while {80,
// 75, 99, 61} has the minimum 61 and gives 60.
TEST(GemEffectLevel, SmallestOfTheFourCappedAtSixty) {
    CharAttrib c;
    c.charGemLevel = {10, 60, 5, 30};
    EXPECT_EQ(CharAttribCPN::GemEffectLevel(c), 5);
    c.charGemLevel = {60, 60, 60, 60};
    EXPECT_EQ(CharAttribCPN::GemEffectLevel(c), 60);
    c.charGemLevel = {80, 75, 99, 61};
    EXPECT_EQ(CharAttribCPN::GemEffectLevel(c), 60);
}

TEST_F(CharStatsTest, HitsKillsAndDamageGiveMpAndDashPoints) {
    CharAttribCPN* c = Char();
    // MP starts from 0 so that the amount absorbed can be read off directly.
    c->SetCurMp(0);
    ASSERT_TRUE(c->addBuff(Buff(M::MP_ABSORB_ADD, 10), true));
    // 100 - 150 would be a factor of -50 %. Without the floor, the hit would take MP away.
    ASSERT_TRUE(c->addBuff(Buff(M::MP_ABSORB_GAIN, -150), true));
    c->absorbMpByHit();
    EXPECT_EQ(c->CurMp(), 0);  // the gain floors at 0
    // The dash point for a hit does not depend on the MP gain, so it arrives even when no MP does.
    EXPECT_EQ(c->CurDashPt(), 1);
    // The first pair of buffs has to go, or its -150 would spoil the factor checked next.
    c->cleanBuff(0, 0, true);
    ASSERT_TRUE(c->addBuff(Buff(M::MP_ABSORB_ADD, 10), true));
    ASSERT_TRUE(c->addBuff(Buff(M::MP_ABSORB_GAIN, 50), true));
    c->absorbMpByHit();
    // 10 MP at 100 + 50 = 150 % makes 15.
    EXPECT_EQ(c->CurMp(), 15);
    c->absorbMpBySufferDamage();
    // Two hits gave 1 point each, and suffering damage adds 2.
    EXPECT_EQ(c->CurDashPt(), 4);
    c->SetCurDashPt(100);
    c->absorbMpByKill();
    // 100 is the ceiling, so a kill at full dash points adds nothing.
    EXPECT_EQ(c->CurDashPt(), 100);
}

TEST_F(CharStatsTest, SkillCostsHpMpAndDashPoints) {
    CharAttribCPN* c = Char(100, 100);
    SkillInfo* skill = MakeSkill("Burst", {}, 1);
    // Level 1 is stored at index 0.
    skill->levelInfoArray[0] = Cost(10, 30, 20);
    // The character learns it as its skill 0.
    c->getCharInfo()->skillAttacks.push_back(skill);
    auto* pattern = Template("Pattern")->AddComponent<LearnSkillPatternInfo>();
    // The helper creates a character of level 5, so a required level of 1 counts the skill as
    // learned. Skill and pattern are both the first entry of their lists, which pairs them.
    pattern->reqCharLevel = 1;
    c->getCharInfo()->learnSkillPatterns.push_back(pattern);
    c->SetCurDashPt(50);
    EXPECT_TRUE(c->canPaySkillCost(0, skill, 1));
    EXPECT_FALSE(c->canPaySkillCost(0, skill, 2));  // above the learned level (and the skill's)
    // Starting at -1 tells a reported cooldown of 0 apart from no report at all.
    float reportedCoolDown = -1;
    SkillInfo* reported = nullptr;
    // The listener writes to locals of this test by reference, so the event must not fire after
    // the test body ends.
    c->skillUsedEvent.Add([&](SkillInfo* s, float cd) {
        reported = s;
        reportedCoolDown = cd;
    });
    c->paySkillCost(0, skill, 1);
    EXPECT_EQ(c->CurHp(), 90);
    EXPECT_EQ(c->CurMp(), 70);
    EXPECT_EQ(c->CurDashPt(), 35);  // 50 - 20 + 5
    EXPECT_EQ(reported, skill);
    EXPECT_FLOAT_EQ(reportedCoolDown, 0);
    // Never the last HP; MP and dash points must be there.
    c->initializeHpMp(10, 100);
    EXPECT_FALSE(c->canPaySkillCost(0, skill, 1));
    c->initializeHpMp(11, 29);
    EXPECT_FALSE(c->canPaySkillCost(0, skill, 1));
    c->initializeHpMp(11, 30);
    c->SetCurDashPt(19);
    EXPECT_FALSE(c->canPaySkillCost(0, skill, 1));
    c->SetCurDashPt(20);
    EXPECT_TRUE(c->canPaySkillCost(0, skill, 1));
}

// With no record, reading attributes, HP, character info or skills must still work: the maximum is
// 1 and not 0, and the skill list is empty.
TEST_F(CharStatsTest, WithoutARecordTheCharacterHasSafeAttributes) {
    auto* stats = engine::GameObject::Create("Empty")->AddComponent<CharAttribCPN>();
    stats->onStart();
    EXPECT_EQ(stats->CurAttrib().hpMax, 1);
    EXPECT_EQ(stats->CurHp(), 1);
    EXPECT_EQ(stats->getCharInfo(), nullptr);
    EXPECT_TRUE(stats->usableSkills().empty());
}

TEST_F(CharStatsTest, KingModifiersReachTheVector) {
    CharAttribCPN* c = Char(100);
    UnitAttribModifierInfo king;
    king.modifierType = M::HP_MAX_ADD;
    king.modifierValue = 50;
    c->SetKingAttribModifiers(std::vector<UnitAttribModifierInfo>{king});
    // The modifiers are kept in a computed vector. Marking it outdated makes the next read rebuild
    // it, giving 100 + 50 = 150.
    c->setModifierVectorOutdate();
    EXPECT_EQ(c->CurAttrib().hpMax, 150);
}

TEST_F(CharStatsTest, KilledNpcGivesItsExperienceToTheKiller) {
    // The killer's stats record what they are given.
    struct Killer : engine::Component, IAttacker {
        // Component and IAttacker both declare these accessors, so the overrides pass the call on
        // to Component by its qualified name; an unqualified call would recurse.
        engine::GameObject* gameObject() const override { return Component::gameObject(); }
        engine::Transform* transform() const override { return Component::transform(); }
        void replaceTarget(IAttacked*, IAttacked*) override {}
        void onTargetLost(IAttacked*) override {}
        // The way from the killed NPC to the recorder: the victim is handed an IAttacker and
        // reaches gainExp through the stats returned here.
        IUnitAttribCPN* UnitAttribComponent() const override { return stats; }
        int32_t GetInstanceID() const override { return Component::GetInstanceID(); }
        bool isPlayer() const override { return true; }
        bool IsGuestTarget() const override { return false; }
        int32_t SideId() const override { return 1; }
        void setTarget(IAttacked*) override {}
        IAttacked* getTarget() const override { return nullptr; }
        void onMakeDamage(IAttacked*, int32_t) override {}
        void onKill(IAttacked*) override {}
        IUnitAttribCPN* stats = nullptr;
    };
    struct ExpStats : NPCAttribCPN {
        void gainExp(int32_t expAdd, bool byKill) override {
            // Adding up instead of assigning makes a second payment visible: it would read 84, not
            // 42.
            gained += expAdd;
            byKillNpc = byKill;
        }
        int gained = 0;
        bool byKillNpc = false;
    };
    engine::GameObject* killerGo = engine::GameObject::Create("Killer");
    auto* own = killerGo->AddComponent<ExpStats>();
    own->npcInfo = Template("KInfo")->AddComponent<NPCInfo>();
    auto* killer = killerGo->AddComponent<Killer>();
    killer->stats = own;
    auto* npc = Template("NpcInfo")->AddComponent<NPCInfo>();
    npc->exp = 42;
    npc->initUnitAttrib.hpMax = 10;
    auto* victim = engine::GameObject::Create("Victim")->AddComponent<NPCAttribCPN>();
    victim->npcInfo = npc;
    victim->onStart();
    victim->setDead(killer);
    victim->setDead(killer);  // once only
    EXPECT_EQ(own->gained, 42);
    EXPECT_TRUE(own->byKillNpc);
}

TEST_F(CharStatsTest, TeamListsItsCharactersInOrder) {
    CharInfo* info = MakeCharInfo("Member");
    // Builds a plain unit and, for a character, swaps its stats component for a CharAttribCPN.
    auto makeMember = [&](bool isChar) {
        UnitSpec spec;
        spec.info = info;
        Unit* u = MakeUnit(spec);
        if (isChar) {
            engine::GameObject* go = u->gameObject();
            // The old stats go at once, so the object does not hold two stats components when the
            // new one is added.
            engine::Object::DestroyImmediate(u->stats());
            auto* cs = go->AddComponent<CharAttribCPN>();
            cs->charAttrib = std::make_shared<CharAttrib>();
            // The unit still refers to the destroyed stats and must be pointed at the new ones,
            // since stats() is read below.
            u->unitAttribComponent = cs;
        }
        return u;
    };
    Unit* a = makeMember(true);
    Unit* npc = makeMember(false);
    Unit* b = makeMember(true);
    UnitTeam team;
    team.Add(a);
    team.Add(npc);
    team.Add(b);
    team.Add(a);  // once
    // The NPC is a member of the team but has no character record, so it is skipped here and the
    // order of the others stays as added.
    const auto chars = team.enumCharAttrib();
    ASSERT_EQ(chars.size(), 2u);
    // The cast is valid only because makeMember(true) installed this type. The comparison is by
    // pointer: the team must hand out the same record, not a copy.
    EXPECT_EQ(chars[0], static_cast<CharAttribCPN*>(a->stats())->charAttrib);
    EXPECT_EQ(chars[1], static_cast<CharAttribCPN*>(b->stats())->charAttrib);
    team.Remove(npc);
    // Three distinct units were added and one removed. Had the repeated Add counted, this would be
    // 3.
    EXPECT_EQ(team.Count(), 2u);
}

// Matching does not stop at the first hit: both entries with id 7 run, in array order, and the
// entry with id 8 between them is skipped.
TEST_F(CharStatsTest, CharDependentEffectRunsCommonThenMatchingActions) {
    auto* fx = engine::GameObject::Create("Particle")->AddComponent<CharDependentEffect>();
    std::vector<std::string> ran;
    fx->initCommon.AddListener([&] { ran.push_back("common"); });
    fx->initVariations.resize(3);
    fx->initVariations[0].nameId = 7;
    fx->initVariations[0].actions.AddListener([&] { ran.push_back("7a"); });
    fx->initVariations[1].nameId = 8;
    fx->initVariations[1].actions.AddListener([&] { ran.push_back("8"); });
    fx->initVariations[2].nameId = 7;
    fx->initVariations[2].actions.AddListener([&] { ran.push_back("7b"); });
    fx->Init(7);
    EXPECT_EQ(ran, (std::vector<std::string>{"common", "7a", "7b"}));
}

// A character unit dressed at start: the weapon from its slot or default
// weapon, its glow, and equipment parts.
class CharDressTest : public UnitFixture {
protected:
    Unit* CharUnit(std::shared_ptr<CharAttrib> c) {
        engine::GameObject* go = engine::GameObject::Create("Hero");
        // The object stays inactive while it is put together, so that its components start only
        // once the record and the side are set.
        go->SetActive(false);
        go->SetLayer(engine::LayerMask::NameToLayer("UnitsPlayer"));
        auto* cc = go->AddComponent<engine::CharacterController>();
        cc->SetCenter({0, 1.08f, 0});
        go->AddComponent<engine::Rigidbody>();
        // Keeps activation from starting a sound.
        go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
        auto* stats = go->AddComponent<CharAttribCPN>();
        stats->charAttrib = std::move(c);
        go->AddComponent<TestController>();
        auto* unit = go->AddComponent<Unit>();
        unit->sideId = 1;
        go->SetActive(true);
        // The character dresses itself at start, so one step has to pass before weapon and parts
        // can be checked.
        Steps(1);
        return unit;
    }
    // The bone name has to exist in the character's model for the weapon to be attached.
    WeaponOnHand* Weapon(const std::string& name) {
        auto* w = Template(name)->AddComponent<WeaponOnHand>();
        w->weaponType = WeaponType::KNIFE;
        w->attachBoneName = "RightHand";
        return w;
    }
    InvItemInfo* ItemInfo(const std::string& name) { return Template(name)->AddComponent<InvItemInfo>(); }
    // Every call makes a new item, so two slots never share one record.
    static std::shared_ptr<InvItemData> Data(InvItemInfo* info, int rare = 0) {
        auto d = std::make_shared<InvItemData>();
        d->itemInfo = info;
        d->rare = rare;
        return d;
    }
};

TEST_F(CharDressTest, DefaultWeaponWithItsGlowAndNoOtherSlots) {
    CharInfo* info = MakeCharInfo("Hero");
    info->initUnitAttrib.hpMax = 100;
    // A competing weapon: the name check below shows that the default weapon data wins over this
    // prefab.
    info->defaultWeaponPrefab = Weapon("Stick");
    InvItemInfo* weaponInfo = ItemInfo("Sword");
    weaponInfo->weaponModelPrefab = Weapon("SwordModel");
    auto* glow = Template("Glow")->AddComponent<InvItemEnhanceEffectInfo>();
    glow->particleBoneName = "Spine";
    glow->enhanceParticleTemplate = Template("Shine")->transform();
    weaponInfo->enhanceEffectInfo = glow;
    InvItemInfo* helmet = ItemInfo("Helmet");
    auto* attach = Template("HornRef")->AddComponent<DynLoadedTransform>();
    attach->resRef = Template("Horn")->transform();
    helmet->attachModelPrefabRef = attach;
    helmet->attachBoneName = "Spine";
    auto c = std::make_shared<CharAttrib>();
    c->charInfo = info;
    c->level = 1;
    c->defaultWeaponData = Data(weaponInfo, 2);
    c->defaultWeaponData->modLevel = 12;  // the glow shows from mod level 5
    // Equipped on purpose, to show that it is left off in this mode.
    c->equipment[1] = Data(helmet);

    Unit* unit = CharUnit(c);
    auto* stats = static_cast<CharAttribCPN*>(unit->stats());
    AbstractWeaponOnHand* held = unit->meleeWeapon.Get();
    ASSERT_NE(held, nullptr);
    // The clone suffix shows that an instance is held and not the template itself.
    EXPECT_EQ(held->GetName(), "SwordModel (Clone)");
    InvItemEnhanceEffectData* slot0 = stats->enhanceEffect(0);
    ASSERT_NE(slot0, nullptr);
    // Unit and stats refer to the same effect data, so a change through one is seen through the
    // other.
    EXPECT_EQ(unit->equipEnhanceEffectData[0], slot0);
    ASSERT_TRUE(slot0->enhanceParticleInst);
    EXPECT_EQ(slot0->enhanceParticleInst->parent()->GetName(), "Spine");
    // The helmet slot is not dressed when the default weapon is shown.
    EXPECT_FALSE(unit->equipmentAttachment[1]);
    EXPECT_EQ(stats->enhanceEffect(1), nullptr);
}

// The counterpart of the test above: with no default weapon data, the weapon comes from slot 0 and
// the remaining slots are dressed too.
TEST_F(CharDressTest, EquippedWeaponAndAttachedEquipment) {
    CharInfo* info = MakeCharInfo("Hero");
    info->initUnitAttrib.hpMax = 100;
    InvItemInfo* weaponInfo = ItemInfo("Axe");
    weaponInfo->weaponModelPrefab = Weapon("AxeModel");
    InvItemInfo* helmet = ItemInfo("Helmet");
    auto* attach = Template("HornRef")->AddComponent<DynLoadedTransform>();
    attach->resRef = Template("Horn")->transform();
    helmet->attachModelPrefabRef = attach;
    helmet->attachBoneName = "Spine";
    auto c = std::make_shared<CharAttrib>();
    c->charInfo = info;
    c->level = 1;
    c->equipment[0] = Data(weaponInfo, 1);
    c->equipment[1] = Data(helmet);
    Unit* unit = CharUnit(c);
    ASSERT_TRUE(unit->meleeWeapon);
    EXPECT_EQ(unit->meleeWeapon->GetName(), "AxeModel (Clone)");
    ASSERT_TRUE(unit->equipmentAttachment[1]);
    // The attachment hangs directly under the bone its item names.
    EXPECT_EQ(unit->equipmentAttachment[1]->parent()->GetName(), "Spine");
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {

TEST_F(CharDressTest, NpcDressesWeaponMaterialsAndParts) {
    auto* info = Template("GruntInfo")->AddComponent<NPCInfo>();
    info->initUnitAttrib.hpMax = 50;
    info->bodyRadius = 0.5f;
    info->bodyHeight = 2;
    engine::Animation* model = MakeModel("GruntModel", {{"Idle", 2}, {"Walk", 1}, {"Die", 1}});
    // The mesh object's name ties it to its part: "body" is found as part 1 of the changer.
    engine::GameObject* bodyMesh = engine::GameObject::Create("body", model->transform());
    bodyMesh->AddComponent<engine::SkinnedMeshRenderer>();
    auto* ref = Template("GruntModelRef")->AddComponent<DynLoadedAnimation>();
    ref->resRef = model;
    info->modelPrefabRef = ref;
    InvItemInfo* club = ItemInfo("Club");
    club->weaponModelPrefab = Weapon("ClubModel");
    info->defaultWeaponInfo = club;
    auto paintAsset = std::make_unique<engine::Material>();
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards. The
    // asset store owns the material from then on.
    engine::Material* paint = paintAsset.get();
    engine::AssetStore::Adopt(std::move(paintAsset));
    // Entries line up with the part indices, so the paint at index 1 goes to the body, and a null
    // entry means no change.
    info->changeMaterials = {nullptr, paint};  // entry 0 unset: the head stays

    engine::GameObject* go = engine::GameObject::Create("Grunt");
    go->SetActive(false);
    go->SetLayer(engine::LayerMask::NameToLayer("UnitsEnemy"));
    go->AddComponent<engine::CharacterController>()->SetCenter({0, 1.08f, 0});
    go->AddComponent<engine::Rigidbody>();
    go->AddComponent<engine::AudioSource>()->m_PlayOnAwake = false;
    auto* stats = go->AddComponent<NPCAttribCPN>();
    stats->npcInfo = info;
    // Added before activation like the other components, so it is there when the NPC dresses at
    // start.
    auto* changer = go->AddComponent<UnitPartChanger>();
    go->AddComponent<TestController>();
    auto* unit = go->AddComponent<Unit>();
    unit->sideId = 2;
    go->SetActive(true);
    Steps(1);

    ASSERT_TRUE(unit->meleeWeapon);
    EXPECT_EQ(unit->meleeWeapon->GetName(), "ClubModel (Clone)");
    // Stops the test here if the body was not found, since the next line dereferences it.
    ASSERT_NE((*changer)[1], nullptr);
    // The part must use the very material that was given, not a copy of it.
    EXPECT_EQ((*changer)[1]->sharedMaterial(), paint);
    // An NPC starts at full HP, taken from its NPCInfo.
    EXPECT_EQ(stats->CurHp(), 50);
    EXPECT_EQ(stats->usableSkills().size(), 0u);
    EXPECT_EQ(stats->getCharLevel(), info->initLevel);
}

}  // namespace
}  // namespace unittest
