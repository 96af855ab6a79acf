// Display models, bones, renderers, the transform state and equipment.
#include "UnitFixture.h"

#include "assets/campaign/DynLoadedAnimation.h"
#include "combat/parts/BoneNameDefine.h"
#include "engine/render/Renderer.h"
#include "fx/unit/TrailMesh.h"

namespace unittest {
namespace {

// Checks what a unit shows: its models, bones, renderers, transform state, equipment and trails.
// Start creates the unit and runs two steps, after which the tests read its public fields
// directly. Changes go in through the unit's own methods, through an action that the next step
// takes up, or through executeSkillEvent, which takes effect within the call. The bone finders are
// static and run on bare object trees, so their test needs no unit. The trail test builds its unit
// itself, because the trail prefab has to be assigned between creation and the first step.
class ModelsTest : public UnitFixture {
protected:
    Unit* Start(CharInfo* info = nullptr, bool player = true) {
        Unit* u = MakeUnit({.name = "Hero", .side = 1, .player = player, .info = info});
        Steps(2);
        return u;
    }
};

TEST_F(ModelsTest, PrepareModelCopiesTheModelUnderTheUnitScaledByTheBodyRadius) {
    Unit* u = Start();
    engine::Animation* model = u->displayModelAnimationComponents[0].Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->gameObject()->GetName(), "RobotModel");  // no copy suffix
    EXPECT_EQ(model->transform()->parent(), u->transform());
    // The scale equals the body radius, so a unit with radius 0.5 shows its model at 0.5.
    EXPECT_NEAR(model->transform()->localScale().x, 0.5f, 1e-6f);
    EXPECT_EQ(u->targetAnimationComponent.Get(), model);
    EXPECT_EQ(u->findRootBone(UnitDisplayModelType::Normal)->GetName(), "Reference");
    EXPECT_EQ(u->findRootBone(UnitDisplayModelType::Transform), nullptr);
}

TEST_F(ModelsTest, RootBonesPreferReferenceThenTheDefinedRoot) {
    engine::GameObject* model = Template("M");
    engine::GameObject* ref = engine::GameObject::Create("Reference", model->transform());
    engine::GameObject* other = engine::GameObject::Create("Pelvis", model->transform());
    auto* def = model->AddComponent<BoneNameDefine>();
    // Both candidates exist at this point, so the first lookup shows that a child named Reference
    // beats the bone named by the component.
    def->rootBoneTransform = other->transform();
    engine::GameObject* holder = Template("Holder");
    model->transform()->SetParent(holder->transform());
    EXPECT_EQ(Unit::FindRootBone(holder->transform()), ref->transform());
    engine::Object::DestroyImmediate(ref);
    EXPECT_EQ(Unit::FindRootBone(holder->transform()), other->transform());
    // Spine: the exact path first, then the first "Spine" found depth-first.
    engine::GameObject* root = Template("Root");
    engine::GameObject* deep = engine::GameObject::Create("Arm", root->transform());
    engine::GameObject* deepSpine = engine::GameObject::Create("Spine", deep->transform());
    EXPECT_EQ(Unit::FindSpineBone(root->transform()), deepSpine->transform());
    // Arm was created before Hips and its Spine comes first depth-first, so finding the new Spine
    // proves that the Hips/Spine path is tried before the general search.
    engine::GameObject* hips = engine::GameObject::Create("Hips", root->transform());
    engine::GameObject* spine = engine::GameObject::Create("Spine", hips->transform());
    EXPECT_EQ(Unit::FindSpineBone(root->transform()), spine->transform());
}

TEST_F(ModelsTest, HideAndShowRestoreExactlyTheRenderersThatWereOn) {
    Unit* u = Start();
    engine::GameObject* model = u->targetAnimationComponent->gameObject();
    auto* a = engine::GameObject::Create("A", model->transform())->AddComponent<engine::Renderer>();
    auto* b = engine::GameObject::Create("B", model->transform())->AddComponent<engine::Renderer>();
    b->SetEnabled(false);
    u->setRendererDisplay(true);  // without a hide: nothing
    EXPECT_FALSE(b->enabled());
    u->setRendererDisplay(false);
    // A second hide must not collect again: A is already off by now, so a rebuilt list would be
    // empty and the later show would restore nothing.
    u->setRendererDisplay(false);
    EXPECT_FALSE(a->enabled());
    EXPECT_EQ(u->hideRendererList.size(), 1u);
    u->setRendererDisplay(true);
    EXPECT_TRUE(a->enabled());
    EXPECT_FALSE(b->enabled());
}

TEST_F(ModelsTest, TheTransformStateChangesSpeedAndRaisesItsEventOncePerChange) {
    CharInfo* info = MakeCharInfo("Shifter");
    info->transformMoveSpeedGain = 1;
    Unit* u = Start(info);
    int events = 0;
    u->transformEvent.Add([&](bool) { ++events; });
    u->setTransformState(true);
    u->setTransformState(true);
    EXPECT_EQ(events, 1);
    // A gain of 1 doubles the ratio from 0.2 to 0.4, and leaving the state brings back 0.2.
    EXPECT_NEAR(u->moveSpeedRatio, 0.4f, 1e-6f);
    // A skill action (not idle or walk) ends it.
    u->setPendingAction(ActionEnum::MELEE_ATTACK, MakeSkill("S", {Event(0.1f, SkillEventEnum::NONE)}), 0, 0, 1);
    // The action is only pending until a step takes it up, so the state ends here and not in the
    // call above.
    Steps(1);
    EXPECT_FALSE(u->getTransformState());
    EXPECT_EQ(events, 2);
    EXPECT_NEAR(u->moveSpeedRatio, 0.2f, 1e-6f);
}

TEST_F(ModelsTest, SwitchingToAnEmptyTransformModelLeavesTheShownModelHidden) {
    CharInfo* info = MakeCharInfo("Plain");
    info->noTransformState = true;
    Unit* u = Start(info);
    engine::Animation* normal = u->displayModelAnimationComponents[0].Get();
    u->executeSkillEvent(MakeSkill("Switch", {[] {
                                       SkillEvent e = UnitFixture::Event(0, SkillEventEnum::SWITCH_MODEL_TYPE);
                                       e.para1 = 1;
                                       return e;
                                   }()}),
                         1, 0, 0);
    // The switch hides the old model even though nothing replaces it, and the current type still
    // changes.
    EXPECT_FALSE(normal->gameObject()->activeSelf());
    EXPECT_EQ(u->curUnitDisplayModelType, UnitDisplayModelType::Transform);
}

TEST_F(ModelsTest, AnEquipmentModelSitsOnItsBoneWithTheTemplatesOffset) {
    Unit* u = Start();
    engine::GameObject* hat = Template("Hat");
    // This offset must survive the attachment: the slot ends up at y 0.1 relative to the Spine
    // bone.
    hat->transform()->SetLocalPosition({0, 0.1f, 0});
    u->changeEquipmentAttachment(2, hat->transform(), "Spine");
    engine::Transform* slot = u->equipmentAttachment[2].Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->parent()->GetName(), "Spine");
    EXPECT_NEAR(slot->localPosition().y, 0.1f, 1e-6f);
    u->changeEquipmentAttachment(2, nullptr, "Spine");
    EXPECT_FALSE(u->equipmentAttachment[2]);
}

}  // namespace
}  // namespace unittest

