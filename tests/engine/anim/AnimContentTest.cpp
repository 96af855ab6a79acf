// Clips and animator graphs read from asset documents: what they hold, and
// the errors that name the file and the JSON pointer.

#include "engine/content/ContentError.h"
#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

// Both tests hand JSON text to AssetStore::BuildDocument along with a file name and a resource
// name. The first checks the objects that come back and the links between them; the second feeds
// in one faulty asset at a time and checks which file and JSON pointer the thrown ContentError
// carries.
class AnimContentTest : public AnimTest {};

TEST_F(AnimContentTest, AClipAndAGraphReadFromOneDocument) {
    // The graph stands before the clips it names, so its clip references point forward in the
    // document. They resolve because their resource, "Units/Walker", is the name passed to
    // BuildDocument below. Walk lists its events as 0.5 then 0.25, which lets the check on
    // m_Events[0] tell sorted from unsorted.
    const std::string text = R"({"assets": [
      {"type": "AnimatorController", "fields": {
        "m_Parameters": [{"name": "Speed", "type": "Float"}],
        "m_States": [
          {"name": "Idle", "clip": {"resource": "Units/Walker", "name": "Idle"},
           "transitions": [{"destination": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
          {"name": "Walk", "clip": {"resource": "Units/Walker", "name": "Walk"}, "speed": 1.5}],
        "m_DefaultState": "Idle"}},
      {"type": "AnimationClip", "name": "Idle", "fields": {"m_Length": 2, "m_WrapMode": "Loop"}},
      {"type": "AnimationClip", "name": "Walk", "fields": {"m_Length": 1, "m_WrapMode": "Loop",
        "m_Events": [{"time": 0.5, "functionName": "Boom"}, {"time": 0.25, "functionName": "Step", "argument": "Int", "intParameter": 1}],
        "m_Curves": [{"type": "Listener", "field": "m_Alpha", "curve": {"keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}}]}}
    ]})";
    auto assets = AssetStore::BuildDocument(text, "Units/Walker.json", "Units/Walker");
    ASSERT_EQ(assets.size(), 3u);
    // Assets come back in document order: 0 is the graph, 1 is Idle, 2 is Walk. A wrong type makes
    // dynamic_cast give null, and the ASSERT then stops the test before either pointer is used.
    auto* graph = dynamic_cast<AnimatorController*>(assets[0].get());
    auto* walk = dynamic_cast<AnimationClip*>(assets[2].get());
    ASSERT_TRUE(graph && walk);
    // Compares addresses: the state must refer to the very clip object in the returned list, not
    // to an equal one.
    EXPECT_EQ(graph->m_States[1].clip.Get(), walk);
    EXPECT_EQ(graph->FindState(Animator::HashOf("Walk")), 1);
    EXPECT_EQ(graph->defaultStateIndex(), 0);
    ASSERT_EQ(walk->m_Events.size(), 2u);
    EXPECT_EQ(walk->m_Events[0].functionName, "Step");  // sorted by time
    EXPECT_TRUE(walk->isLooping());
}

TEST_F(AnimContentTest, ContentErrorsNameTheFileAndThePointer) {
    struct Case {
        const char* name;
        const char* fields;  // of an AnimationClip, or of a graph when it starts with '!'
        // Always starts with /assets/0, since each case builds a document with a single asset;
        // later numbers are zero-based places in the arrays. In "unregistered method" event 0 is
        // acceptable and event 1 is not, so the pointer must hold 1.
        const char* pointer;
    };
    const Case cases[] = {
        {"negative length", R"({"m_Length": -1})", "/assets/0/fields/m_Length"},
        {"event past the end", R"({"m_Length": 1, "m_Events": [{"time": 1.5, "functionName": "Hit"}]})",
         "/assets/0/fields/m_Events/0/time"},
        {"unregistered method", R"({"m_Events": [{"time": 0, "functionName": "Hit"}, {"time": 0.5, "functionName": "NoSuchMethod"}]})",
         "/assets/0/fields/m_Events/1/functionName"},
        {"curve on an unknown field", R"({"m_Curves": [{"type": "Listener", "field": "m_Nope"}]})", "/assets/0/fields/m_Curves/0"},
        {"curve on a text field", R"({"m_Curves": [{"type": "GameObject", "field": "m_Name"}]})", "/assets/0/fields/m_Curves/0"},
        {"transition to an unknown state",
         R"(!{"m_States": [{"name": "A", "transitions": [{"destination": "B"}]}]})",
         "/assets/0/fields/m_States/0/transitions/0/destination"},
        {"condition on an unknown parameter",
         R"(!{"m_States": [{"name": "A"}], "m_AnyStateTransitions": [{"destination": "A", "conditions": [{"parameter": "Jump"}]}]})",
         "/assets/0/fields/m_AnyStateTransitions/0/conditions/0/parameter"},
        {"mode unfit for the parameter",
         R"(!{"m_Parameters": [{"name": "Speed", "type": "Float"}], "m_States": [{"name": "A", "transitions": [{"destination": "A", "conditions": [{"parameter": "Speed", "mode": "If"}]}]}]})",
         "/assets/0/fields/m_States/0/transitions/0/conditions/0/mode"},
        {"unknown default state", R"(!{"m_States": [{"name": "A"}], "m_DefaultState": "Z"})", "/assets/0/fields/m_DefaultState"},
        {"two states of one name", R"(!{"m_States": [{"name": "A"}, {"name": "A"}]})", "/assets/0/fields/m_States/1/name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The '!' only picks the asset type; `c.fields + 1` skips it below, so it never reaches
        // the JSON.
        const bool graph = c.fields[0] == '!';
        const std::string text = std::string(R"({"assets": [{"type": ")") + (graph ? "AnimatorController" : "AnimationClip") +
                                 R"(", "fields": )" + (graph ? c.fields + 1 : c.fields) + "}]}";
        try {
            AssetStore::BuildDocument(text, "Units/Bad.json", "Units/Bad");
            // A non-fatal failure, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.File(), "Units/Bad.json");
            EXPECT_EQ(e.Pointer(), c.pointer) << e.what();
        }
    }
}

}  // namespace
