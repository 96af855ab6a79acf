/*
 * Tests the links that scene text makes between objects: references held in fields and listeners
 * bound to events. Each scene is loaded through the fixture, so the links are checked on live
 * components. Listener calls are observed through the journal, where the target methods write
 * their name and argument, and which is cleared after loading so that only the invoked calls
 * remain. The last case builds text that must fail and compares the place and wording of the
 * error.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"

namespace content_test {
namespace {

// References are tried in a plain field, a list, a nested struct and an object held by pointer. A
// path resolves with or without a leading slash, and the declared type of the field decides
// whether it receives the object, its transform or another component.
TEST_F(ContentFixture, ReferencesResolveToObjectsAndComponents) {
    LoadScene("Refs", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {
            "m_Other": {"ref": "/Group/Second"},
            "m_Object": {"ref": "Group/Dup"},
            "m_Transform": {"ref": "Group"},
            "m_Friends": [{"ref": "A"}, null, {"ref": "Group/Second", "component": "Probe"}],
            "m_Slot": {"who": {"ref": "A"}},
            "m_Loot": {"owner": {"ref": "Group/Second"}}
        }}]},
        {"name": "Group", "children": [
            {"name": "Dup", "tag": "first"},
            {"name": "Second", "components": [{"type": "Badge"}, {"type": "Probe"}]},
            {"name": "Dup", "tag": "second"}
        ]}
    ]})");
    engine::GameObject* a = engine::GameObject::Find("A");
    engine::GameObject* second = engine::GameObject::Find("/Group/Second");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(second, nullptr);
    auto* p = a->GetComponent<Probe>();
    EXPECT_EQ(p->m_Other.Get(), second->GetComponent<Probe>());       // the component of the field's type
    EXPECT_EQ(p->m_Object->tag(), "first");                          // the first child of that name
    EXPECT_EQ(p->m_Transform.Get(), engine::GameObject::Find("Group")->transform());
    // The null entry keeps its place as an empty reference, so the list has 3 elements and the
    // indexes still match the text.
    ASSERT_EQ(p->m_Friends.size(), 3u);
    EXPECT_EQ(p->m_Friends[0].Get(), p);
    EXPECT_FALSE(p->m_Friends[1]);
    EXPECT_EQ(p->m_Friends[2].Get(), second->GetComponent<Probe>());
    EXPECT_EQ(p->m_Slot.who.Get(), p);
    // The text gives no "$type" here, so the object is made from the field's declared type.
    ASSERT_NE(p->m_Loot, nullptr);
    EXPECT_EQ(p->m_Loot->owner.Get(), second->GetComponent<Probe>());
}

// Each listener covers one form of argument. One without "argument" gets the event's value if its
// method takes it, as Hit does, or is called with nothing, as Ping is; a fixed argument replaces
// the event's value.
TEST_F(ContentFixture, BoundListenersCallTheirTargets) {
    LoadScene("Listen", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"m_OnFire": [
            {"target": "B", "component": "Probe", "method": "Ping"},
            {"target": "B", "component": "Probe", "method": "Hit"},
            {"target": "B", "component": "Probe", "method": "Hit", "argument": 40},
            {"target": "B", "component": "Probe", "method": "Scale", "argument": 2},
            {"target": "B", "component": "Probe", "method": "Toggle", "argument": false},
            {"target": "B", "component": "Probe", "method": "Say", "argument": "hello"},
            {"target": "B", "component": "Probe", "method": "Meet", "argument": {"ref": "A"}},
            {"target": "B", "component": "Probe", "method": "Greet", "argument": {"ref": "A"}}
        ]}}]},
        {"name": "B", "components": [{"type": "Probe"}]}
    ]})");
    auto* a = engine::GameObject::Find("A")->GetComponent<Probe>();
    auto* b = engine::GameObject::Find("B")->GetComponent<Probe>();
    ASSERT_EQ(a->m_OnFire.BoundListenerCount(), 8u);
    EXPECT_EQ(a->m_OnFire.BoundListeners()[0].target.Get(), b);
    // Loading already wrote the "created" lines of both probes; they would otherwise come before
    // the calls.
    Journal().clear();
    int runtime = 0;
    a->m_OnFire.AddListener([&](int v) { runtime += v; });
    a->m_OnFire.Invoke(7);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"B.Ping", "B.Hit(7)", "B.Hit(40)", "B.Scale(2.000000)",
                                                   "B.Toggle(off)", "B.Say(hello)", "B.Meet(A)", "B.Greet(A)"}));
    // The first Hit passes on the event's 7 and the second its fixed 40, giving 47. The listener
    // added at run time gets 7, whatever the bound ones have fixed.
    EXPECT_EQ(b->m_Hits, 47);
    EXPECT_EQ(runtime, 7);
}

// Look is registered in two forms under one name, and the length of the array picks between them:
// [1, 2, 3] reaches the Vector3 form and [4, 5] the Vector2 form, which the journal shows as
// Look2.
TEST_F(ContentFixture, BoundListenersTakeValueArguments) {
    LoadScene("Stick", R"({"objects": [
        {"name": "Pad", "components": [{"type": "Stick", "fields": {"m_OnValueChanged": [
            {"target": "Ui", "component": "Screen", "method": "OnJoystickValueChanged"},
            {"target": "Ui", "component": "Screen", "method": "Look", "argument": [1, 2, 3]},
            {"target": "Ui", "component": "Screen", "method": "Look", "argument": [4, 5]},
            {"target": "Ui", "component": "Screen", "method": "OnJoystickValueChanged", "argument": [6, 0]},
            {"target": "Ui", "component": "Screen", "method": "Look"}
        ]}}]},
        {"name": "Ui", "components": [{"type": "Screen"}]}
    ]})");
    engine::GameObject* pad = engine::GameObject::Find("Pad");
    ASSERT_NE(pad, nullptr);
    auto* stick = pad->GetComponent<Stick>();
    ASSERT_EQ(stick->m_OnValueChanged.BoundListenerCount(), 5u);
    // A copy keeps the bound value arguments.
    engine::GameObject* copy = engine::Instantiate(pad);
    ASSERT_NE(copy, nullptr);
    Journal().clear();
    // The original and the copy are invoked with different vectors, so the first five journal
    // lines belong to the original and the last five to the copy. Only the two listeners without
    // an argument differ between the halves; the fixed values repeat.
    stick->m_OnValueChanged.Invoke(engine::Vector2(0.25f, -0.5f));
    copy->GetComponent<Stick>()->m_OnValueChanged.Invoke(engine::Vector2(1, 0));
    // Without a fixed argument the event's vector reaches the form taking a Vector2.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Changed(0.25, -0.50)", "Look(1.00, 2.00, 3.00)",
                                                   "Look2(4.00, 5.00)", "Changed(6.00, 0.00)",
                                                   "Look2(0.25, -0.50)", "Changed(1.00, 0.00)",
                                                   "Look(1.00, 2.00, 3.00)", "Look2(4.00, 5.00)",
                                                   "Changed(6.00, 0.00)", "Look2(1.00, 0.00)"}));
}

// Where the error points depends on how far the matching got. Four numbers or a boolean fit no
// form of Look, so the method is at fault; [1, "a"] has the length of the Vector2 form, so the
// error lies at element 1. Face is refused without a fixed argument even though the event carries
// a vector.
TEST_F(ContentFixture, ValueArgumentsOfNoMatchingFormAreErrors) {
    const std::string head = R"({"objects": [{"name": "Ui", "components": [{"type": "Screen"}]},
        {"name": "Pad", "components": [{"type": "Stick", "fields": {"m_OnValueChanged": [
            {"target": "Ui", "component": "Screen", )";
    const std::string tail = "}]}}]}]}";
    struct Case {
        const char* listener;  // the listener's method and argument
        const char* place;     // JSON pointer of the error
        const char* message;   // part of the message
    } cases[] = {
        {R"("method": "Look", "argument": [1, 2, 3, 4])", "/method", "takes an array argument"},
        {R"("method": "Look", "argument": [1, "a"])", "/argument/1", "expected a number"},
        {R"("method": "Face")", "/method", "can be called without an argument"},
        {R"("method": "Look", "argument": true)", "/method", "takes a boolean argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listener);
        const engine::ContentError e = BuildError(head + c.listener + tail);
        // Ui comes first in the text, so Pad is /objects/1; the 0 before the case's own part is
        // the single listener in the list.
        EXPECT_EQ(e.Pointer(), std::string("/objects/1/components/0/fields/m_OnValueChanged/0") + c.place);
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace content_test
