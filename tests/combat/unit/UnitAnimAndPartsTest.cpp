// The action table, animation state aliases, the real-time player, the
// part changer, the boss effect and the compound-skill player.
#include "UnitFixture.h"

#include "combat/anim/ActionEnumInfo.h"
#include "combat/anim/AnimationStateMod.h"
#include "combat/parts/UnitBossEffect.h"
#include "combat/parts/UnitPartChanger.h"
#include "combat/parts/VozIziDazoReveCompoundSkill.h"
#include "engine/content/Instantiate.h"
#include "engine/content/assets/AssetStore.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/core/time/Time.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "profile/defs/NPCInfo.h"

namespace unittest {
namespace {

TEST(ActionEnumInfoTable, EachKindHasItsAnimationAndFlags) {
    const auto& t = ActionEnumInfo::table();
    ASSERT_EQ(t.size(), 10u);
    // Each row must sit at the index equal to its enum value. A kind inserted in the middle of the
    // enum needs its row in the same place, or lookups would return another kind's data.
    for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(static_cast<size_t>(t[i].actionId), i);
    EXPECT_EQ(ActionEnumInfo::of(ActionEnum::MELEE_ATTACK).animationName, "L.HitA");
    EXPECT_TRUE(ActionEnumInfo::of(ActionEnum::BEING_HIT).isRetriggering);
    EXPECT_FALSE(ActionEnumInfo::of(ActionEnum::DASH_STEP).isRetriggering);
    EXPECT_TRUE(ActionEnumInfo::of(ActionEnum::WALK).isAcceptingAction);
    EXPECT_FALSE(ActionEnumInfo::of(ActionEnum::DIE).isAcceptingAction);
    // A value outside the table gives a fallback entry instead of reading past the end.
    EXPECT_EQ(ActionEnumInfo::of(static_cast<ActionEnum>(42)).animationName, "Take 001");
}

class AnimPartsTest : public UnitFixture {};

TEST_F(AnimPartsTest, StateModsAliasRenameAndAdjustStates) {
    engine::Animation* anim = MakeModel("M", {{"SkillA", 1.5f}, {"Hit", 0.5f}});
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    // The records are applied to an instantiated copy, so the model itself keeps its states.
    auto* live = engine::Instantiate(anim, holder->transform());
    using Rec = AnimationStateMod::AnimStateModRec;
    // Burst does not exist yet, so the record adds it as a second state on the clip of SkillA.
    // Both states share that clip, but the layer is set on Burst alone.
    Rec alias;
    alias.targetAnimName = "Burst";
    alias.sourceAnimName = "SkillA";
    alias.layer = 2;
    alias.apply(live);
    ASSERT_NE(live->GetState("Burst"), nullptr);
    EXPECT_EQ(live->GetState("Burst")->clip(), live->GetState("SkillA")->clip());
    EXPECT_EQ(live->GetState("Burst")->layer(), 2);
    // Here the target does exist and overwriteTarget is set. The old Hit is kept under the name
    // with the suffix, and SkillA moves to Hit, so its length becomes 1.5 instead of 0.5 and the
    // name SkillA is gone.
    Rec swap;
    swap.targetAnimName = "Hit";
    swap.sourceAnimName = "SkillA";
    swap.overwriteTarget = true;
    swap.speed = 2;
    swap.apply(live);
    ASSERT_NE(live->GetState("Hit (original)"), nullptr);
    EXPECT_FLOAT_EQ(live->GetState("Hit")->length(), 1.5f);
    EXPECT_EQ(live->GetState("SkillA"), nullptr);
    EXPECT_FLOAT_EQ(live->GetState("Hit")->speed(), 2);
    // speed 1 and no wrap mode: only the layer changes.
    Rec layerOnly;
    layerOnly.targetAnimName = "Burst";
    layerOnly.layer = 4;
    layerOnly.apply(live);
    EXPECT_EQ(live->GetState("Burst")->layer(), 4);
    // Burst still runs at speed 1, which is also the record's untouched speed, so this check
    // cannot show whether speed was written. The table test below uses a state at speed 3 for
    // that.
    EXPECT_FLOAT_EQ(live->GetState("Burst")->speed(), 1);
}

// The records' edge cases, each on a fresh model of Walk (1 s, speed 3
// and wrap Once set beforehand) and Run (0.5 s).
TEST_F(AnimPartsTest, StateModRecordsLeaveWhatTheyDoNotSetAndKeepWhatTheyMove) {
    using Rec = AnimationStateMod::AnimStateModRec;
    // One row of the table: the record to apply, the states that must and must not exist
    // afterwards, and the settings expected on one of them.
    struct Case {
        const char* what;
        Rec rec;
        std::vector<std::string> present, absent;
        const char* checked;  // the state whose settings are read
        float length, speed;
        // Default in this column means that the state should report the wrap mode of its own clip,
        // as the loop below works out.
        engine::WrapMode wrap;
        int layer;
    };
    // Fills every field of a record, so a row shows all the values that apply will see and does
    // not depend on the defaults of the record type.
    const auto rec = [](const char* target, const char* source, bool overwrite, float speed, int layer,
                        engine::WrapMode wrap = engine::WrapMode::Default) {
        Rec r;
        r.targetAnimName = target;
        r.sourceAnimName = source;
        r.overwriteTarget = overwrite;
        r.speed = speed;
        r.layer = layer;
        r.wrapMode = wrap;
        return r;
    };
    // Speeds 0 and 1 both count as not set, and so does wrap mode Default, while the layer is
    // written even when it is 0. Row one shows it: Walk keeps speed 3 and Once but moves to layer
    // 3.
    const Case cases[] = {
        {"speed 0 and wrap 0 leave them; the layer is written", rec("Walk", "", false, 0, 3), {"Walk"}, {}, "Walk", 1, 3,
         engine::WrapMode::Once, 3},
        {"speed 1 leaves it, a wrap mode is set", rec("Walk", "", false, 1, 0, engine::WrapMode::PingPong), {"Walk"}, {},
         "Walk", 1, 3, engine::WrapMode::PingPong, 0},
        {"a copy keeps the source", rec("Stroll", "Walk", false, 1.5f, 0), {"Stroll", "Walk"}, {}, "Stroll", 1, 1.5f,
         engine::WrapMode::Default, 0},
        {"no overwrite leaves the target's clip", rec("Run", "Walk", false, 2, 1), {"Run", "Walk"}, {"Run (original)"},
         "Run", 0.5f, 2, engine::WrapMode::Default, 1},
        {"overwrite moves the source state with its settings", rec("Run", "Walk", true, 1, 0),
         {"Run", "Run (original)"}, {"Walk"}, "Run", 1, 3, engine::WrapMode::Once, 0},
        {"a missing source still adjusts the target", rec("Run", "Jump", true, 2, 2), {"Run"}, {"Run (original)"}, "Run",
         0.5f, 2, engine::WrapMode::Default, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own model and holder, because a record renames and removes states and
        // would otherwise change the start of the next case.
        engine::Animation* live = engine::Instantiate(MakeModel("M", {{"Walk", 1}, {"Run", 0.5f}}),
                                                      engine::GameObject::Create("Holder")->transform());
        // Speed 3 and Once differ from what a fresh state has, so a copied state can be told from
        // a moved one: Stroll starts with the clip's wrap mode, while an overwritten Run brings
        // Walk's settings along.
        live->GetState("Walk")->SetSpeed(3);
        live->GetState("Walk")->SetWrapMode(engine::WrapMode::Once);
        c.rec.apply(live);
        for (const std::string& n : c.present) EXPECT_NE(live->GetState(n), nullptr) << n;
        for (const std::string& n : c.absent) EXPECT_EQ(live->GetState(n), nullptr) << n;
        const engine::AnimationState* s = live->GetState(c.checked);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->length(), c.length);
        EXPECT_FLOAT_EQ(s->speed(), c.speed);
        EXPECT_EQ(s->wrapMode(), c.wrap == engine::WrapMode::Default ? s->clip()->wrapMode() : c.wrap);
        EXPECT_EQ(s->layer(), c.layer);
    }
    // An empty target name does nothing.
    engine::Animation* live = engine::Instantiate(MakeModel("M", {{"Walk", 1}}), engine::GameObject::Create("H")->transform());
    // The record asks for speed 2 and layer 5 and names an existing source, so a new state or a
    // changed layer would reveal that it was applied in spite of the empty target.
    rec("", "Walk", true, 2, 5).apply(live);
    EXPECT_EQ(live->GetClipCount(), 1);
    EXPECT_EQ(live->GetState("Walk")->layer(), 0);
}

// The done flag guards the automatic run at start. It is copied with the model, so setting it on
// the template also holds back the instance.
TEST_F(AnimPartsTest, StateModsApplyOnceUnlessDoneIsClearedAndTheArenaNameFindsThem) {
    // The type is found under its arena name with either separator, :: or a dot, and nested types
    // are found in the same way.
    EXPECT_EQ(engine::Reflection::FindType("Zestrun::AnimationStateMod"), engine::TypeOf<AnimationStateMod>());
    EXPECT_EQ(engine::Reflection::FindType("Zestrun.AnimationStateMod.AnimStateModRec"),
              engine::TypeOf<AnimationStateMod::AnimStateModRec>());
    engine::Animation* model = MakeModel("M", {{"Walk", 1}});
    AnimationStateMod::AnimStateModRec layer;
    layer.targetAnimName = "Walk";
    layer.layer = 2;
    auto* mod = model->gameObject()->AddComponent<AnimationStateMod>();
    mod->animModRecs = {layer};
    mod->done = true;  // suppresses the start
    auto* live = engine::Instantiate(model, engine::GameObject::Create("Holder")->transform());
    Steps(1);
    EXPECT_EQ(live->GetState("Walk")->layer(), 0);
    auto* liveMod = live->gameObject()->GetComponent<AnimationStateMod>();
    // Clearing the flag on the live copy makes the explicit call work. The call sets the flag
    // again, so the next one would have no effect unless it is cleared once more.
    liveMod->done = false;
    liveMod->ApplyAnimationMod(live);
    EXPECT_EQ(live->GetState("Walk")->layer(), 2);
    EXPECT_TRUE(liveMod->done);
}

TEST_F(AnimPartsTest, ThePlayHelperEndsOnceAfterTheLongestClipInRealTime) {
    engine::Animation* anim = MakeModel("M", {{"A", 1}, {"B", 2}});
    auto* live = engine::Instantiate(anim, engine::GameObject::Create("Holder")->transform());
    AnimationPlayHelper helper;
    int ended = 0;
    helper.play(live, false, [&] { ++ended; });
    // With a scale of 0 a player driven by game time would never reach its end, so the callback
    // can only come from real time.
    engine::Time::SetTimeScale(0);  // real time moves, game time does not
    // Thirty frames of 0.1 s make 3 s. The longest clip lasts 2 s, so about ten updates follow the
    // end, and a callback fired repeatedly would raise the count above 1.
    for (int i = 0; i < 30; ++i) {
        engine::Application::StepFrame(0.1);
        helper.updateState();
    }
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(helper.isPlaying);
    // The scale is static state of Time, so it is put back before the test leaves.
    engine::Time::SetTimeScale(1);
}

TEST_F(AnimPartsTest, PartChangerFindsPartsByNameAndSwapsThem) {
    engine::GameObject* model = engine::GameObject::Create("Model");
    auto* changer = model->AddComponent<UnitPartChanger>();
    engine::GameObject* skin = engine::GameObject::Create("Skin", model->transform());
    auto* head = engine::GameObject::Create("robot_head", skin->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    auto* torso = engine::GameObject::Create("robot_torso", skin->transform())->AddComponent<engine::SkinnedMeshRenderer>();
    // Collects the meshes below the model into numbered slots: 0 is the head, 1 the body, and 2
    // stays null because no mesh is left for it.
    changer->buildInitParts();
    EXPECT_EQ((*changer)[0], head);
    EXPECT_EQ((*changer)[1], torso);  // no "body" name: the unmatched mesh is the body
    EXPECT_EQ((*changer)[2], nullptr);
    EXPECT_EQ(changer->backupParent.Get(), skin->transform());
    auto* newHead = Template("NewHead")->AddComponent<engine::SkinnedMeshRenderer>();
    changer->replacePart(0, newHead);
    engine::SkinnedMeshRenderer* first = (*changer)[0];
    // The raw pointer cannot tell whether its object still exists, while the Ref turns false once
    // the object is destroyed. After the next replacement only the Ref may be looked at.
    engine::Ref<engine::SkinnedMeshRenderer> firstRef(first);
    EXPECT_NE(first, head);
    // The model's own mesh is switched off and not destroyed, because resetPart has to bring it
    // back later.
    EXPECT_FALSE(head->enabled());
    changer->replacePart(0, newHead);
    // The step gives a deferred destruction time to take place before the Ref is read.
    Steps(1);
    EXPECT_FALSE(firstRef);  // the first replacement was destroyed
    // The slot returns to the original mesh, not to the previous replacement, however many swaps
    // came before.
    changer->resetPart(0);
    EXPECT_EQ((*changer)[0], head);
    EXPECT_TRUE(head->enabled());
    // A missing part still gets its replacement, under the backup parent.
    changer->replacePart(2, newHead);
    EXPECT_EQ((*changer)[2]->transform()->parent(), skin->transform());
}

}  // namespace
}  // namespace unittest


namespace unittest {
namespace {

// Counts scene roots whose whole name matches. An object parented under another one is not
// counted.
int CountRootsNamed(const std::string& name) {
    int n = 0;
    for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go->GetName() == name) ++n;
    return n;
}

// Both units carry the same effect component and the same prefab, so only the boss status given by
// the info can explain the different outcome.
TEST_F(AnimPartsTest, ABossEffectSitsOnTheSpineOfABossOnly) {
    auto* bossInfo = Template("BossInfo")->AddComponent<NPCInfo>();
    bossInfo->charUniqueNameId = 5;  // named: a boss
    bossInfo->bodyRadius = 0.5f;
    bossInfo->bodyHeight = 2;
    // The boss borrows the default model, so both units have the same skeleton and FindSpineBone
    // works alike on each.
    bossInfo->modelPrefabRef = m_DefaultInfo->modelPrefabRef;
    engine::GameObject* aura = Template("Aura");
    Unit* boss = MakeUnit({.name = "Boss", .side = 2, .info = bossInfo});
    auto* fx = boss->gameObject()->AddComponent<UnitBossEffect>();
    fx->m_EffectPrefab = aura->transform();
    Unit* grunt = MakeUnit({.name = "Grunt", .side = 2, .at = {3, 0, 0}});
    auto* none = grunt->gameObject()->AddComponent<UnitBossEffect>();
    none->m_EffectPrefab = aura->transform();
    Steps(3);
    engine::Transform* spine = Unit::FindSpineBone(boss->findRootBone(UnitDisplayModelType::Normal));
    ASSERT_NE(spine, nullptr);
    // Exactly one child shows both that the effect was attached and that later steps did not
    // attach it again.
    ASSERT_EQ(spine->childCount(), 1u);
    EXPECT_EQ(spine->GetChild(0)->localPosition(), engine::Vector3::zero);
    // The component disables itself once its decision is made, for the boss after attaching and
    // for the grunt without doing anything.
    EXPECT_FALSE(fx->enabled());
    EXPECT_EQ(Unit::FindSpineBone(grunt->findRootBone(UnitDisplayModelType::Normal))->childCount(), 0u);
    EXPECT_FALSE(none->enabled());
}

// The two model instances live in static references, so a second player has to reuse what the
// first one made. The counts of scene roots show this.
TEST_F(AnimPartsTest, CompoundSkillsShareTheirTwoModelsAndKeepTheirTimeline) {
    engine::GameObject* appear = Template("AppearModel");
    engine::GameObject* big = Template("BigModel");
    auto make = [&]() {
        auto* s = engine::GameObject::Create("Compound")->AddComponent<VozIziDazoReveCompoundSkill>();
        s->appearModelPrefab = appear->transform();
        s->bigSkillModelPrefab = big->transform();
        return s;
    };
    make();
    make();
    Steps(1);
    EXPECT_EQ(CountRootsNamed("VozIziDazoReveAppear"), 1);
    EXPECT_EQ(CountRootsNamed("VozIziDazoReveBigSkill"), 1);
    engine::GameObject* a = VozIziDazoReveCompoundSkill::appearModelInst->Get();
    engine::GameObject* b = VozIziDazoReveCompoundSkill::bigSkillModelInst->Get();
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    Steps(55);  // 1.12 s
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    // Together with the earlier steps this makes 256 steps of 0.02 s, or 5.12 s, by which time
    // both models must be hidden.
    Steps(200);  // past 4.83 s
    EXPECT_FALSE(b->activeSelf());
}

}  // namespace
}  // namespace unittest
