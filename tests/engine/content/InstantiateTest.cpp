/*
 * Exercises engine::Instantiate by building originals from JSON text, either as templates through
 * Resources::Load or as live objects through LoadScene, then copying them and comparing copy with
 * original. Test components append to the shared Journal from their callbacks, so a test that
 * compares the journal clears it first if earlier steps may have written to it. QuitOnCreated,
 * Spawner and Stepper are helpers that act from inside engine callbacks, where the timing of a
 * copy matters. Content has to be written or loaded before it is looked up, and originals are
 * changed or destroyed before the copy is made, so that the copy shows what was carried over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/time/Time.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/object/Transform.h"

namespace content_test {

// Quits from its OnCreated once armed, then reads its object as engine code
// up the stack does.
class QuitOnCreated : public engine::Component {
    BD_REFLECT_OBJECT(QuitOnCreated)
    static bool& Armed() {
        // A function-local static gives one flag for the whole program, so the test can arm it
        // without holding a pointer to a component that does not exist yet.
        static bool armed = false;
        return armed;
    }
    void OnCreated() override {
        // Unarmed instances do nothing, which lets the scene create the originals without ending
        // the application.
        if (!Armed()) return;
        // Disarmed before Quit, so a second QuitOnCreated in the same tree, such as the one on
        // Child, could neither quit again nor add a second journal entry.
        Armed() = false;
        engine::Application::Quit();
        // Reads the object after Quit on purpose: the name can be fetched here only if quitting
        // has not already freed the tree that is still being created.
        Journal().push_back("quit in " + gameObject()->GetName());
    }
};

// Declares the base type and no fields, so content can name this component but has nothing to set
// on it.
void QuitOnCreated::Reflect(engine::TypeBuilder<QuitOnCreated>& type) { type.Base<engine::Component>(); }
BD_REGISTER_TYPE(content_test::QuitOnCreated)

namespace {

// A template whose references point inside itself, into a shared record, and
// through a bound listener.
const char* const kSquad = R"({"objects": [{"name": "Squad", "position": [1, 0, 0], "components": [
    {"type": "Probe", "fields": {"m_I32": 8, "m_Other": {"ref": "Squad/Lead"}, "m_Object": {"ref": "Squad"},
      "m_Loot": {"$type": "RareLoot", "id": "gem", "owner": {"ref": "Squad/Lead"}},
      "m_Slots": [{"who": {"ref": "Squad/Lead"}}],
      "m_OnFire": [{"target": "Squad/Lead", "component": "Probe", "method": "Hit"}]}}],
    "children": [{"name": "Lead", "components": [{"type": "Probe"}, {"type": "Badge", "enabled": false}]}]}]})";

// In the loaded template the path "Squad/Lead" resolves to the template's own Lead. After copying,
// the same fields must point at the copy's Lead, whether the reference is a plain field, sits in a
// record in a list, sits in a shared record or is a listener's target.
TEST_F(ContentFixture, CopiesRetargetInnerReferences) {
    Write("resources/Squad.json", kSquad);
    engine::GameObject* squad = engine::Resources::Load("Squad");
    ASSERT_NE(squad, nullptr);
    auto* original = squad->GetComponent<Probe>();
    // Set on the original after loading, so 99 in the copy would mean that the whole object was
    // duplicated instead of its reflected fields.
    original->m_Untouched = 99;  // not serialized: the copy gets the default
    engine::GameObject* copy = engine::Instantiate(squad);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), std::string("Squad") + engine::kCopySuffix);
    // Repeats the name as a literal to pin the value of kCopySuffix; the check above would still
    // pass if the constant changed.
    EXPECT_EQ(copy->GetName(), "Squad (Clone)");
    engine::Transform* lead = copy->transform()->Find("Lead");
    ASSERT_NE(lead, nullptr);  // descendants keep their names
    auto* p = copy->GetComponent<Probe>();
    auto* leadProbe = lead->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(p->m_I32, 8);
    EXPECT_EQ(p->m_Untouched, 11);
    EXPECT_EQ(p->m_Other.Get(), leadProbe);
    EXPECT_EQ(p->m_Object.Get(), copy);
    ASSERT_NE(p->m_Loot, nullptr);
    EXPECT_NE(p->m_Loot.get(), original->m_Loot.get());  // records are copied, not shared
    // The field is declared as a pointer to Loot, so the cast checks that the copy kept the
    // derived type named by "$type" and was not reduced to the base record.
    ASSERT_NE(dynamic_cast<RareLoot*>(p->m_Loot.get()), nullptr);
    EXPECT_EQ(p->m_Loot->id, "gem");
    EXPECT_EQ(p->m_Loot->owner.Get(), leadProbe);
    EXPECT_EQ(p->m_Slots.at(0).who.Get(), leadProbe);
    EXPECT_FALSE(lead->gameObject()->GetComponent<Badge>()->enabled());
    EXPECT_EQ(copy->transform()->localPosition(), engine::Vector3(1, 0, 0));
    // The bound listener calls the copy's lead, never the template's.
    Journal().clear();
    // Hit adds its argument to m_Hits, which starts at 0, so one call on the right object gives 5.
    // A listener still bound to the template would leave 0 here and put 5 on the template's Lead
    // instead.
    p->m_OnFire.Invoke(5);
    EXPECT_EQ(leadProbe->m_Hits, 5);
    EXPECT_EQ(squad->transform()->Find("Lead")->gameObject()->GetComponent<Probe>()->m_Hits, 0);
    // The template itself is unchanged.
    EXPECT_EQ(original->m_Other->gameObject()->transform()->parent()->gameObject(), squad);
}

// Covers three states of an optional list: authored null, authored empty and not authored. A copy
// that treated null and empty alike would pass a test of sizes, so has_value is checked apart from
// empty.
TEST_F(ContentFixture, CopiesKeepNullListsApartFromEmptyOnes) {
    Write("resources/Lists.json", R"({"objects": [{"name": "Lists", "components": [
        {"type": "Probe", "fields": {"m_Maybe": null, "m_MaybeSlots": [{"n": 2, "who": {"ref": "Lists/Lead"}}]}}],
        "children": [{"name": "Lead", "components": [{"type": "Probe", "fields": {"m_Maybe": []}}]}]}]})");
    engine::GameObject* lists = engine::Resources::Load("Lists");
    ASSERT_NE(lists, nullptr);
    engine::GameObject* copy = engine::Instantiate(lists);
    ASSERT_NE(copy, nullptr);
    auto* p = copy->GetComponent<Probe>();
    auto* lead = copy->transform()->Find("Lead")->gameObject()->GetComponent<Probe>();
    // m_Maybe defaults to a list holding 1, so an empty optional shows that the authored null
    // replaced the default, and that the copy did not fall back to it.
    EXPECT_FALSE(p->m_Maybe.has_value());
    ASSERT_TRUE(lead->m_Maybe.has_value());
    EXPECT_TRUE(lead->m_Maybe->empty());
    ASSERT_TRUE(p->m_MaybeSlots.has_value());
    ASSERT_EQ(p->m_MaybeSlots->size(), 1u);
    EXPECT_EQ(p->m_MaybeSlots->at(0).n, 2);
    EXPECT_EQ(p->m_MaybeSlots->at(0).who.Get(), lead);  // retargeted into the copy
    // Lead's text does not mention m_MaybeSlots, so the field keeps its null default through both
    // the load and the copy.
    EXPECT_FALSE(lead->m_MaybeSlots.has_value());
}

// Runs one set of checks on the loaded object and on its copy, so a failure on the first points to
// reading the JSON and a failure on the second alone points to copying. The trace carries the
// object's name to tell the two apart.
TEST_F(ContentFixture, EngineValueTypesLoadAndCopy) {
    Write("resources/Shapes.json", R"({"objects": [{"name": "Shapes", "components": [{"type": "Shapes", "fields": {
        "m_Matrix": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16],
        "m_Box": {"center": [1, 2, 3], "extents": [0.5, 1, 1.5]},
        "m_Area": [10, 20, 30, 40],
        "m_Curve": {"keys": [{"time": 2, "value": 5}, {"time": 0, "value": 1, "outTangent": 0.5},
                             {"time": 2, "value": 9}], "preWrapMode": "Loop", "postWrapMode": "PingPong"},
        "m_Key": [1, 2, 3, 4],
        "m_Wrap": "ClampForever",
        "m_Mask": {"value": 6}}}]}]})");
    engine::GameObject* original = engine::Resources::Load("Shapes");
    ASSERT_NE(original, nullptr);
    engine::GameObject* copy = engine::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    for (engine::GameObject* go : {original, copy}) {
        SCOPED_TRACE(go->GetName());
        const Shapes* s = go->GetComponent<Shapes>();
        ASSERT_NE(s, nullptr);
        // The matrix is filled column by column, as it declares its elements.
        EXPECT_EQ(s->m_Matrix.m00, 1.0f);
        // The element at row r and column c comes from list index c * 4 + r: m10 is index 1, value
        // 2; m01 is index 4, value 5; m23 is index 14, value 15. Reading by rows would swap m10
        // and m01.
        EXPECT_EQ(s->m_Matrix.m10, 2.0f);
        EXPECT_EQ(s->m_Matrix.m01, 5.0f);
        EXPECT_EQ(s->m_Matrix.m23, 15.0f);
        EXPECT_EQ(s->m_Matrix.m33, 16.0f);
        EXPECT_TRUE(s->m_Box.center.Equals(engine::Vector3(1, 2, 3)));
        EXPECT_TRUE(s->m_Box.extents.Equals(engine::Vector3(0.5f, 1, 1.5f)));
        EXPECT_EQ(s->m_Area, engine::Rect(10, 20, 30, 40));
        // Keys come back in time order, the first of two at one time kept.
        EXPECT_EQ(s->m_Curve.keys(),
                  (std::vector<engine::Keyframe>{engine::Keyframe(0, 1, 0, 0.5f), engine::Keyframe(2, 5)}));
        EXPECT_EQ(s->m_Curve.preWrapMode, engine::WrapMode::Loop);
        EXPECT_EQ(s->m_Curve.postWrapMode, engine::WrapMode::PingPong);
        // The keys were authored with time 2 first, so a result of 1 at time 0 also depends on the
        // sorted order: it is the value of the key that was second in the text.
        EXPECT_EQ(s->m_Curve.Evaluate(0), 1.0f);
        EXPECT_EQ(s->m_Key, engine::Keyframe(1, 2, 3, 4));
        EXPECT_EQ(s->m_Wrap, engine::WrapMode::ClampForever);
        EXPECT_EQ(s->m_Mask.value, 6);
    }
}

// Outer turns, scales and shifts Inner, so its local and world values differ: its local height of
// 0.5 becomes 0.5 * 2 = 1 in the world, and its turn about y becomes 90 + 45 = 135 degrees. That
// makes it visible which set of values each form of Instantiate uses.
TEST_F(ContentFixture, RootCopiesStandWhereTheOriginalStandsInTheWorld) {
    LoadScene("Nest", R"({"objects": [
        {"name": "Outer", "position": [10, 0, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2], "children": [
            {"name": "Inner", "position": [1, 0.5, 0], "rotation": [0, 45, 0], "scale": [3, 3, 3],
             "components": [{"type": "Probe"}]}]},
        {"name": "Holder", "position": [0, 5, 0], "rotation": [30, 0, 0]}
    ]})");
    engine::Transform* inner = engine::GameObject::Find("Outer/Inner")->transform();
    engine::Transform* holder = engine::GameObject::Find("Holder")->transform();
    // The fixture only shows the fault when world and local values differ.
    ASSERT_FALSE(inner->position() == inner->localPosition());
    ASSERT_FALSE(inner->rotation() == inner->localRotation());

    // Without a parent, by object and by component: world position and
    // rotation, local scale.
    engine::GameObject* byObject = engine::Instantiate(inner->gameObject());
    // Passing a component copies the object it sits on and returns the matching component of the
    // copy, so this form must place the copy exactly as the object form does.
    Probe* byComponent = engine::Instantiate(inner->gameObject()->GetComponent<Probe>());
    ASSERT_NE(byObject, nullptr);
    ASSERT_NE(byComponent, nullptr);
    for (engine::Transform* t : {byObject->transform(), byComponent->transform()}) {
        EXPECT_EQ(t->parent(), nullptr);
        EXPECT_TRUE(t->position() == inner->position()) << t->position().ToString();
        EXPECT_TRUE(t->rotation() == inner->rotation());
        // The scale is not converted to world terms. Inner's scale in the world is 2 * 3 = 6, yet
        // a copy without a parent gets 3 and so stands smaller than the original.
        EXPECT_TRUE(t->localScale() == engine::Vector3(3, 3, 3));
    }

    // Under a parent: the local values, now relative to the new parent.
    engine::GameObject* under = engine::Instantiate(inner->gameObject(), holder);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->transform()->parent(), holder);
    EXPECT_TRUE(under->transform()->localPosition() == inner->localPosition());
    EXPECT_TRUE(under->transform()->localRotation() == inner->localRotation());
    EXPECT_TRUE(under->transform()->localScale() == inner->localScale());
    // Holder stands elsewhere and is tilted, so equal local values must give a different world
    // position. If this were equal, the checks above could not tell local placement from world
    // placement.
    EXPECT_FALSE(under->transform()->position() == inner->position());

    // A position and rotation given win; the scale stays the local one.
    const engine::Vector3 at(-4, 2, 7);
    const engine::Quaternion turn = engine::Quaternion::Euler(0, 0, 60);
    // The position and rotation are world values; with no parent they are also the copy's local
    // ones, so the placement under a parent is checked in PlacementParentAndActivity.
    engine::GameObject* placed = engine::Instantiate(inner->gameObject(), at, turn);
    ASSERT_NE(placed, nullptr);
    EXPECT_TRUE(placed->transform()->position() == at);
    EXPECT_TRUE(placed->transform()->rotation() == turn);
    EXPECT_TRUE(placed->transform()->localScale() == engine::Vector3(3, 3, 3));
}

TEST_F(ContentFixture, CopiesAreBuiltBeforeTheyAreCreated) {
    Write("resources/Squad.json", kSquad);
    engine::GameObject* squad = engine::Resources::Load("Squad");
    // Cleared after the load, so that the journal holds entries from the copy alone.
    Journal().clear();
    engine::Instantiate(squad);
    // The first entry already shows other=Lead and i32=8, although Lead's own callbacks come
    // later: the tree, its fields and its references must be complete before the first OnCreated
    // runs. Lead's Badge is disabled, so it is created but adds no "enabled" entry.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"created Squad (Clone).Probe other=Lead i32=8",
                                                   "created Lead.Probe other=none i32=0", "created Lead.Badge"}));
}

// Keeper lies outside the copied tree, so there is no counterpart to retarget to, and both the
// field and the bound listener must go on naming Keeper itself.
TEST_F(ContentFixture, ReferencesOutsideTheCopyAreKept) {
    LoadScene("Outside", R"({"objects": [
        {"name": "Keeper", "components": [{"type": "Probe"}]},
        {"name": "Unit", "components": [{"type": "Probe", "fields": {"m_Other": {"ref": "Keeper"},
            "m_OnFire": [{"target": "Keeper", "component": "Probe", "method": "Ping"}]}}]}]})");
    engine::GameObject* unit = engine::GameObject::Find("Unit");
    auto* keeper = engine::GameObject::Find("Keeper")->GetComponent<Probe>();
    // A listener added in code is not part of the reflected data. It is added before the copy is
    // made, so that the copy has the chance to pick it up wrongly.
    unit->GetComponent<Probe>()->m_OnFire.AddListener([](int) { Journal().push_back("run-time"); });
    engine::GameObject* copy = engine::Instantiate(unit);
    auto* p = copy->GetComponent<Probe>();
    EXPECT_EQ(p->m_Other.Get(), keeper);
    EXPECT_EQ(p->m_OnFire.BoundListeners().at(0).target.Get(), keeper);
    EXPECT_EQ(p->m_OnFire.RuntimeListenerCount(), 0u);  // run-time listeners stay with the original
    Journal().clear();
    p->m_OnFire.Invoke(1);
    // One entry covers both rules: the bound listener reached Keeper through the copy, and
    // "run-time" is absent because that listener was left behind.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Keeper.Ping"}));
}

TEST_F(ContentFixture, PlacementParentAndActivity) {
    LoadScene("Place", R"({"objects": [
        {"name": "Holder", "position": [10, 0, 0], "children": [{"name": "First"}]},
        {"name": "Sleeper", "active": false, "components": [{"type": "Badge"}]}]})");
    engine::GameObject* holder = engine::GameObject::Find("Holder");
    // Sleeper is inactive, so it is taken by its place among the scene's roots instead of by name:
    // index 1 is the second object in the text.
    engine::GameObject* sleeper = engine::SceneManager::GetActiveScene().GetRootGameObjects().at(1);
    ASSERT_NE(sleeper, nullptr);
    engine::GameObject* placed = engine::Instantiate(sleeper, engine::Vector3(1, 2, 3),
                                                     engine::Quaternion::Euler(0, 90, 0), holder->transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform()->parent(), holder->transform());
    EXPECT_EQ(placed->transform()->GetSiblingIndex(), 1);  // the last child
    // The position is given in world terms even with a parent. Holder stands at x = 10, so the
    // copy's local x has to be 1 - 10 = -9; a position taken as local would end up at x = 11.
    EXPECT_EQ(placed->transform()->position(), engine::Vector3(1, 2, 3));
    EXPECT_NEAR(placed->transform()->rotation().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FALSE(placed->activeSelf());
    EXPECT_TRUE(Journal().empty());  // an inactive copy waits for activation
    // Activation delivers the held-back callbacks, creation before enabling. The original stays
    // inactive, so its name does not appear in the journal.
    placed->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"created Sleeper (Clone).Badge", "enabled Sleeper (Clone).Badge"}));
}

TEST_F(ContentFixture, DestroyedPartsAreNotCopied) {
    LoadScene("Parts", R"({"objects": [{"name": "Unit", "components": [{"type": "Probe"}, {"type": "Badge"}],
        "children": [{"name": "Arm"}, {"name": "Leg"}]}]})");
    engine::GameObject* unit = engine::GameObject::Find("Unit");
    // Destroy marks its target and leaves the freeing to the end of the frame. No frame is stepped
    // before the copy, so Badge and Arm may still be attached to Unit and the copy has to pass
    // over them.
    engine::Object::Destroy(unit->GetComponent<Badge>());
    engine::Object::Destroy(unit->transform()->Find("Arm")->gameObject());
    engine::GameObject* copy = engine::Instantiate(unit);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Badge>(), nullptr);
    // Asserted before GetChild(0), which needs a child to exist; the one left is Leg, since Arm
    // was pending destruction.
    ASSERT_EQ(copy->transform()->childCount(), 1u);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->GetName(), "Leg");
}

TEST_F(ContentFixture, CopyingAComponentGivesTheCopysComponent) {
    Write("resources/Squad.json", kSquad);
    auto* lead = engine::Resources::Load("Squad")->transform()->Find("Lead")->gameObject()->GetComponent<Badge>();
    // Lead is a child in the template, but copying its component copies Lead alone, as an object
    // of its own, and not the Squad above it.
    Badge* copy = engine::Instantiate(lead);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, lead);
    EXPECT_EQ(copy->gameObject()->GetName(), "Lead (Clone)");  // the component's own object is copied
    engine::LogCapture log;
    // The cast gives the null a type, since a bare nullptr does not say whether an object or a
    // component is meant. A null original yields null and one logged error instead of a crash.
    EXPECT_EQ(engine::Instantiate(static_cast<engine::GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Instantiate"), 1);
}

TEST_F(ContentFixture, ACopyIsNeverPersistent) {
    Write("resources/Squad.json", kSquad);
    LoadScene("First", R"({"objects": [{"name": "Keeper", "components": [{"type": "Badge"}]}]})");
    engine::GameObject* keeper = engine::GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    // Moves Keeper into the persistent scene, where templates are kept too. Both cases therefore
    // start from a persistent original, and the copy must land in the active scene instead of
    // following it.
    engine::GameObject::DontDestroyOnLoad(keeper);
    struct Case {
        const char* name;
        engine::GameObject* original;  // kept among the persistent objects
    };
    const Case cases[] = {{"PersistentObject", keeper}, {"Template", engine::Resources::Load("Squad")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.original, nullptr);
        ASSERT_EQ(c.original->scene(), engine::SceneManager::GetPersistentScene());
        // Held by a Ref and not by a raw pointer, because the copy is destroyed by the scene load
        // below: the Ref then tests false, while a raw pointer would dangle.
        engine::Ref<engine::GameObject> copy = engine::Instantiate(c.original);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->scene(), engine::SceneManager::GetActiveScene());
        // Replaces the active scene. The original outlives this, which the second pass of the loop
        // also needs.
        LoadScene("Next", R"({"objects": []})");
        EXPECT_FALSE(copy) << "a single scene load destroys the copy";
        EXPECT_TRUE(c.original->IsAlive());
    }
}

// The physics step being run (1 for the first), from the fixed clock, which
// moves at the start of each step, before its pending starts.
int PhysicsStep() { return static_cast<int>(std::lround(engine::Time::fixedTime() / engine::Time::fixedDeltaTime())); }

// In the first physics step, copies `original`.
class Spawner : public engine::Component {
public:
    // A Ref, so the spawner holds its original without owning it. The test sets it after
    // AddComponent, before the first physics step reads it.
    engine::Ref<engine::GameObject> original;  // what to copy
    bool copied = false;                       // the copy was made
    void OnPhysicsStep() override {
        // Limits copying to step 1, so the frame's second step adds no further walker and the
        // journal describes a single Stepper.
        if (copied || PhysicsStep() != 1) return;
        copied = true;
        engine::Instantiate(original.Get());
    }
};

}  // namespace

// Records, in the journal, the physics step of its creation, its start and its own steps.
class Stepper : public engine::Component {
    BD_REFLECT_OBJECT(Stepper)
    void OnCreated() override { Journal().push_back("created in step " + std::to_string(PhysicsStep())); }
    void OnStarted() override { Journal().push_back("started in step " + std::to_string(PhysicsStep())); }
    // Writing the step number into the text lets one comparison check both the order of the
    // callbacks and the step each ran in.
    void OnPhysicsStep() override { Journal().push_back("stepped in step " + std::to_string(PhysicsStep())); }
};

BD_REGISTER_TYPE(content_test::Stepper)

void Stepper::Reflect(engine::TypeBuilder<Stepper>& type) { type.Base<engine::Component>(); }

namespace {

TEST_F(ContentFixture, ACopyMadeInAPhysicsStepStartsInALaterStep) {
    Write("resources/Walker.json", R"({"objects": [{"name": "Walker", "components": [{"type": "Stepper"}]}]})");
    engine::GameObject* walker = engine::Resources::Load("Walker");
    ASSERT_NE(walker, nullptr);
    // Spawner is not reflected, so it cannot be authored in content and is added in code instead.
    engine::GameObject::Create("Spawner")->AddComponent<Spawner>()->original = walker;
    engine::Application::StepFrame(0.04);  // two physics steps
    ASSERT_EQ(PhysicsStep(), 2);
    // Step 1 has already run its pending starts when Spawner copies the walker, so the new Stepper
    // waits for step 2, where it starts and then takes its first step. A "stepped in step 1" entry
    // would mean a component was stepped before it was started.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"created in step 1", "started in step 2", "stepped in step 2"}));
}


TEST_F(ContentFixture, ACopyPlacedInsideItsOriginalCopiesTheOriginalOnce) {
    LoadScene("Nest", R"({"objects": [{"name": "Tree", "components": [{"type": "Badge"}],
        "children": [{"name": "Branch", "children": [{"name": "Leaf"}]}]}]})");
    engine::GameObject* tree = engine::GameObject::Find("Tree");
    engine::Transform* leaf = tree->transform()->Find("Branch/Leaf");
    struct Case {
        engine::Transform* parent;  // where the copy goes, inside the original
        const char* path;           // where the copy is found from the original
    };
    // In the first case the copy becomes a direct child of the tree being copied, in the second it
    // hangs below the deepest object. Copying children while the new object is already attached
    // could make the copy include itself.
    for (const Case& c : {Case{tree->transform(), "Tree (Clone)"}, Case{leaf, "Branch/Leaf/Tree (Clone)"}}) {
        SCOPED_TRACE(c.path);
        Journal().clear();
        engine::GameObject* copy = engine::Instantiate(tree, c.parent);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(tree->transform()->Find(c.path), copy->transform());
        // The copy holds the original as it was before the call: nothing of itself.
        EXPECT_EQ(Journal(), (std::vector<std::string>{"created Tree (Clone).Badge", "enabled Tree (Clone).Badge"}));
        ASSERT_NE(copy->transform()->Find("Branch/Leaf"), nullptr);
        EXPECT_EQ(copy->transform()->childCount(), 1u);
        // Matters in the second case, where the copy is attached to the original's Leaf: the Leaf
        // inside the copy must not hold another Tree.
        EXPECT_EQ(copy->transform()->Find("Branch/Leaf")->childCount(), 0u);
        // Removed at once, since the next pass copies Tree again: a leftover copy would be a
        // second child beside Branch and would add its own Badge entries to the journal.
        engine::Object::DestroyImmediate(copy);
    }
}

TEST_F(ContentFixture, QuittingInsideInstantiateFreesTheObjectsOnlyWhenItReturns) {
    LoadScene("Quit", R"({"objects": [{"name": "Quitter", "components": [{"type": "QuitOnCreated"}],
        "children": [{"name": "Child", "components": [{"type": "QuitOnCreated"}]}]}]})");
    engine::GameObject* original = engine::SceneManager::GetActiveScene().GetRootGameObjects().at(0);
    // Armed after the scene has loaded, so the originals' OnCreated passes without quitting and
    // the first OnCreated inside Instantiate is the one that quits.
    QuitOnCreated::Armed() = true;
    engine::GameObject* copy = engine::Instantiate(original, engine::Vector3(0, 0, 0), engine::Quaternion::identity);
    // The pointer is compared with null and not followed, because quitting frees the objects once
    // Instantiate has returned.
    EXPECT_NE(copy, nullptr);
    EXPECT_TRUE(engine::Application::hasQuit());
    // The single entry shows that the name was still readable after Quit, and that Child's
    // component did not quit a second time.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"quit in Quitter (Clone)"}));
}
}  // namespace
}  // namespace content_test
