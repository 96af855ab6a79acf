/*
 * Checks how templates are loaded from files under resources/, kept for reuse, referred to from
 * scenes and other templates, and rejected when their text is wrong. A test writes JSON through
 * the fixture, loads it by a path without folder prefix or extension, and uses LoadedCount to see
 * how many templates are kept. Load reports a failure through the log, while TryLoad hands the
 * message back in a string, so the error tests read it from the matching place.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/Resources.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Transform.h"

namespace content_test {
namespace {

const char* const kUnit = R"({"objects": [{"name": "Unit", "components": [{"type": "Probe", "fields": {
    "m_I32": 3, "m_Other": {"ref": "Unit/Part"}}}],
    "children": [{"name": "Part", "components": [{"type": "Probe"}]}]}]})";

TEST_F(ContentFixture, TemplatesLoadOnceAndStayDormant) {
    Write("resources/Units/Unit.json", kUnit);
    engine::GameObject* unit = engine::Resources::Load("Units/Unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetName(), "Unit");
    // Comparing pointers shows that a second load returns the same tree, so changes made to a
    // template are seen by later users of that path.
    EXPECT_EQ(engine::Resources::Load("Units/Unit"), unit);  // kept, not built again
    EXPECT_EQ(engine::Resources::LoadedCount(), 1);
    // The typed form returns a component of the template's root. Its m_I32 of 3 tells it from the
    // Probe on Part, which keeps the default 0.
    auto* probe = engine::Resources::Load<Probe>("Units/Unit");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->m_I32, 3);
    EXPECT_EQ(probe->m_Other->gameObject()->GetName(), "Part");
    // Runs a whole frame before the journal is checked, so that callbacks put off until the next
    // frame would show up as well.
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_TRUE(Journal().empty());                       // no callbacks for a template
    EXPECT_EQ(engine::GameObject::Find("Unit"), nullptr);  // and no finds
    // A single scene load keeps templates.
    LoadScene("Empty", R"({"objects": []})");
    EXPECT_EQ(engine::Resources::Load("Units/Unit"), unit);
    EXPECT_TRUE(unit->IsAlive());
}

// The kept entry for a path must not outlive its tree. Each case removes the tree in another way,
// and the next Load has to notice this and build again from the file.
TEST_F(ContentFixture, ATemplateThatWasDestroyedIsBuiltAgain) {
    struct Case {
        const char* name;
        void (*destroy)(engine::GameObject* unit);  // makes the loaded template go away
    };
    const Case cases[] = {
        {"DestroyThenFrame",
         [](engine::GameObject* unit) {
             // Destroy alone does not free the tree yet, so the frame below is needed to make this
             // case differ from a template that is merely marked.
             engine::Object::Destroy(unit);
             engine::Application::StepFrame(1.0 / 60.0);  // freed at the frame's end
         }},
        {"DestroyImmediate", [](engine::GameObject* unit) { engine::Object::DestroyImmediate(unit); }},
        {"Quit", [](engine::GameObject*) { engine::Application::Quit(); }},
    };
    Write("resources/Units/Unit.json", kUnit);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject* unit = engine::Resources::Load("Units/Unit");
        ASSERT_NE(unit, nullptr);
        // Read before the tree goes away, as unit may not be followed afterwards. Ids are compared
        // instead of addresses because a new object can be given the memory of a freed one.
        const int oldId = unit->GetInstanceID();
        c.destroy(unit);
        engine::LogCapture log;
        engine::GameObject* again = engine::Resources::Load("Units/Unit");
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again->GetInstanceID(), oldId) << "a new tree, not the destroyed one";
        EXPECT_TRUE(again->IsAlive());
        auto* probe = again->GetComponent<Probe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(probe->m_I32, 3);
        // Part's parent must be the new root; a reference left over from the old tree would fail
        // here.
        EXPECT_EQ(probe->m_Other->gameObject()->transform()->parent(), again->transform());
        // The rebuilt template takes the place of the old one, so the count stays at 1 and does
        // not grow with each pass.
        EXPECT_EQ(engine::Resources::LoadedCount(), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    }
}

// Both fields use the same reference, and the field's type decides the result: m_Object receives
// the root object, and m_Other receives the Probe found on it.
TEST_F(ContentFixture, ScenesReferToTemplates) {
    Write("resources/Units/Unit.json", kUnit);
    LoadScene("UsesTemplate", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {
        "m_Object": {"resource": "Units/Unit"}, "m_Other": {"resource": "Units/Unit"}}}]}]})");
    auto* p = engine::GameObject::Find("A")->GetComponent<Probe>();
    EXPECT_EQ(p->m_Object.Get(), engine::Resources::Load("Units/Unit"));
    EXPECT_EQ(p->m_Other.Get(), engine::Resources::Load<Probe>("Units/Unit"));
}

// A table template whose definitions sit below its root; other files name
// one of them by the template and a path inside it.
const char* const kTable = R"({"objects": [{"name": "Table", "components": [{"type": "Probe"}],
    "children": [{"name": "Weapons", "children": [
        {"name": "Blade", "components": [{"type": "Badge"}, {"type": "Probe", "fields": {"m_I32": 7}}]}]}]}]})";

// The path in "ref" starts below the template's root, so it is "Weapons/Blade" and not
// "Table/Weapons/Blade". A leading slash is accepted and means the same, and "component" names the
// type wanted on the object found.
TEST_F(ContentFixture, ReferencesReachIntoTemplates) {
    Write("resources/Data/Table.json", kTable);
    Write("resources/Data/User.json", R"({"objects": [{"name": "User", "components": [{"type": "Probe", "fields": {
        "m_Object": {"resource": "Data/Table", "ref": "Weapons/Blade"},
        "m_Other": {"resource": "Data/Table", "ref": "/Weapons/Blade", "component": "Probe"}}}]}]})");
    auto* user = engine::Resources::Load<Probe>("Data/User");
    ASSERT_NE(user, nullptr);
    engine::GameObject* table = engine::Resources::Load("Data/Table");
    ASSERT_NE(table, nullptr);
    engine::Transform* blade = table->transform()->Find("Weapons/Blade");
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(user->m_Object.Get(), blade->gameObject());
    ASSERT_TRUE(user->m_Other);
    // Blade's Probe holds 7 while the one on the table's root keeps 0, so a reference that stopped
    // at the root would be caught.
    EXPECT_EQ(user->m_Other->m_I32, 7);
    EXPECT_EQ(user->m_Other->gameObject(), blade->gameObject());
    // The two are User and Table: the two references in User and the direct load of Table share
    // one instance.
    EXPECT_EQ(engine::Resources::LoadedCount(), 2);  // the table is loaded once, shared
}

TEST_F(ContentFixture, BadReferencesIntoTemplatesAreErrors) {
    struct Case {
        const char* reference;
        const char* fragment;  // expected in the error, after the file name
    };
    // The path inside each message shows which part was at fault: "ref" when the object is not
    // found, the field itself when the object lacks the needed component, and "resource" when the
    // template cannot be loaded.
    const Case cases[] = {
        {R"({"resource": "Data/Table", "ref": "Weapons/Axe"})",
         "/objects/0/components/0/fields/m_Other/ref: no object at path \"Weapons/Axe\" in template \"Data/Table\""},
        {R"({"resource": "Data/Table", "ref": "Table/Weapons/Blade"})", "/fields/m_Other/ref: no object at path"},
        {R"({"resource": "Data/Table", "ref": "/"})", "/fields/m_Other/ref: no object at path"},
        {R"({"resource": "Data/Table", "ref": "Weapons"})", "/fields/m_Other: object \"Weapons\" has no content_test::Probe"},
        {R"({"resource": "Data/Nope", "ref": "Weapons/Blade"})", "/fields/m_Other/resource: "},
        {R"({"resource": "Data/Table", "ref": "Weapons/Blade", "name": "X"})", "/fields/m_Other/name: \"name\" picks"},
    };
    Write("resources/Data/Table.json", kTable);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        // The same file is rewritten on each pass. This works because a failed load keeps nothing,
        // so the next TryLoad reads the new text.
        Write("resources/Data/User.json",
              std::string(R"({"objects": [{"name": "User", "components": [{"type": "Probe", "fields": {"m_Other": )") +
                  c.reference + "}}]}]}");
        std::string error;
        EXPECT_EQ(engine::Resources::TryLoad("Data/User", error), nullptr);
        EXPECT_NE(error.find("Data/User.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST_F(ContentFixture, BadTemplatesAreErrors) {
    struct Case {
        const char* path;
        const char* text;     // written to the file; null: no file
        const char* fragment;
    };
    // The cases cover a missing file, too many roots, no root, an unknown component type and paths
    // refused as such. Those last ones expect a message about the path and not about a missing
    // file.
    const Case cases[] = {
        {"Missing", nullptr, "resources/Missing.json: /: cannot open the file"},
        {"Two", R"({"objects": [{"name": "A"}, {"name": "B"}]})", "/objects: a template describes exactly one root"},
        {"None", R"({"objects": []})", "exactly one root object, found 0"},
        {"Broken", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "Broken.json: /objects/0/components/0/type"},
        {"../Escape", nullptr, "not a resource path"},
        {"", nullptr, "not a resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A null text leaves the file unwritten, which is what the missing file and the refused
        // paths need.
        if (c.text) Write(std::string("resources/") + c.path + ".json", c.text);
        engine::LogCapture log;
        EXPECT_EQ(engine::Resources::Load(c.path), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.fragment), 1);
    }
    EXPECT_EQ(engine::Resources::LoadedCount(), 0);
    // Steps a frame so that objects of a half-built template waiting to be destroyed are gone
    // before the search for "A".
    engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(engine::GameObject::Find("A"), nullptr);  // nothing of a failed template is left
}

TEST_F(ContentFixture, TemplatesThatReferToThemselvesFail) {
    // Builds a template whose root refers to another template: refersTo("Ping", "Pong") gives an
    // object Ping whose m_Object names the resource Pong.
    auto refersTo = [](const char* name, const char* other) {
        return std::string(R"({"objects": [{"name": ")") + name +
               R"(", "components": [{"type": "Probe", "fields": {"m_Object": {"resource": ")" + other + R"("}}}]}]})";
    };
    Write("resources/Self.json", refersTo("Self", "Self"));
    Write("resources/Ping.json", refersTo("Ping", "Pong"));
    Write("resources/Pong.json", refersTo("Pong", "Ping"));
    // Self closes the circle directly. Ping needs Pong, which needs Ping while Ping is still being
    // built; without a check for this, loading would recurse without end.
    for (const char* path : {"Self", "Ping"}) {
        SCOPED_TRACE(path);
        std::string error;
        EXPECT_EQ(engine::Resources::TryLoad(path, error), nullptr);
        EXPECT_NE(error.find("refers to itself"), std::string::npos) << error;
        EXPECT_NE(error.find("/objects/0/components/0/fields/m_Object/resource"), std::string::npos) << error;
    }
    // Neither the template asked for nor one loaded on the way, such as Pong, may stay behind
    // after the failure.
    EXPECT_EQ(engine::Resources::LoadedCount(), 0);
    // A template that another refers to without a cycle loads.
    Write("resources/Leaf.json", R"({"objects": [{"name": "Leaf"}]})");
    Write("resources/Branch.json", refersTo("Branch", "Leaf"));
    EXPECT_NE(engine::Resources::Load("Branch"), nullptr);
    // Loading Branch brings in Leaf, so both count; a reference between templates is an error only
    // when it leads back to one still being loaded.
    EXPECT_EQ(engine::Resources::LoadedCount(), 2);
}

}  // namespace
}  // namespace content_test
