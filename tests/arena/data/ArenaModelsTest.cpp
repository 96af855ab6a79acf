/*
 * Checks that the robot models in the content carry what the unit and its gun need. One helper
 * walks a model and returns the names of what it lacks, so an empty list means complete and a
 * failed comparison prints the gaps. The first test runs it over the models referenced by the
 * character table; the second damages a copy to show that the helper notices. The content loader
 * has to be installed before anything is loaded, which the fixture does for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena/data/InfoTables.h"
#include "arena/unit/AnimatorParameter.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorHash.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/render/Outline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace {

using P = Zestrun::AnimatorParameter;

// The hash is what finds the parameter in a graph; the name serves the report, which would
// otherwise show a bare number.
struct Parameter {
    const char* name;
    int32_t hash;
    engine::AnimatorControllerParameterType type;
};

// Every parameter the unit drives, with the type its operation writes (made
// on first use: the hashes are another file's statics).
const std::vector<Parameter>& Parameters() {
    static const std::vector<Parameter> table = {
        {"action", P::ACTION_ENUM, engine::AnimatorControllerParameterType::Int},
        {"triggerAction", P::TRIGGER_ACTION, engine::AnimatorControllerParameterType::Trigger},
        {"normalAttackSeq", P::NORMAL_ATTACK_SEQ, engine::AnimatorControllerParameterType::Int},
        {"aiming", P::AIMING, engine::AnimatorControllerParameterType::Bool},
        {"skillIndex", P::SKILL_INDEX, engine::AnimatorControllerParameterType::Int},
        {"air", P::AIR, engine::AnimatorControllerParameterType::Bool},
        {"hittedLevel", P::HITTED_LEVEL, engine::AnimatorControllerParameterType::Int},
        {"triggerBeingHit", P::TRIGGER_BEING_HIT, engine::AnimatorControllerParameterType::Trigger},
        {"hittedAbsDir", P::HITTED_ABS_DIR, engine::AnimatorControllerParameterType::Int},
        {"aimEulerX", P::AIM_EULER_X, engine::AnimatorControllerParameterType::Float},
        {"aimEulerY", P::AIM_EULER_Y, engine::AnimatorControllerParameterType::Float},
        {"aimDownWeight", P::AIM_DOWN_WEIGHT, engine::AnimatorControllerParameterType::Float},
        {"aimUpWeight", P::AIM_UP_WEIGHT, engine::AnimatorControllerParameterType::Float},
        {"strafeForwardWeight", P::STRAFE_FORWARD_WEIGHT, engine::AnimatorControllerParameterType::Float},
        {"strafeBackwardWeight", P::STRAFE_BACKWARD_WEIGHT, engine::AnimatorControllerParameterType::Float},
        {"strafeLeftWeight", P::STRAFE_LEFT_WEIGHT, engine::AnimatorControllerParameterType::Float},
        {"strafeRightWeight", P::STRAFE_RIGHT_WEIGHT, engine::AnimatorControllerParameterType::Float},
        {"lowerWalk", P::LOWER_WALK, engine::AnimatorControllerParameterType::Bool},
        {"strafeSpeed", P::STRAFE_SPEED, engine::AnimatorControllerParameterType::Float},
        {"speedY", P::SPEED_Y, engine::AnimatorControllerParameterType::Float},
    };
    return table;
}

// What a robot model must hold for the unit and its gun: the animator's
// parameters and "TRANSFORM" state, the gun's mount and aim line, and an
// outline on a renderer. Empty when it holds all of it.
std::vector<std::string> MissingParts(const engine::Animator& model) {
    std::vector<std::string> missing;
    const engine::AnimatorController* graph = model.controller();
    // Without a graph neither parameters nor states can be looked up, so the answer is this one
    // entry, and a missing mount or aim line goes unreported until a controller is set.
    if (!graph) return {"animator controller"};
    for (const Parameter& p : Parameters()) {
        const int index = graph->FindParameter(p.hash);
        // The index is tested first because a negative one must not reach the array. A parameter
        // that is found but has another type is reported just like an absent one.
        if (index < 0 || graph->m_Parameters[static_cast<size_t>(index)].type != p.type)
            missing.push_back(std::string("parameter ") + p.name);
    }
    if (graph->FindState(engine::AnimatorHashOf("TRANSFORM")) < 0) missing.push_back("TRANSFORM state");
    const engine::Transform* root = model.gameObject()->transform();
    if (!root->FindInDescendants("GunAnchor")) missing.push_back("GunAnchor");
    const engine::Transform* aim = root->FindInDescendants("AimLine");
    // One text covers two cases: no AimLine descendant, or one without a renderer on the same
    // object.
    if (!aim || !aim->gameObject()->GetComponent<engine::Renderer>()) missing.push_back("AimLine renderer");
    bool outlined = false;
    // One outline beside a renderer on the same object is enough; an outline whose renderer sits
    // on a parent or child does not count.
    for (const engine::Outline* o : model.gameObject()->GetComponentsInChildren<engine::Outline>(true))
        outlined = outlined || o->gameObject()->GetComponent<engine::Renderer>() != nullptr;
    if (!outlined) missing.push_back("outlined renderer");
    // The tests compare the whole list, so the order of the checks above is part of the result:
    // parameters in table order, then state, mount, aim line and outline.
    return missing;
}

class ArenaModelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The models' renderer kinds are linked in, so their documents can name them.
        (void)engine::TypeOf<engine::SkinnedMeshRenderer>(), (void)engine::TypeOf<engine::TrailRenderer>();
        (void)engine::TypeOf<engine::Outline>();
        m_Loader.Install();
    }
    engine::Application m_App;  // made first, gone last
    engine::ContentLoader m_Loader{BD_CONTENT_DIR};
};

TEST_F(ArenaModelsTest, EveryCharacterOfTheContentHasACompleteRobotModel) {
    const auto* table = engine::Resources::Load<Zestrun::CharInfoRes>("Arena/Tables/CharInfoRes");
    ASSERT_NE(table, nullptr);
    const struct {
        int32_t id;
        bool transforms;
    } cases[] = {{10001, false}, {10006, false}, {10007, false}, {10008, false}, {10009, false}, {10010, true}, {3, false}};
    // Equal sizes, together with seven distinct ids that must each be found, pin the table to
    // these characters: a new one fails here until it gets a row in the list.
    ASSERT_EQ(table->charInfoArray.size(), std::size(cases));
    for (const auto& c : cases) {
        const Zestrun::CharInfo* info = nullptr;
        for (const auto& row : table->charInfoArray)
            if (row.charInfoId == c.id) info = &row;
        ASSERT_NE(info, nullptr) << c.id;
        ASSERT_TRUE(info->m_TempModelObject) << c.id;
        EXPECT_EQ(MissingParts(*info->m_TempModelObject), std::vector<std::string>{}) << c.id;
        // Has to hold both ways: 10010 must have a second model, and the other six must have none.
        ASSERT_EQ(static_cast<bool>(info->m_TransformModelObject), c.transforms) << c.id;
        if (c.transforms) {
            // One model shared by both forms would pass the parts check, so the two references are
            // compared as well.
            EXPECT_NE(info->m_TransformModelObject.Get(), info->m_TempModelObject.Get()) << c.id;
            EXPECT_EQ(MissingParts(*info->m_TransformModelObject), std::vector<std::string>{}) << c.id;
        }
    }
}

// The check itself: a model lacking any one part is reported.
TEST_F(ArenaModelsTest, AModelLackingAPartIsReported) {
    auto* model = engine::Resources::Load<engine::Animator>("Arena/Models/Robot10006");
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(MissingParts(*model).empty());
    // Damage is done to a copy, so the loaded model stays whole and its controller can still
    // supply the parameters further down.
    engine::GameObject* copy = engine::Instantiate(model->gameObject());
    engine::Animator* animator = copy->GetComponent<engine::Animator>();
    // No frame runs between this and the check, so the removal has to be immediate.
    engine::Object::DestroyImmediate(copy->transform()->FindInDescendants("GunAnchor")->gameObject());
    EXPECT_EQ(MissingParts(*animator), std::vector<std::string>{"GunAnchor"});

    // A graph of the same parameters but the last, and no "TRANSFORM" state.
    engine::AnimatorController partial;
    // Dropping the last entry relies on speedY being the last parameter of the model's own graph;
    // if that graph is reordered, the name expected below changes with it.
    partial.m_Parameters = model->controller()->m_Parameters;
    partial.m_Parameters.pop_back();
    partial.m_States.resize(1);
    partial.m_States[0].name = "IDLE";
    // Settled once its parameters and states are filled in, and before the animator gets it.
    ASSERT_TRUE(partial.Settle());
    animator->SetController(&partial);
    // GunAnchor is listed again because the animator still belongs to the damaged copy; the other
    // two entries come from the new graph.
    EXPECT_EQ(MissingParts(*animator), (std::vector<std::string>{"parameter speedY", "TRANSFORM state", "GunAnchor"}));
}

}  // namespace
