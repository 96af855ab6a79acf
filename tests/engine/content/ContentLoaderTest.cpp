/*
 * Tests how scene text becomes live objects, from field conversion to failed loads and the
 * lifetime of an installed loader. Cases about a running scene go through LoadScene, which writes
 * the JSON, requests the scene and steps one frame; they then look objects up by name or compare
 * the journal that the components share. Cases that need only the build result skip the frame:
 * they build into a local SceneBuilder and read the error or the built roots. The last case uses
 * no fixture, because it has to destroy and replace the Application itself.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/content/Resources.h"
#include "engine/core/scene/ISceneSource.h"
#include "engine/core/scene/Scene.h"
#include "engine/core/object/Transform.h"

namespace content_test {
namespace {

// The integers sit at an end of their type's range, so a conversion through a narrower type would
// show: 255 fills m_U8 and -128 is the lowest m_I8. One component type is named plainly and the
// other with its namespace, and both spellings must find their type. m_Tint and the second entry
// of m_Slots leave members out, which must then keep their defaults.
const char* const kEveryKind = R"({
  "objects": [
    { "name": "A", "tag": "Player", "layer": 9, "position": [1, 2, 3], "scale": [2, 2, 2],
      "rotation": [0, 90, 0],
      "components": [
        { "type": "Probe", "fields": {
            "m_Flag": true, "m_Letter": "中", "m_I8": -128, "m_U8": 255, "m_I16": -32768, "m_U16": 65535,
            "m_I32": -2147483648, "m_U32": 4294967295, "m_I64": -9223372036854775808,
            "m_U64": 18446744073709551615, "m_Float": 0.25, "m_Double": 1e300,
            "m_Name": "robot", "m_Nick": null, "m_When": "2024-05-01T08:30:00Z",
            "m_Mood": "Sleepy", "m_Perks": "Fast, Lucky", "m_List": [4, 5, 6], "m_Pair": [1.5, -2],
            "m_Point": [7, 8, 9], "m_Tint": {"g": 1, "a": 0.5}, "m_Slot": {"n": 3},
            "m_Slots": [{"n": 1}, {}], "m_Loot": {"$type": "RareLoot", "id": "gem", "stars": 5}
        } },
        { "type": "content_test::Badge", "enabled": false, "fields": { "m_Level": 4 } }
      ] }
  ]
})";

TEST_F(ContentFixture, FieldValuesOfEveryKind) {
    LoadScene("Kinds", kEveryKind);
    engine::GameObject* a = engine::GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 9);
    EXPECT_EQ(a->transform()->localPosition(), engine::Vector3(1, 2, 3));
    EXPECT_EQ(a->transform()->localScale(), engine::Vector3(2, 2, 2));
    // The angle passes through a quaternion and back, so it is compared with a tolerance, unlike
    // the position and scale above.
    EXPECT_NEAR(a->transform()->localRotation().eulerAngles().y, 90.0f, 1e-3f);
    auto* p = a->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->m_Flag);
    EXPECT_EQ(p->m_Letter, u'中');
    EXPECT_EQ(p->m_I8, -128);
    EXPECT_EQ(p->m_U8, 255);
    EXPECT_EQ(p->m_I16, -32768);
    EXPECT_EQ(p->m_U16, 65535);
    EXPECT_EQ(p->m_I32, INT32_MIN);
    EXPECT_EQ(p->m_U32, UINT32_MAX);
    EXPECT_EQ(p->m_I64, INT64_MIN);
    // 18446744073709551615 has no exact double; read through one it would round to 2^64, which no
    // longer fits the field. The check therefore holds only if integers keep their full 64 bits.
    EXPECT_EQ(p->m_U64, UINT64_MAX);
    EXPECT_EQ(p->m_Float, 0.25f);
    EXPECT_EQ(p->m_Double, 1e300);
    EXPECT_EQ(p->m_Name, "robot");
    EXPECT_EQ(p->m_Nick, std::nullopt);
    // The trailing Z in the text must give a time of kind Utc.
    EXPECT_EQ(p->m_When, engine::DateTime(2024, 5, 1, 8, 30, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(p->m_Mood, Mood::Sleepy);
    // The text "Fast, Lucky" names two flags, which must combine into the single value 5.
    EXPECT_EQ(p->m_Perks, static_cast<Perk>(5));
    EXPECT_EQ(p->m_List, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(p->m_Pair, (std::array<float, 2>{1.5f, -2.0f}));
    EXPECT_EQ(p->m_Point, engine::Vector3(7, 8, 9));
    EXPECT_EQ(p->m_Tint.g, 1.0f);
    EXPECT_EQ(p->m_Tint.a, 0.5f);
    EXPECT_EQ(p->m_Tint.r, 0.0f);  // not named: its default
    EXPECT_EQ(p->m_Slot.n, 3);
    ASSERT_EQ(p->m_Slots.size(), 2u);
    EXPECT_EQ(p->m_Slots[0].n, 1);
    EXPECT_EQ(p->m_Slots[1].n, 0);
    // m_Loot points to the base type, so the cast succeeds only if "$type" chose the class to
    // construct. The checks below cover both an inherited member, id, and one of the derived type,
    // stars.
    auto* rare = dynamic_cast<RareLoot*>(p->m_Loot.get());
    ASSERT_NE(rare, nullptr);
    EXPECT_EQ(rare->id, "gem");
    EXPECT_EQ(rare->stars, 5);
    EXPECT_EQ(p->m_Untouched, 11);  // construction default kept
    auto* badge = a->GetComponent<Badge>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->enabled());
    EXPECT_EQ(badge->m_Level, 4);
    // The statistics count what the text lists: one object and its two components. The transform,
    // which has no entry under "components", is not counted.
    EXPECT_EQ(m_Loader->LastStats().objects, 1);
    EXPECT_EQ(m_Loader->LastStats().components, 2);
}

TEST_F(ContentFixture, TreeIsCompleteBeforeAnyComponentIsCreated) {
    // A's reference points forward to B, which is built after A; both see
    // their fields and references at OnCreated, which runs in tree order.
    LoadScene("Order", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"m_I32": 5, "m_Other": {"ref": "B"}}}],
         "children": [{"name": "A1", "components": [{"type": "Badge"}]},
                      {"name": "Off", "active": false, "components": [{"type": "Badge"}]}]},
        {"name": "B", "components": [{"type": "Probe", "fields": {"m_I32": 6, "m_Other": {"ref": "A"}}}]}
    ]})");
    // Creation goes depth first: A, then its child A1, then the next root B. A already prints
    // other=B although B is created last, so references are resolved before the first OnCreated.
    // Off is inactive, so its Badge is missing from the list.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"created A.Probe other=B i32=5", "created A1.Badge",
                                                   "enabled A1.Badge", "created B.Probe other=A i32=6"}));
    Journal().clear();
    // Activating the object for the first time runs the creation that the load held back, followed
    // by the enable notice.
    engine::GameObject::Find("A")->transform()->Find("Off")->gameObject()->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"created Off.Badge", "enabled Off.Badge"}));
}

// Two siblings share the name X, so names need not be unique and lookups here go by index.
// Counting Root, X, Y, Z, the second X and Second gives the 6 objects expected at the end.
TEST_F(ContentFixture, ChildrenKeepTheirOrderAndNames) {
    LoadScene("Tree", R"({"objects": [
        {"name": "Root", "children": [{"name": "X"}, {"name": "Y", "children": [{"name": "Z"}]}, {"name": "X"}]},
        {"name": "Second"}
    ]})");
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    EXPECT_EQ(scene.name(), "Tree");
    const auto roots = scene.GetRootGameObjects();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0]->GetName(), "Root");
    EXPECT_EQ(roots[1]->GetName(), "Second");
    engine::Transform* root = roots[0]->transform();
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->GetChild(1)->GetChild(0)->gameObject()->GetPath(), "/Root/Y/Z");
    EXPECT_EQ(m_Loader->LastStats().objects, 6);
}

// The value 256 is one past what m_U8 can hold, so the second object fails after the first has
// been read. The active scene must stay "Good", with its object still there and nothing added from
// the failed text.
TEST_F(ContentFixture, AFailedLoadLeavesTheSceneAsItWas) {
    LoadScene("Good", R"({"objects": [{"name": "Keep"}]})");
    engine::LogCapture log;
    // The bad object comes after good ones: none of them may be left behind.
    LoadScene("Bad", R"({"objects": [{"name": "Early", "components": [{"type": "Probe"}]},
        {"name": "Late", "components": [{"type": "Probe", "fields": {"m_U8": 256}}]}]})");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Good");
    EXPECT_NE(engine::GameObject::Find("Keep"), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Early"), nullptr);
    EXPECT_TRUE(Journal().empty());  // no component of the failed load was created
    // The error names the file and a zero-based JSON pointer: /objects/1 is Late, the second
    // object. It must be logged exactly once.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Bad.json: /objects/1/components/0/fields/m_U8"), 1);
    // The engine keeps running and loads the next scene.
    engine::Application::StepFrame(1.0 / 60.0);
    LoadScene("Next", R"({"objects": [{"name": "Fresh"}]})");
    EXPECT_NE(engine::GameObject::Find("Fresh"), nullptr);
}

// Calls Build directly, so the outcome arrives as a return value and an error string instead of a
// log line. The fragments for file problems show "/" as the place, since no part of the document
// was reached; "../Escape" is refused because of its name.
TEST_F(ContentFixture, MissingAndUnreadableScenesAreErrors) {
    struct Case {
        const char* scene;
        const char* fragment;
    };
    std::filesystem::create_directories(m_Dir / "scenes" / "Folder.json");  // a folder, not a file
    const Case cases[] = {
        {"Absent", "scenes/Absent.json: /: cannot open the file"},
        {"Folder", "scenes/Folder.json: /: cannot"},
        {"../Escape", "not a scene name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine::SceneBuilder builder;
        std::string error;
        EXPECT_FALSE(m_Loader->Build(c.scene, builder, error));
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
        // A failed build must also leave the builder without roots, so the caller has nothing to
        // discard.
        EXPECT_TRUE(builder.Roots().empty());
    }
}

TEST_F(ContentFixture, SyntaxErrorsGiveLineAndColumn) {
    struct Case {
        const char* text;
        int line;
        int column;
    };
    // Lines and columns count from 1. In the first text the third line has four spaces, so its '{'
    // is in column 5, the comma in 17 and the offending '}' in 18. The second text is 13
    // characters long, which puts its end at column 14.
    const Case cases[] = {
        {"{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", 3, 18},  // the '}' after a comma
        {"{\"objects\": [", 1, 14},                                        // just past the end of the text
        {"", 1, 1},
        {"{\"objects\": []}\n x", 2, 2},                                   // text after the document
        {"{\"objects\": [1e999]}", 1, 14},                                // a number beyond double, where it starts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::ContentError e = BuildError(c.text);
        EXPECT_EQ(e.File(), "t.json");
        EXPECT_EQ(e.Line(), c.line);
        EXPECT_EQ(e.Column(), c.column);
        EXPECT_NE(std::string(e.what()).find("t.json: line " + std::to_string(c.line)), std::string::npos);
    }
}

// Null and an empty list must stay distinct: null leaves the optional without a value, while []
// gives it a vector of size 0.
TEST_F(ContentFixture, NullableListsReadNullAsAbsent) {
    struct Case {
        const char* value;                        // the authored value
        std::optional<std::vector<int32_t>> want;  // the field afterwards
    } cases[] = {
        {"null", std::nullopt},
        {"[]", std::vector<int32_t>{}},
        {"[3, -4, 5]", std::vector<int32_t>{3, -4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Each case gets its own builder, so Roots() holds just the object of that case. The field
        // is read straight from the built component, with no scene load or frame in between.
        engine::SceneBuilder builder;
        engine::ContentLoader::BuildText(
            std::string(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"m_Maybe": )") +
                c.value + "}}]}]}",
            "t.json", builder);
        ASSERT_EQ(builder.Roots().size(), 1u);
        EXPECT_EQ(builder.Roots()[0]->GetComponent<Probe>()->m_Maybe, c.want);
    }
    // The pointer goes down to the element: the trailing /1 is the index of "x", not the list as a
    // whole.
    const engine::ContentError e = BuildError(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"m_Maybe": [1, "x"]}}]}]})");
    EXPECT_EQ(e.Pointer(), "/objects/0/components/0/fields/m_Maybe/1");
    const engine::ContentError notList = BuildError(
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": {"m_Maybe": 3}}]}]})");
    EXPECT_NE(notList.Message().find("expected an array or null"), std::string::npos) << notList.Message();
}

// Fixes the order of three steps: fields and references are filled in, then the loaded listeners
// run, then OnCreated. Both the listener and Probe::OnCreated write to the journal, so a single
// comparison shows the order between them.
TEST_F(ContentFixture, TheLoadedNoticeSeesTheFilesValuesAndReferencesBeforeAnyOnCreated) {
    const int id = engine::SceneManager::AddSceneLoadedListener([](engine::Scene s, engine::LoadSceneMode) {
        for (engine::GameObject* root : s.GetRootGameObjects()) {
            // The result is used without a null check, so every root in the scene loaded below
            // needs a Probe.
            auto* p = root->GetComponent<Probe>();
            Journal().push_back("loaded " + s.name() + ": " + root->GetName() + ".Probe other=" +
                                (p->m_Other ? p->m_Other->gameObject()->GetName() : std::string("none")) +
                                " i32=" + std::to_string(p->m_I32));
        }
    });
    LoadScene("Field", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"m_I32": 7, "m_Other": {"ref": "B"}}}]},
        {"name": "B", "components": [{"type": "Probe"}]}
    ]})");
    engine::SceneManager::RemoveSceneLoadedListener(id);
    // Both "loaded" lines come before the first "created" line. B sets neither field, so it
    // reports none and 0.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"loaded Field: A.Probe other=B i32=7",
                                                   "loaded Field: B.Probe other=none i32=0",
                                                   "created A.Probe other=B i32=7",
                                                   "created B.Probe other=none i32=0"}));
}

// A scene source that only counts what it is asked for.
class CountingSource : public engine::ISceneSource {
public:
    int builds = 0;
    // Ignores the scene name and succeeds each time. The object it creates lets the test see that
    // the built scene really became active.
    bool Build(const std::string&, engine::SceneBuilder& builder, std::string&) override {
        ++builds;
        builder.CreateObject("Counted");
        return true;
    }
};

// The first Application is destroyed while its loader still exists. The loader must not carry over
// into the second Application, nor disturb that one when it is destroyed later.
TEST(ContentLoaderLifetime, ALoaderServesOnlyTheApplicationItWasInstalledIn) {
    auto first = std::make_unique<engine::Application>();
    auto loader = std::make_unique<engine::ContentLoader>(BD_CONTENT_DIR);
    loader->Install();
    EXPECT_EQ(engine::ContentLoader::Installed(), loader.get());
    first.reset();

    engine::Application second;
    EXPECT_EQ(engine::ContentLoader::Installed(), nullptr);
    engine::LogCapture log;
    // Without an installed loader a resource request returns null and logs one error instead of
    // reaching the old loader's folder.
    EXPECT_EQ(engine::Resources::Load("textres/TextRes"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no content folder is installed"), 1);
    // Destroying the old loader leaves the new Application's source alone.
    CountingSource source;
    // The new source is set before the old loader goes away. If the loader's destructor cleared
    // whatever source is current, the load below would not reach CountingSource and builds would
    // stay 0.
    engine::SceneManager::SetSceneSource(&source);
    loader.reset();
    engine::SceneManager::LoadScene("Any");
    engine::Application::StepFrame(0.02);
    EXPECT_EQ(source.builds, 1);
    EXPECT_NE(engine::GameObject::Find("Counted"), nullptr);
}

}  // namespace
}  // namespace content_test