namespace unittest {
namespace {

TEST_F(ModelsTest, BodyTrailsFollowTheModelsRenderersAndTheirSkillEvents) {
    engine::Animation* model = MakeModel("Trailed", {{"Idle", 1}});
    engine::GameObject::Create("Skin", model->transform())->AddComponent<engine::Renderer>();
    CharInfo* info = MakeCharInfo("Trailer");
    info->modelPrefabRef->resRef = model;
    auto* trail = Template("Trail")->AddComponent<TrailMesh>();
    Unit* u = MakeUnit({.name = "Hero", .side = 1, .info = info});
    // The prefab must be in place before the steps, since they make the trails, here one for the
    // model's single renderer.
    u->trailMeshPrefab = trail;
    Steps(2);
    ASSERT_EQ(u->bodyTrailMeshes.size(), 1u);
    EXPECT_EQ(u->bodyTrailMeshes[0]->sourceRenderer->gameObject()->GetName(), "Skin");
    // Preparing again keeps the model and adds the trails again.
    engine::Animation* shown = u->displayModelAnimationComponents[0].Get();
    u->prepareModel(info);
    EXPECT_EQ(u->displayModelAnimationComponents[0].Get(), shown);
    EXPECT_EQ(u->bodyTrailMeshes.size(), 2u);
    SkillEvent on = Event(0, SkillEventEnum::BODY_TRAIL_ON);
    on.para1 = 0;
    // The interval is given in milliseconds, so 40 becomes 0.04 s.
    on.para3 = 40;
    u->executeSkillEvent(MakeSkill("Trail", {on}), 1, 0, 0);
    EXPECT_TRUE(u->bodyTrailMeshes[0]->isTakingSample);
    EXPECT_EQ(u->bodyTrailMeshes[0]->sampleSize, 1);
    EXPECT_FLOAT_EQ(u->bodyTrailMeshes[0]->sampleIntervalTime, 0.04f);
    // Ending the skill leaves sampling off without a separate event, also for the trail added by
    // the second prepareModel.
    u->endSkillEvent();
    EXPECT_FALSE(u->bodyTrailMeshes[1]->isTakingSample);
}

}  // namespace
}  // namespace unittest
