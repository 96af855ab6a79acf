// Objects whose transform is a Transform subclass: made by type, chosen in
// content by a registered key, and kept as that kind by copies.

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"

namespace content_test {

// A small specialised transform, as the UI's RectTransform is one.
class Panel : public engine::Transform {
    // The class body shows no other declaration of Reflect, so the macro must supply it; without
    // it the definition below would not compile.
    BD_REFLECT_OBJECT(Panel)
public:
    // The default differs from every size the tests set, so a value lost in loading or copying
    // shows up as 10 by 10.
    engine::Vector2 m_Size{10, 10};           // authored extent
    engine::Ref<engine::GameObject> m_Focus;  // an object of the tree (retargeted in copies)
};

// The strings are the keys content may use inside "panel". A key outside this list, such as
// "m_Width", fails the build as an unknown field of content_test::Panel.
void Panel::Reflect(engine::TypeBuilder<Panel>& type) {
    type.Base<engine::Transform>().Field("m_Size", &Panel::m_Size).Field("m_Focus", &Panel::m_Focus);
}

// Another kind, to show that one object takes one.
class Strip : public engine::Transform {
    BD_REFLECT_OBJECT(Strip)
};

// Strip adds no fields of its own, so content chooses it with an empty object, as in "strip": {}.
void Strip::Reflect(engine::TypeBuilder<Strip>& type) { type.Base<engine::Transform>(); }

}  // namespace content_test

// Copying needs this registration: Unregistered below has none, and Instantiate refuses it for
// that reason.
BD_REGISTER_TYPE(content_test::Panel)
BD_REGISTER_TYPE(content_test::Strip)

namespace content_test {
namespace {

using engine::ContentLoader;
using engine::GameObject;
using engine::TypeOf;

// A kind the registry does not know: made in code, it cannot be copied.
class Unregistered : public engine::Transform {};

// typeid on the dereferenced pointer gives the dynamic type, so a Panel or Strip fails here
// although both convert to Transform. The null check comes first because typeid of a dereferenced
// null pointer throws.
bool IsPlain(const engine::Transform* t) { return t && typeid(*t) == typeid(engine::Transform); }

// The keys the content below uses, registered at start-up as a layer would.
[[maybe_unused]] const bool kKeys = [] {
    // Runs while namespace-scope objects are initialised, after whatever the registration lines
    // above set up in this same file. The keys then stay known for all tests, including the one on
    // registration at the end.
    ContentLoader::RegisterTransformKey("panel", *TypeOf<Panel>());
    ContentLoader::RegisterTransformKey("strip", *TypeOf<Strip>());
    return true;
}();

TEST_F(ContentFixture, AnObjectIsMadeWithTheTransformKindItAsksFor) {
    GameObject* root = GameObject::Create<Panel>("Root");
    auto* panel = dynamic_cast<Panel*>(root->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(root->GetComponent<Panel>(), panel);
    EXPECT_EQ(root->GetComponent<engine::Transform>(), panel);
    // The transform counts as a component here, while the loader's statistics leave it out.
    EXPECT_EQ(root->ComponentCount(), 1u);
    EXPECT_EQ(panel->gameObject(), root);

    // By reflected type, under a parent.
    GameObject* child = GameObject::Create(*TypeOf<Strip>(), "Child", root->transform());
    ASSERT_NE(child, nullptr);
    EXPECT_NE(dynamic_cast<Strip*>(child->transform()), nullptr);
    EXPECT_EQ(child->transform()->parent(), panel);
    EXPECT_TRUE(IsPlain(GameObject::Create(*TypeOf<engine::Transform>(), "Plain")->transform()));

    engine::LogCapture log;
    // A refused kind gives null and one error, and the Find below checks that no object with that
    // name stays behind.
    EXPECT_EQ(GameObject::Create(*TypeOf<Probe>(), "NotATransform"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is not a Transform"), 1);
    EXPECT_EQ(GameObject::Find("NotATransform"), nullptr);
    // The kind is fixed: a second transform is refused.
    EXPECT_EQ(root->AddComponent<Panel>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "exactly one Transform"), 1);
}

// Serves as a scene in one test and as a resource template in another. "position" stands beside
// "panel", not inside it, and both references name Child, which is declared later in the text.
// m_Other refers to an object by path but ends up holding that object's Probe.
const char* const kPanels = R"({"objects": [
    {"name": "Root", "position": [1, 2, 3], "panel": {"m_Size": [3, 4], "m_Focus": {"ref": "Root/Child"}},
     "components": [{"type": "Probe", "fields": {"m_Other": {"ref": "Root/Child"}}}],
     "children": [{"name": "Child", "strip": {}, "components": [{"type": "Probe"}]},
                  {"name": "Plain"}]}]})";

TEST_F(ContentFixture, AContentKeyChoosesTheTransformKindAndSetsItsFields) {
    LoadScene("Panels", kPanels);
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    auto* panel = dynamic_cast<Panel*>(root->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_Size, engine::Vector2(3, 4));
    EXPECT_EQ(panel->m_Focus.Get(), GameObject::Find("Root/Child"));
    EXPECT_EQ(panel->localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_NE(dynamic_cast<Strip*>(GameObject::Find("Root/Child")->transform()), nullptr);
    EXPECT_TRUE(IsPlain(GameObject::Find("Root/Plain")->transform()));
    // Transforms are not counted among the components.
    EXPECT_EQ(m_Loader->LastStats().objects, 3);
    // The two are the Probes on Root and Child; the Panel, the Strip and the plain transform would
    // make it five.
    EXPECT_EQ(m_Loader->LastStats().components, 2);
}

// Each text breaks one rule, and BuildError hands back the resulting error. With two transform
// keys the blame falls on the second, "strip", and the message names the first.
TEST_F(ContentFixture, TransformKeyErrorsNameThePlace) {
    struct Case {
        const char* text;
        const char* pointer;
        const char* fragment;
    };
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "panel": 5}]})", "/objects/0/panel", "expected an object of transform fields"},
        {R"({"objects": [{"name": "A", "panel": {"m_Width": 1}}]})", "/objects/0/panel/m_Width",
         "unknown field \"m_Width\" of content_test::Panel"},
        {R"({"objects": [{"name": "A", "panel": {"m_Size": "wide"}}]})", "/objects/0/panel/m_Size", "expected"},
        {R"({"objects": [{"name": "A", "panel": {}, "strip": {}}]})", "/objects/0/strip",
         "an object has one transform; \"panel\" has chosen content_test::Panel"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Panel"}]}]})", "/objects/0/components/0/type",
         "every object has its transform"},
        {R"({"objects": [{"name": "A", "rect": {}}]})", "/objects/0/rect", "unknown key \"rect\""},
    };
    for (const Case& c : cases) {
        const engine::ContentError e = BuildError(c.text);
        // The pointer must match in full, while the message need only contain the fragment, so its
        // wording may grow around it.
        EXPECT_EQ(e.Pointer(), c.pointer) << c.text;
        EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << c.text << "\n" << e.Message();
    }
}

