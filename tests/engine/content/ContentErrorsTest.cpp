/*
 * Feeds faulty scene texts to the content loader and checks that each error names the file, the
 * JSON pointer of the faulty place and the reason. A table holds one fault per row, most of them
 * wrapped in the same small scene so that only the field values differ. A second test covers
 * nesting, both far past the loader's bound and within it. Both rely on the fixture to build a
 * text and hand back the error.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"

namespace content_test {
namespace {

// A scene with one Probe on A and a Badge-only object B, with `fields` for the Probe.
std::string WithFields(const std::string& fields) {
    // The text is pasted in as it is, so it must be a complete JSON object. B has a Badge and no
    // Probe, which lets rows refer to an object that exists but lacks the wanted component.
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", "fields": )" + fields +
           R"(}]}, {"name": "B", "components": [{"type": "Badge"}]}]})";
}

// The place of the Probe's fields in the scene made by WithFields. Changing that scene's layout
// means changing this too.
const std::string kField = "/objects/0/components/0/fields";

// To add a row, give the text, the exact pointer and a piece of the message. The rows go from the
// scene's structure through field values and references to event listeners.
TEST_F(ContentFixture, ErrorsNameThePlace) {
    struct Case {
        std::string text;
        // A wrong value or unknown key is reported at the key itself, a missing key at the object
        // that should have it: a component without "type" gives /objects/0/components/0. Inside a
        // key, "~" is written "~0" and "/" is written "~1", so "a/b~" becomes "a~1b~0". An empty
        // pointer means the whole document.
        std::string pointer;
        // Only a part of the message is compared, so the rest of its wording may change without
        // breaking the row.
        std::string fragment;
    };
    // Number rows sit just past a limit where they can: 256 for uint8, -129 for int8. For the
    // enum, 40000 does not fit its int16, while 2 fits but names no value, so the two messages
    // differ. Listener arguments also depend on how a number is written: 3e9 counts as a number
    // and finds no matching Hit, so the method is blamed, whereas 3000000000 is an integer that
    // finds Hit and then overflows int32, so the argument is blamed.
    const Case cases[] = {
        {"[]", "", "expected an object"},
        {"{}", "", "needs \"objects\""},
        {R"({"objects": [], "extra": 1})", "/extra", "unknown key \"extra\""},
        {R"({"objects": {}})", "/objects", "expected an array"},
        {R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": 3}]}]})", "/objects/0/children/1/name",
         "expected a string"},
        {R"({"objects": [{"nome": "A"}]})", "/objects/0/nome", "unknown key"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "/objects/0/layer", "0-31"},
        {R"({"objects": [{"name": "A", "active": "yes"}]})", "/objects/0/active", "expected a boolean"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position", "3 components"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})", "/objects/0/components/0/type",
         "unknown component type \"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Gadget"}]}]})", "/objects/0/components/0/type",
         "is not a component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Ghost"}]}]})", "/objects/0/components/0/type",
         "cannot be created"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", "/objects/0/components/0/type",
         "every object has its transform"},
        {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})", "/objects/0/components/0",
         "needs \"type\""},
        {WithFields(R"({"speed": 1})"), kField + "/speed", "unknown field \"speed\" of content_test::Probe"},
        {WithFields(R"({"a/b~": 1})"), kField + "/a~1b~0", "unknown field"},
        {WithFields(R"({"m_Private": 1})"), kField + "/m_Private", "is not serialized"},
        {WithFields(R"({"m_Untouched": 1})"), kField + "/m_Untouched", "is not serialized"},
        {WithFields(R"({"s_Count": 1})"), kField + "/s_Count", "is not serialized"},
        {WithFields(R"({"m_U8": 256})"), kField + "/m_U8", "outside the range of uint8"},
        {WithFields(R"({"m_I8": -129})"), kField + "/m_I8", "outside the range of int8"},
        {WithFields(R"({"m_U64": -1})"), kField + "/m_U64", "outside the range of uint64"},
        {WithFields(R"({"m_I32": 1.5})"), kField + "/m_I32", "expected an integer"},
        {WithFields(R"({"m_Float": 1e39})"), kField + "/m_Float", "outside the range of float"},
        {WithFields(R"({"m_Flag": 1})"), kField + "/m_Flag", "expected a boolean"},
        {WithFields(R"({"m_Letter": "ab"})"), kField + "/m_Letter", "one 16-bit character"},
        {WithFields(R"({"m_Letter": "😀"})"), kField + "/m_Letter", "one 16-bit character"},
        {WithFields(R"({"m_Name": null})"), kField + "/m_Name", "expected a string"},
        {WithFields(R"({"m_Nick": 3})"), kField + "/m_Nick", "expected a string or null"},
        {WithFields(R"({"m_Mood": "Happy"})"), kField + "/m_Mood", "\"Happy\" is not a value of content_test::Mood"},
        {WithFields(R"({"m_Mood": "sleepy"})"), kField + "/m_Mood", "is not a value"},
        {WithFields(R"({"m_Mood": 40000})"), kField + "/m_Mood", "outside the range of int16"},
        {WithFields(R"({"m_Mood": 2})"), kField + "/m_Mood", "2 is not a value of content_test::Mood"},
        {WithFields(R"({"m_When": "yesterday"})"), kField + "/m_When", "is not a date-time"},
        {WithFields(R"({"m_Pair": [1]})"), kField + "/m_Pair", "an array of 2 elements"},
        {WithFields(R"({"m_List": [1, "x"]})"), kField + "/m_List/1", "expected an integer"},
        {WithFields(R"({"m_List": 1})"), kField + "/m_List", "expected an array"},
        {WithFields(R"({"m_Slots": [{}, {"n": true}]})"), kField + "/m_Slots/1/n", "expected an integer"},
        {WithFields(R"({"m_Slot": {"m": 1}})"), kField + "/m_Slot/m", "unknown field \"m\" of content_test::Slot"},
        {WithFields(R"({"m_Loot": {"$type": "Slot"}})"), kField + "/m_Loot/$type", "is not a content_test::Loot"},
        {WithFields(R"({"m_Loot": {"$type": "Nothing"}})"), kField + "/m_Loot/$type", "unknown type"},
        {WithFields(R"({"m_Loot": {"stars": 2}})"), kField + "/m_Loot/stars", "unknown field"},
        {WithFields(R"({"m_Other": "A"})"), kField + "/m_Other", "expected a reference"},
        {WithFields(R"({"m_Other": {"path": "A"}})"), kField + "/m_Other/path", "unknown key"},
        {WithFields(R"({"m_Other": {"ref": "A", "asset": "R"}})"), kField + "/m_Other", "names \"ref\", \"resource\""},
        {WithFields(R"({"m_Other": {"component": "Probe"}})"), kField + "/m_Other", "names \"ref\", \"resource\""},
        {WithFields(R"({"m_Other": {"ref": "Missing"}})"), kField + "/m_Other/ref", "no object at path \"Missing\""},
        {WithFields(R"({"m_Other": {"ref": "A/Child"}})"), kField + "/m_Other/ref", "no object at path"},
        {WithFields(R"({"m_Other": {"ref": "B"}})"), kField + "/m_Other", "object \"B\" has no content_test::Probe"},
        {WithFields(R"({"m_Other": {"ref": "A", "component": "Badge"}})"), kField + "/m_Other",
         "object \"A\" has no content_test::Badge"},
        {WithFields(R"({"m_Other": {"ref": "B", "component": "Badge"}})"), kField + "/m_Other", "cannot be stored"},
        {WithFields(R"({"m_Other": {"ref": "A", "component": "Nope"}})"), kField + "/m_Other/component",
         "unknown component type"},
        {WithFields(R"({"m_Other": {"resource": "Nope"}})"), kField + "/m_Other/resource", "cannot open the file"},
        {WithFields(R"({"m_Friends": [{"ref": "A"}, {"ref": "Z"}]})"), kField + "/m_Friends/1/ref", "no object"},
        {WithFields(R"({"m_OnFire": {}})"), kField + "/m_OnFire", "expected an array of listeners"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Nope"}]})"),
         kField + "/m_OnFire/0/method", "no method \"Nope\" of content_test::Probe can be called without"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Say"}]})"),
         kField + "/m_OnFire/0/method", "without an argument"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Ping", "argument": 3}]})"),
         kField + "/m_OnFire/0/method", "takes an integer argument"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Hit", "argument": 3e9}]})"),
         kField + "/m_OnFire/0/method", "takes a number argument"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Hit", "argument": 3000000000}]})"),
         kField + "/m_OnFire/0/argument", "outside the range of int32"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Scale", "argument": 1e39}]})"),
         kField + "/m_OnFire/0/argument", "outside the range of float"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Hit", "argument": null}]})"),
         kField + "/m_OnFire/0/argument", "not null"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Hit", "argument": [1]}]})"),
         kField + "/m_OnFire/0/method", "takes an array argument"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe"}]})"), kField + "/m_OnFire/0",
         "needs \"method\""},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Ping", "when": 1}]})"),
         kField + "/m_OnFire/0/when", "unknown key"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Nope", "method": "Ping"}]})"),
         kField + "/m_OnFire/0/component", "unknown component type"},
        {WithFields(R"({"m_OnFire": [{"target": "Q", "component": "Probe", "method": "Ping"}]})"),
         kField + "/m_OnFire/0/target", "no object at path \"Q\""},
        {WithFields(R"({"m_OnFire": [{"target": "B", "component": "Probe", "method": "Ping"}]})"),
         kField + "/m_OnFire/0/component", "object \"B\" has no content_test::Probe"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Greet", "argument": {"ref": "B"}}]})"),
         kField + "/m_OnFire/0/argument/ref", "object \"B\" has no content_test::Probe"},
        {WithFields(R"({"m_OnFire": [{"target": "A", "component": "Probe", "method": "Meet", "argument": {"ref": "W"}}]})"),
         kField + "/m_OnFire/0/argument/ref", "no object at path \"W\""},
    };
    for (const Case& c : cases) {
        // Adds the row's text to a failure, since the checks below look the same for each row.
        SCOPED_TRACE(c.text);
        engine::ContentError e = BuildError(c.text);
        EXPECT_EQ(e.File(), "t.json");
        EXPECT_EQ(e.Pointer(), c.pointer);
        EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.Message();
        // The full text joins file and pointer, and shows the root as "/", whereas Pointer()
        // leaves it empty. A row with an empty pointer therefore looks for "t.json: /".
        EXPECT_NE(std::string(e.what()).find("t.json: " + (c.pointer.empty() ? std::string("/") : c.pointer)),
                  std::string::npos);
    }
    // Looked at once after the loop, so it covers the rows together: a scene that fails to load
    // must not have woken any of its components, not even those that were read before the fault.
    EXPECT_TRUE(Journal().empty());  // nothing was ever activated
}

TEST_F(ContentFixture, DeepNestingIsRefused) {
    // Children nested far deeper than any scene needs: refused at a bound
    // instead of reading recursively until the stack runs out.
    std::string text = R"({"objects": [)";
    const int depth = 2000;
    // Each round opens an object and its list of children, and the second loop closes the same
    // number of both. The JSON is therefore well formed, and its depth is the one thing wrong with
    // it.
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    engine::ContentError e = BuildError(text);
    EXPECT_NE(e.Message().find("nested more than"), std::string::npos) << e.Message();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // It shows that the error lies down the chain of children without fixing the exact bound.
    EXPECT_EQ(e.Pointer().rfind("/objects/0/children/0/children/0", 0), 0u);
    // A nesting within the bound loads.
    std::string fine = R"({"objects": [)";
    // Thirty levels with one object each, so the builder has to report 30 objects. A lower bound
    // in the loader would make this part fail.
    for (int i = 0; i < 30; ++i) fine += R"({"name": "n", "children": [)";
    for (int i = 0; i < 30; ++i) fine += "]}";
    fine += "]}";
    engine::SceneBuilder builder;
    EXPECT_EQ(engine::ContentLoader::BuildText(fine, "t.json", builder).objects, 30);
}

}  // namespace
}  // namespace content_test
