/*
 * Checks the tree of objects and transforms: sibling order, searches by path, name and tag,
 * component queries, and what re-parenting does to placement, activation and scene. Table-driven
 * cases build a small fixed scene, or a fresh set of siblings, and compare names or paths as text,
 * so a wrong match or a wrong order shows in the failure message. The activation tests read
 * callbacks from the shared Calls() log, which they clear before the step they look at. Refused
 * operations are checked twice over, by the unchanged state and by the count of log entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/EngineTestSupport.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/scene/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

using namespace enginetest;
using engine::GameObject;
using engine::Transform;

namespace {

class HierarchyTest : public EngineTest {
protected:
    // Names of t's children in order.
    static std::string Children(const Transform* t) {
        // Names are joined without a separator, which stays readable because the children compared
        // here have one-letter names.
        std::string out;
        for (size_t i = 0; i < t->childCount(); ++i) out += t->GetChild(i)->gameObject()->GetName();
        return out;
    }
};

// One move within the children "abcd". The target index matters for "index" alone; the other two
// actions ignore it.
struct SiblingCase {
    const char* name;
    int moved;            // index of the child moved (of "abcd")
    const char* action;   // "first", "last" or "index"
    int index;            // target index for "index"
    const char* expected; // children afterwards
};

class SiblingOrder : public HierarchyTest, public ::testing::WithParamInterface<SiblingCase> {};

TEST_P(SiblingOrder, MovesTheChildAndReportsItsIndex) {
    const SiblingCase& tc = GetParam();
    GameObject* parent = GameObject::Create("P");
    std::vector<Transform*> kids;
    // kids keeps the creation order, so the case's number picks the same child whatever the
    // parent's list looks like later.
    for (const char* n : {"a", "b", "c", "d"}) kids.push_back(GameObject::Create(n, parent->transform())->transform());
    Transform* t = kids[static_cast<size_t>(tc.moved)];
    std::string action = tc.action;
    if (action == "first") t->SetAsFirstSibling();
    else if (action == "last") t->SetAsLastSibling();
    else t->SetSiblingIndex(tc.index);
    EXPECT_EQ(Children(parent->transform()), tc.expected);
    const std::string order = tc.expected;
    // With one-letter names, a letter's position in the expected text is the sibling index: in
    // "bcad" the child "a" stands at 2.
    EXPECT_EQ(t->GetSiblingIndex(), static_cast<int>(order.find(t->gameObject()->GetName())));
}

// The target index is the child's place after the move: "a" sent to 2 gives "bcad". Values outside
// the list are clamped, so 99 puts "b" last and -4 puts "c" first.
INSTANTIATE_TEST_SUITE_P(Cases, SiblingOrder,
                         ::testing::Values(SiblingCase{"LastToFirst", 3, "first", 0, "dabc"},
                                           SiblingCase{"FirstToLast", 0, "last", 0, "bcda"},
                                           SiblingCase{"Middle", 0, "index", 2, "bcad"},
                                           SiblingCase{"ClampedHigh", 1, "index", 99, "acdb"},
                                           SiblingCase{"ClampedLow", 2, "index", -4, "cabd"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HierarchyTest, RootsHaveSiblingOrderInTheirScene) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    // Roots have no parent transform to hold their order, so the scene's root list has to change:
    // a, b, c becomes c, a, b.
    c->transform()->SetAsFirstSibling();
    const auto roots = engine::SceneManager::GetActiveScene().GetRootGameObjects();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], c);
    EXPECT_EQ(roots[1], a);
    EXPECT_EQ(roots[2], b);
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 2);
}

TEST_F(HierarchyTest, TransformFindsByPathAndDepthFirstByName) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    GameObject* a2 = GameObject::Create("A2", root->transform());
    // A second "C" in another branch, so a search that took the wrong branch would return a real
    // object and not just null.
    GameObject* c2 = GameObject::Create("C", a2->transform());
    b->SetActive(false);  // inactive objects are found by transform searches
    EXPECT_EQ(root->transform()->Find("A/B/C"), c->transform());
    EXPECT_EQ(root->transform()->Find("A2/C"), c2->transform());
    // A path has to name the levels one by one; "A/C" leaves out B and so finds nothing.
    EXPECT_EQ(root->transform()->Find("A/C"), nullptr);
    EXPECT_EQ(root->transform()->Find("A/B/C/D"), nullptr);
    EXPECT_EQ(root->transform()->FindInDescendants("C"), c->transform()) << "depth first: A's subtree before A2";
    EXPECT_EQ(root->transform()->FindInDescendants("Missing"), nullptr);
}

// A search text and the path of the object it should find. Comparing paths tells the several
// objects named "Label" apart.
struct FindCase {
    const char* text;
    const char* expectedPath;  // "" = not found
};

class FindByText : public HierarchyTest, public ::testing::WithParamInterface<FindCase> {
protected:
    void SetUp() override {
        // Scene: /Canvas/TopBar/Label, /Canvas/Hidden(inactive)/Label,
        // /World/Label, /World/Gone (destroyed), /Persist/Label (persistent).
        GameObject* canvas = GameObject::Create("Canvas");
        GameObject* bar = GameObject::Create("TopBar", canvas->transform());
        GameObject::Create("Label", bar->transform())->SetTag("bar");
        GameObject* hidden = GameObject::Create("Hidden", canvas->transform());
        GameObject::Create("Label", hidden->transform());
        hidden->SetActive(false);
        GameObject* world = GameObject::Create("World");
        GameObject::Create("Label", world->transform())->SetTag("world");
        // No frame runs after this, so Gone is still among World's children and has to be passed
        // over because of its mark.
        engine::Object::Destroy(GameObject::Create("Gone", world->transform()));
        GameObject* persist = GameObject::Create("Persist");
        GameObject::Create("Label", persist->transform())->SetTag("persistent");
        // Persist is made last but moves to the persistent scene, which is searched first; that is
        // why a plain "Label" finds the one below it.
        GameObject::DontDestroyOnLoad(persist);
    }
};

TEST_P(FindByText, FindsTheFirstActiveMatchInSceneOrder) {
    const FindCase& tc = GetParam();
    GameObject* found = GameObject::Find(tc.text);
    // Nothing found becomes an empty text, which matches the "" of the table.
    EXPECT_EQ(found ? found->GetPath() : std::string(), tc.expectedPath);
}

// A leading slash ties the text to the roots: "/TopBar" finds nothing, while "TopBar" is found at
// whatever depth it stands. A path without the slash, such as "Canvas/TopBar", is accepted too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindByText,
    ::testing::Values(FindCase{"/Canvas/TopBar/Label", "/Canvas/TopBar/Label"},
                      FindCase{"Canvas/TopBar", "/Canvas/TopBar"},
                      FindCase{"/Canvas/Hidden/Label", ""},  // inactive
                      FindCase{"/Canvas/Hidden", ""},
                      FindCase{"/TopBar", ""},               // not a root
                      FindCase{"Label", "/Persist/Label"},   // persistent objects come first
                      FindCase{"TopBar", "/Canvas/TopBar"},
                      FindCase{"Hidden", ""},
                      FindCase{"Gone", ""},                  // destroyed (marked)
                      FindCase{"/World/Gone", ""},
                      FindCase{"Nobody", ""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

struct TagCase {
    const char* tag;
    const char* expected;  // paths of every match in order, joined by " "; "" = none
};

class FindByTag : public HierarchyTest, public ::testing::WithParamInterface<TagCase> {
protected:
    void SetUp() override {
        // Roots in creation order: /A, /B (inactive) with /B/C, /D (destroyed),
        // /E with /E/F and /E/H, then /P made persistent; /Z is moved to be
        // the first root of the scene.
        GameObject::Create("A")->SetTag("Enemy");
        GameObject* b = GameObject::Create("B");
        b->SetTag("Enemy");
        GameObject::Create("C", b->transform())->SetTag("Enemy");  // active itself, inactive in the tree
        b->SetActive(false);
        GameObject* d = GameObject::Create("D");
        d->SetTag("Gone");
        // Marked but not yet removed, since no frame is run: the search must skip it even though
        // it is still a root.
        engine::Object::Destroy(d);
        GameObject* e = GameObject::Create("E");
        e->SetTag("MainCamera");
        GameObject::Create("F", e->transform())->SetTag("Enemy");
        GameObject* h = GameObject::Create("H", e->transform());
        h->SetTag("Hidden");
        h->SetActive(false);
        GameObject* p = GameObject::Create("P");
        p->SetTag("Enemy");
        // Made persistent after the others were created, yet it comes first in the results.
        GameObject::DontDestroyOnLoad(p);
        GameObject* z = GameObject::Create("Z");
        z->SetTag("Enemy");
        // Z is created last and moved to the front, so "/Z" ahead of "/A" shows that results
        // follow the order of the roots and not the order of creation or tagging.
        z->transform()->SetAsFirstSibling();
    }
};

TEST_P(FindByTag, FindsActiveTaggedObjectsInSceneOrder) {
    const TagCase& tc = GetParam();
    std::string all;
    // A space goes in before a path once there is text already, so a single match has none and no
    // match leaves the text empty.
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tc.tag)) all += (all.empty() ? "" : " ") + go->GetPath();
    EXPECT_EQ(all, tc.expected);
    GameObject* first = GameObject::FindWithTag(tc.tag);
    const std::string expected = tc.expected;
    // The single search must return the first entry of the full list. For "/P /Z /A /E/F" that is
    // "/P"; without a space find gives npos and substr keeps the whole text, which also covers the
    // empty case.
    EXPECT_EQ(first ? first->GetPath() : std::string(), expected.substr(0, expected.find(' ')));
}

// B and C both carry "Enemy" and are missing from the first result: B is switched off, and C is
// inactive through B although its own flag is on.
INSTANTIATE_TEST_SUITE_P(Cases, FindByTag,
                         ::testing::Values(TagCase{"Enemy", "/P /Z /A /E/F"},  // persistent first, inactive skipped
                                           TagCase{"MainCamera", "/E"},
                                           TagCase{"Gone", ""},                // destroyed (marked)
                                           TagCase{"Hidden", ""},              // inactive
                                           TagCase{"enemy", ""},               // tags compare exactly
                                           TagCase{"Nobody", ""}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(HierarchyTest, TagFindsSeeAnObjectOnlyWhileItIsActive) {
    GameObject* cam = GameObject::Create("Cam");
    cam->SetTag("MainCamera");
    cam->SetActive(false);
    // The lookups alternate with changes of flag and tag, so an answer remembered from an earlier
    // lookup would show as a wrong result here or below.
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), nullptr);
    cam->SetActive(true);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), cam);
    cam->SetTag("Untagged");
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("MainCamera").empty());
}

// An interface that does not derive from Component, so a query for it has to go by the object's
// real class.
struct IShiny {
    virtual ~IShiny() = default;
};
class BaseThing : public engine::Component {};
class DerivedThing : public BaseThing, public IShiny {};
class OtherThing : public engine::Component {};

TEST_F(HierarchyTest, ComponentQueriesByExactBaseAndInterface) {
    GameObject* go = GameObject::Create("Q");
    auto* base = go->AddComponent<BaseThing>();
    auto* derived = go->AddComponent<DerivedThing>();
    EXPECT_EQ(go->GetComponent<BaseThing>(), base);
    // The exact form leaves out derived classes: asked for BaseThing it must return the plain one,
    // whereas GetComponents<BaseThing> lists both.
    EXPECT_EQ(go->GetComponentExact<DerivedThing>(), derived);
    EXPECT_EQ(go->GetComponentExact<BaseThing>(), base);
    // The result has to point at the IShiny part of the component, which is a different base from
    // its Component part.
    EXPECT_EQ(go->GetComponent<IShiny>(), static_cast<IShiny*>(derived));
    EXPECT_EQ(go->GetComponents<BaseThing>(), (std::vector<BaseThing*>{base, derived}));
    EXPECT_EQ(go->GetComponent<OtherThing>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    // Destroy only marks the component here, as no frame follows; the next query has to pass over
    // it and settle on the derived one.
    engine::Object::Destroy(base);
    EXPECT_EQ(go->GetComponent<BaseThing>(), derived) << "a destroyed component is skipped at once";
}

TEST_F(HierarchyTest, QueriesInChildrenAndParentsHonourInactiveObjects) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* off = GameObject::Create("Off", mid->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    auto* offThing = off->AddComponent<OtherThing>();
    auto* leafThing = leaf->AddComponent<OtherThing>();
    auto* rootThing = root->AddComponent<OtherThing>();
    auto* midBase = mid->AddComponent<BaseThing>();
    // Off stands before Leaf below Mid. When inactive objects count, Off's component is the first
    // hit; when they do not, Leaf's is.
    off->SetActive(false);

    EXPECT_EQ(mid->GetComponentInChildren<OtherThing>(), leafThing);
    EXPECT_EQ(mid->GetComponentInChildren<OtherThing>(true), offThing);
    EXPECT_EQ(root->GetComponentInChildren<OtherThing>(), rootThing) << "the object itself comes first";
    // The order is depth first with the object itself in front, so passing true puts Off's
    // component between the other two.
    EXPECT_EQ(root->GetComponentsInChildren<OtherThing>(), (std::vector<OtherThing*>{rootThing, leafThing}));
    EXPECT_EQ(root->GetComponentsInChildren<OtherThing>(true),
              (std::vector<OtherThing*>{rootThing, offThing, leafThing}));
    EXPECT_EQ(leaf->GetComponentInParent<BaseThing>(), midBase);
    // Off is skipped as inactive and Mid has no OtherThing, so the search goes on up to Root.
    EXPECT_EQ(off->GetComponentInParent<OtherThing>(), rootThing) << "the inactive object itself is skipped";
    EXPECT_EQ(off->GetComponentInParent<OtherThing>(true), offThing);
    // Results run from the object upwards, the nearest first.
    EXPECT_EQ(leaf->GetComponentsInParent<OtherThing>(), (std::vector<OtherThing*>{leafThing, rootThing}));
}

TEST_F(HierarchyTest, ComponentsByReflectedType) {
    engine::LogCapture log;
    GameObject* go = GameObject::Create("R");
    engine::Component* added = go->AddComponent(*engine::TypeOf<Callee>());
    ASSERT_NE(added, nullptr);
    EXPECT_NE(dynamic_cast<Callee*>(added), nullptr);
    EXPECT_EQ(CallsWith("OnCreated"), (std::vector<std::string>{"R:OnCreated"})) << "added like any component";
    // The second argument asks for the exact type. Without it a query for Component accepts
    // derived classes, and the Transform is the first component in the list.
    EXPECT_EQ(go->GetComponent(*engine::TypeOf<Callee>(), true), added);
    EXPECT_EQ(go->GetComponent(*engine::TypeOf<engine::Component>(), true), nullptr) << "exact: no plain Component";
    EXPECT_EQ(go->GetComponent(*engine::TypeOf<engine::Component>()), go->transform()) << "by base: the first";
    // An object already has its one Transform, and GameObject is not a component type. Both
    // requests return null and log an error, and the count stays at the Transform and the Callee.
    EXPECT_EQ(go->AddComponent(*engine::TypeOf<engine::Transform>()), nullptr);
    EXPECT_EQ(go->AddComponent(*engine::TypeOf<GameObject>()), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(go->ComponentCount(), 2u);
}

TEST_F(HierarchyTest, AnObjectAndItsComponentsShareOneName) {
    GameObject* go = GameObject::Create("Before");
    auto* thing = go->AddComponent<OtherThing>();
    EXPECT_EQ(thing->GetName(), "Before");
    // Called through the base class, so the rename has to reach the shared name by that route too.
    static_cast<engine::Object*>(go)->SetName("Renamed");
    EXPECT_EQ(thing->GetName(), "Renamed");
    EXPECT_EQ(go->transform()->GetName(), "Renamed");
    // Renaming a component renames its object, and the search by name has to follow.
    thing->SetName("FromComponent");
    EXPECT_EQ(go->GetName(), "FromComponent");
    EXPECT_EQ(GameObject::Find("FromComponent"), go);
}

TEST_F(HierarchyTest, LayersAreLimitedToThirtyTwo) {
    engine::LogCapture log;
    GameObject* go = GameObject::Create("L");
    go->SetLayer(31);
    EXPECT_EQ(go->layer(), 31);
    // Valid layers run from 0 to 31. Both 32 and -1 are refused with an error, and the layer set
    // before is kept.
    go->SetLayer(32);
    go->SetLayer(-1);
    EXPECT_EQ(go->layer(), 31);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "layer"), 2);
}

TEST_F(HierarchyTest, ReparentingRefusesCyclesAndKeepsWorldPlacement) {
    engine::LogCapture log;
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    // B is already below A, so this move would close a loop. It is refused, and A stays a root.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "descendant"), 1);

    GameObject* p = GameObject::Create("P");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("C");
    c->transform()->SetPosition({10, 0, 4});
    // Without a second argument the move keeps the world placement, so the local values are worked
    // out anew from the parent's position, turn and scale.
    c->transform()->SetParent(p->transform());
    EXPECT_EQ(c->transform()->position(), (engine::Vector3{10, 0, 4}));
    EXPECT_EQ(c->transform()->lossyScale(), (engine::Vector3{1, 1, 1}));
    // Left-handed, Y up: a quarter turn about Y takes +z to +x, so the
    // child's world offset +z is local -x (halved by the scale).
    EXPECT_EQ(c->transform()->localPosition(), (engine::Vector3{-2, 0, 0}));
    // The child's world offset from its parent is (0, 0, 4). Moving the parent from (10, 0, 0) to
    // the origin carries the child to (0, 0, 4).
    p->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(c->transform()->position(), (engine::Vector3{0, 0, 4})) << "the child moves with its parent";

    GameObject* d = GameObject::Create("D");
    d->transform()->SetLocalPosition({1, 0, 0});
    // Passing false keeps the local values instead, so the object jumps in the world: local (1, 0,
    // 0) is doubled to (2, 0, 0), and the quarter turn takes +x to -z, giving (0, 0, -2).
    d->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(d->transform()->localPosition(), (engine::Vector3{1, 0, 0}));
    EXPECT_EQ(d->transform()->position(), (engine::Vector3{0, 0, -2}));
    // The two conversions must undo each other under the parent's turn and scale, not just for an
    // object at the roots.
    EXPECT_EQ(d->transform()->InverseTransformPoint(d->transform()->TransformPoint({3, 4, 5})),
              (engine::Vector3{3, 4, 5}));
}

TEST_F(HierarchyTest, ReparentingUnderAnInactiveParentDeactivatesTheSubtree) {
    RecordOnly() = {"OnEnabled", "OnDisabled"};
    GameObject* off = GameObject::Create("OffParent");
    off->SetActive(false);
    Recorder* r = MakeRecorded("Child");
    Calls().clear();
    r->transform()->SetParent(off->transform());
    EXPECT_FALSE(r->gameObject()->activeInHierarchy());
    // The child's own flag stayed on throughout, so leaving the inactive parent is enough to
    // enable it again.
    r->transform()->SetParent(nullptr);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Child:OnDisabled", "Child:OnEnabled"}));
    // Back at the roots, the object belongs to the active scene again.
    EXPECT_EQ(r->gameObject()->scene(), engine::SceneManager::GetActiveScene());
}

// Moves and switches where the moved object's own flag stays: its subtree
// stays too, whatever the objects below hold themselves, and hears nothing.
TEST_F(HierarchyTest, ActivationBelowAMovedObjectFollowsItsAncestorsOnly) {
    RecordOnly() = {"OnEnabled", "OnDisabled"};
    GameObject* offA = GameObject::Create("OffA");
    GameObject* offB = GameObject::Create("OffB");
    GameObject* on = GameObject::Create("On");
    offA->SetActive(false);
    offB->SetActive(false);
    Recorder* top = MakeRecorded("Top");
    Recorder* kid = MakeRecorded("Kid", top->transform());
    Recorder* shut = MakeRecorded("Shut", top->transform());
    Recorder* below = MakeRecorded("Below", shut->transform());
    // Shut is off by its own flag, while Below keeps its flag on and is inactive through Shut
    // alone.
    shut->gameObject()->SetActive(false);
    // Works out the expected state from scratch: an object is active in the tree when its own flag
    // and those of its ancestors are on. Comparing this with activeInHierarchy() catches a stored
    // state that was not updated.
    auto agrees = [](GameObject* go) {
        bool want = true;
        for (Transform* t = go->transform(); t; t = t->parent()) want = want && t->gameObject()->activeSelf();
        return go->activeInHierarchy() == want;
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> calls;
    };
    GameObject* topGo = top->gameObject();
    // The steps build on one another and must keep their order. Shut and Below are silent at first
    // because they are already inactive; they appear in the last step because the step before it
    // switched Shut on again.
    const Step steps[] = {
        {"under an inactive parent", [&] { topGo->transform()->SetParent(offA->transform()); },
         {"Top:OnDisabled", "Kid:OnDisabled"}},
        {"from one inactive parent to another", [&] { topGo->transform()->SetParent(offB->transform()); }, {}},
        {"switched off and on below an inactive parent",
         [&] {
             // Below an inactive parent the object's own flag makes no difference to its state in
             // the tree, so neither switch may raise a callback.
             topGo->SetActive(false);
             topGo->SetActive(true);
         },
         {}},
        {"switched off, then moved to an active parent", [&] {
             topGo->SetActive(false);
             // The new parent is active but the object's own flag is off, so it stays inactive and
             // its enabling waits for the next step.
             topGo->transform()->SetParent(on->transform());
         },
         {}},
        {"switched on there", [&] { topGo->SetActive(true); }, {"Top:OnEnabled", "Kid:OnEnabled"}},
        {"the switched-off child on again", [&] { shut->gameObject()->SetActive(true); },
         {"Shut:OnEnabled", "Below:OnEnabled"}},
        {"moved back below the inactive parent", [&] { topGo->transform()->SetParent(offA->transform()); },
         {"Top:OnDisabled", "Kid:OnDisabled", "Shut:OnDisabled", "Below:OnDisabled"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        Calls().clear();
        step.act();
        EXPECT_EQ(Calls(), step.calls);
        // The flags are checked besides the callbacks, since a step that rightly raises nothing
        // could still leave a wrong state behind.
        for (Recorder* r : {top, kid, shut, below}) EXPECT_TRUE(agrees(r->gameObject())) << r->Label();
    }
}

TEST_F(HierarchyTest, AChildOfAPersistentObjectIsPersistentToo) {
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject::DontDestroyOnLoad(keeper);
    GameObject* child = GameObject::Create("Child");
    // Child was made in the active scene; taking a persistent parent moves it into the persistent
    // scene with no DontDestroyOnLoad call of its own.
    child->transform()->SetParent(keeper->transform());
    EXPECT_EQ(child->scene(), engine::SceneManager::GetPersistentScene());
    engine::LogCapture log;
    // Inner has a parent, and persistence is granted to roots. The call logs a warning and Inner
    // stays in the active scene.
    GameObject::DontDestroyOnLoad(GameObject::Create("Inner", GameObject::Create("Outer")->transform()));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "root"), 1);
    EXPECT_EQ(GameObject::Find("Inner")->scene(), engine::SceneManager::GetActiveScene());
}

}  // namespace