TEST_F(ContentFixture, CopiesKeepTheTransformKindWithItsFields) {
    Write("resources/PanelTree.json", kPanels);
    GameObject* original = engine::Resources::Load("PanelTree");
    ASSERT_NE(original, nullptr);
    GameObject* copy = engine::Instantiate(original);
    ASSERT_NE(copy, nullptr);
    auto* panel = dynamic_cast<Panel*>(copy->transform());
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel, original->transform());
    EXPECT_EQ(panel->m_Size, engine::Vector2(3, 4));
    // Looks below the copy's own transform, so the original's Child cannot be found by mistake.
    GameObject* copiedChild = copy->transform()->Find("Child")->gameObject();
    EXPECT_EQ(panel->m_Focus.Get(), copiedChild) << "a reference into the tree points into the copy";
    EXPECT_NE(dynamic_cast<Strip*>(copiedChild->transform()), nullptr);
    EXPECT_TRUE(IsPlain(copy->transform()->Find("Plain")));
    // A component pointing at the copied tree's transform kind finds the copy's.
    EXPECT_EQ(copy->GetComponent<Probe>()->m_Other.Get(), copiedChild->GetComponent<Probe>());

    // A live object made in code, copied through its transform.
    GameObject* live = GameObject::Create<Panel>("Live");
    auto* livePanel = static_cast<Panel*>(live->transform());
    livePanel->m_Size = {7, 8};
    // The object focuses on itself, the smallest case of a reference inside the copied tree: the
    // copy must focus on its own object and not on live.
    livePanel->m_Focus = live;
    // Given a transform, Instantiate copies the whole object and returns the matching transform of
    // the copy.
    Panel* liveCopy = engine::Instantiate(livePanel);
    ASSERT_NE(liveCopy, nullptr);
    EXPECT_NE(liveCopy->gameObject(), live);
    EXPECT_EQ(liveCopy->m_Size, engine::Vector2(7, 8));
    EXPECT_EQ(liveCopy->m_Focus.Get(), liveCopy->gameObject());

    // Never a copy of another kind: an unregistered one is refused.
    engine::LogCapture log;
    EXPECT_EQ(engine::Instantiate(GameObject::Create<Unregistered>("Odd")), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot copy a transform of unregistered type on /Odd"), 1);
    // The refusal must leave no partly made clone under the name a copy would get.
    EXPECT_EQ(GameObject::Find("Odd (Clone)"), nullptr);
}

// Uses no fixture, since the key table is static and was filled at start-up. Repeating a pair is
// harmless, but a key cannot move to another type.
TEST(TransformKeys, RegistrationRefusesKeysAndTypesThatCannotChooseATransform) {
    EXPECT_NO_THROW(ContentLoader::RegisterTransformKey("panel", *TypeOf<Panel>()));  // again, same type
    EXPECT_EQ(ContentLoader::TransformTypeForKey("panel"), TypeOf<Panel>());
    EXPECT_EQ(ContentLoader::TransformTypeForKey("nothing"), nullptr);
    EXPECT_THROW(ContentLoader::RegisterTransformKey("panel", *TypeOf<Strip>()), ArgumentException);
    // "position" already has a meaning on a content object, so it cannot also choose a transform.
    EXPECT_THROW(ContentLoader::RegisterTransformKey("position", *TypeOf<Strip>()), ArgumentException);
    EXPECT_THROW(ContentLoader::RegisterTransformKey("", *TypeOf<Strip>()), ArgumentException);
    EXPECT_THROW(ContentLoader::RegisterTransformKey("probe", *TypeOf<Probe>()), ArgumentException);
    // Plain Transform is what an object gets when no key is given, so it takes no key of its own.
    EXPECT_THROW(ContentLoader::RegisterTransformKey("plain", *TypeOf<engine::Transform>()), ArgumentException);
}

}  // namespace
}  // namespace content_test
