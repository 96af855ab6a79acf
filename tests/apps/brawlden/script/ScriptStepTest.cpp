// The walk reader: what it takes from each kind of step, and the pointer
// its refusal names for each kind of bad input.

#include <gtest/gtest.h>

#include "apps/brawlden/script/ScriptStep.h"

namespace {

// Each element of the array becomes one entry of p.steps in the same order, so index i below is
// the i-th line of the JSON. A step that leaves a key out shows its default and a step that gives
// the key shows the override: steps 0 and 1 do this for timeout and optional, steps 2 and 3 for
// frames.
TEST(ScriptStepTest, ReadsEachActionWithItsDefaultsAndOptions) {
    const ScriptParse p = ParseScript(R"({"steps": [
        {"click": "/A/B"},
        {"tap": "/A", "timeout": 2.5, "optional": true},
        {"drag": "/A", "delta": [10, -4]},
        {"drag": "/A", "to": "/C", "frames": 20},
        {"key": "Escape"},
        {"type": "hi"},
        {"dump": "/A"},
        {"wait": 0.25},
        {"until": {"line": "popup: X"}, "timeout": 0},
        {"until": {"inactive": "/A/B"}},
        {"pilot": "attack", "timeout": 30}
    ]})");
    // The error is checked first because a refused script carries no steps. The ASSERT on the size
    // then guards the indexing below, which would read past the end of a shorter vector.
    ASSERT_EQ(p.error, "");
    EXPECT_FALSE(p.lessons);
    ASSERT_EQ(p.steps.size(), 11u);
    EXPECT_EQ(p.steps[0].action, ScriptAction::Click);
    EXPECT_EQ(p.steps[0].path, "/A/B");
    // The click gives no timeout, so this is the default of 10 seconds.
    EXPECT_EQ(p.steps[0].timeout, 10.0);
    EXPECT_FALSE(p.steps[0].optional);
    EXPECT_EQ(p.steps[1].action, ScriptAction::Tap);
    EXPECT_EQ(p.steps[1].timeout, 2.5);
    EXPECT_TRUE(p.steps[1].optional);
    EXPECT_EQ(p.steps[2].delta, engine::Vector2(10, -4));
    // A drag has either a delta or a target path. The delta form leaves toPath empty, so the two
    // forms can be told apart after parsing.
    EXPECT_EQ(p.steps[2].toPath, "");
    EXPECT_EQ(p.steps[2].frames, 5);
    EXPECT_EQ(p.steps[3].toPath, "/C");
    EXPECT_EQ(p.steps[3].frames, 20);
    EXPECT_EQ(p.steps[4].key, engine::KeyCode::Escape);
    EXPECT_EQ(p.steps[5].text, "hi");
    EXPECT_EQ(p.steps[6].action, ScriptAction::Dump);
    EXPECT_EQ(p.steps[7].seconds, 0.25);
    EXPECT_EQ(p.steps[8].until, ScriptUntil::Line);
    EXPECT_EQ(p.steps[8].text, "popup: X");
    // A timeout of 0 that is written out stays 0 and does not fall back to the default of 10.
    EXPECT_EQ(p.steps[8].timeout, 0.0);
    EXPECT_EQ(p.steps[9].until, ScriptUntil::Inactive);
    // The argument of an until step goes into text whatever the condition is: a piece of a printed
    // line for Line, an object path for Inactive. The until field says how text must be read, and
    // path is not used for it here.
    EXPECT_EQ(p.steps[9].text, "/A/B");
    EXPECT_EQ(p.steps[10].action, ScriptAction::Pilot);
    // The pilot's mode shares the text field as well, so action has to be looked at before text.
    EXPECT_EQ(p.steps[10].text, "attack");
    EXPECT_EQ(p.steps[10].timeout, 30.0);
    // The lessons flag sits beside steps and not inside a step. An empty steps array is accepted,
    // so a script may hold this flag alone.
    EXPECT_TRUE(ParseScript(R"({"lessons": true, "steps": []})").lessons);
}

// Each row goes through ParseScript by itself and must be refused with a message that starts with
// the expected text. The pointer leads to the deepest value that can be blamed: a wrong value
// names its key, while a missing action or a drag with both or neither of its ends names the whole
// step.
TEST(ScriptStepTest, RefusalsNameTheJsonPointerAtFault) {
    struct Case {
        const char* json;
        const char* error;  // the pointer and what it should hold
    };
    // Indices in the pointers count from zero, so a fault in the second step reads /steps/1. A key
    // is escaped as JSON Pointer asks, with ~ written as ~0 and / as ~1, which turns a/b~ into
    // a~1b~0. The row with two actions stops at "/steps/1/", so it leaves open which of the two
    // keys is named.
    const Case cases[] = {
        {"{\"steps\": [", "(root): not JSON"},
        {"[]", "(root): an object {\"steps\": [...]}"},
        {"{}", "/steps: missing"},
        {"{\"steps\": {}}", "/steps: an array of steps"},
        {"{\"steps\": [], \"extra\": 1}", "/extra: unknown key"},
        {"{\"steps\": [3]}", "/steps/0: a step object"},
        {"{\"steps\": [{}]}", "/steps/0: a step needs one action"},
        {"{\"steps\": [{\"wait\": 1}, {\"click\": \"/A\", \"tap\": \"/B\"}]}", "/steps/1/"},
        {"{\"steps\": [{\"click\": \"/A\", \"colour\": 1}]}", "/steps/0/colour: unknown key for a click step"},
        {"{\"steps\": [{\"wait\": 1, \"optional\": true}]}", "/steps/0/optional: unknown key for a wait step"},
        {"{\"steps\": [{\"click\": 4}]}", "/steps/0/click: an object path"},
        {"{\"steps\": [{\"click\": \"A\"}]}", "/steps/0/click: an object path"},
        {"{\"steps\": [{\"click\": \"/A\", \"optional\": 1}]}", "/steps/0/optional: true or false"},
        {"{\"steps\": [{\"wait\": -1}]}", "/steps/0/wait: a number of seconds >= 0"},
        {"{\"steps\": [{\"wait\": \"1\"}]}", "/steps/0/wait: a number of seconds >= 0"},
        {"{\"steps\": [{\"click\": \"/A\", \"timeout\": -0.5}]}", "/steps/0/timeout: a number of seconds >= 0"},
        {"{\"steps\": [{\"key\": \"NoSuchKey\"}]}", "/steps/0/key: a key name"},
        {"{\"steps\": [{\"type\": 5}]}", "/steps/0/type: a string"},
        {"{\"steps\": [{\"drag\": \"/A\"}]}", "/steps/0: a drag needs one of"},
        {"{\"steps\": [{\"drag\": \"/A\", \"to\": \"/B\", \"delta\": [1, 2]}]}", "/steps/0: a drag needs one of"},
        {"{\"steps\": [{\"drag\": \"/A\", \"delta\": [1]}]}", "/steps/0/delta: two numbers"},
        {"{\"steps\": [{\"until\": \"scene\"}]}", "/steps/0/until: an object with one of"},
        {"{\"steps\": [{\"until\": {\"scene\": \"A\", \"line\": \"B\"}}]}", "/steps/0/until: an object with one of"},
        {"{\"steps\": [{\"until\": {\"colour\": \"A\"}}]}", "/steps/0/until/colour: unknown condition"},
        {"{\"steps\": [{\"until\": {\"active\": \"A\"}}]}", "/steps/0/until/active: an object path"},
        {"{\"steps\": [{\"until\": {\"line\": 2}}]}", "/steps/0/until/line: a string"},
        {"{\"steps\": [{\"click\": \"/A\", \"a/b~\": 1}]}", "/steps/0/a~1b~0: unknown key"},
        {"{\"steps\": [], \"lessons\": 1}", "/lessons: true or false"},
        {"{\"steps\": [{\"pilot\": \"idle\"}]}", "/steps/0/pilot: \"attack\""},
        {"{\"steps\": [{\"pilot\": \"attack\", \"optional\": true}]}", "/steps/0/optional: unknown key for a pilot step"},
        {"{\"steps\": [{\"drag\": \"/A\", \"delta\": [1, 2], \"frames\": 0}]}", "/steps/0/frames: a whole number of frames >= 1"},
        {"{\"steps\": [{\"click\": \"/A\", \"frames\": 3}]}", "/steps/0/frames: unknown key for a click step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const ScriptParse p = ParseScript(c.json);
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // error begins with the expected text. The actual message is printed on failure because
        // the rows hold only its beginning.
        EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
        // A refusal must not hand back the steps read before the fault. The row with a good wait
        // step ahead of the bad one depends on this: its first step has to be dropped too.
        EXPECT_TRUE(p.steps.empty());
    }
}

}  // namespace

namespace {

// The first half reads one full grant and the second half walks through refusals. Items are an
// object keyed by id, while characters are an array of objects, and this decides how their
// pointers are built.
TEST(ScriptStepTest, GrantReadsItsAmountsAndRefusesBadOnes) {
    const ScriptParse p = ParseScript(R"({"steps": [{"grant": {"kingLevel": 30, "cash": 500, "goldcoin": 7,
        "items": {"4207": 12}, "chars": [{"id": 1003, "rare": 2}, {"id": 1002}]}}]})");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.steps.size(), 1u);
    const ScriptGrant& g = p.steps[0].grant;
    EXPECT_EQ(p.steps[0].action, ScriptAction::Grant);
    EXPECT_EQ(g.kingLevel, 30);
    EXPECT_EQ(g.cash, 500);
    EXPECT_EQ(g.goldcoin, 7);
    ASSERT_EQ(g.items.size(), 1u);
    // The id comes from the JSON key, which is a string, so "4207" has to turn into a number. A
    // key such as "shard" is refused below.
    EXPECT_EQ(g.items[0].id, 4207);
    EXPECT_EQ(g.items[0].amount, 12);
    // The pointer is kept next to the amount it came from. For an item it ends in the id itself,
    // for a character in the array index and then the id key.
    EXPECT_EQ(g.items[0].pointer, "/steps/0/grant/items/4207");
    ASSERT_EQ(g.chars.size(), 2u);
    // For a character the amount field holds the value of rare, not a count.
    EXPECT_EQ(g.chars[0].amount, 2);
    // A missing rare is stored as -1, which keeps it apart from a given 0. The cases below refuse
    // a written -1, so this value can only mean that the key was left out.
    EXPECT_EQ(g.chars[1].amount, -1) << "the initial rarity";
    EXPECT_EQ(g.chars[1].pointer, "/steps/0/grant/chars/1/id");

    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"steps": [{"grant": 3}]})", "/steps/0/grant: an object of"},
        {R"({"steps": [{"grant": {"cash": -1}}]})", "/steps/0/grant/cash: a whole number >= 0"},
        {R"({"steps": [{"grant": {"cash": 1.5}}]})", "/steps/0/grant/cash: a whole number >= 0"},
        {R"({"steps": [{"grant": {"gems": 1}}]})", "/steps/0/grant/gems: unknown key for a grant"},
        {R"({"steps": [{"grant": {"items": {"4207": -2}}}]})", "/steps/0/grant/items/4207: a whole number >= 0"},
        {R"({"steps": [{"grant": {"items": {"shard": 2}}}]})", "/steps/0/grant/items/shard: an item id"},
        {R"({"steps": [{"grant": {"chars": [{"rare": 1}]}}]})", "/steps/0/grant/chars/0: an object"},
        {R"({"steps": [{"grant": {"chars": [{"id": 1001, "level": 3}]}}]})",
         "/steps/0/grant/chars/0/level: unknown key for a character"},
        {R"({"steps": [{"grant": {"chars": [{"id": 1001, "rare": -1}]}}]})", "/steps/0/grant/chars/0/rare: a whole"},
        {R"({"steps": [{"grant": {}, "optional": true}]})", "/steps/0/optional: unknown key for a grant step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const ScriptParse bad = ParseScript(c.json);
        EXPECT_EQ(bad.error.rfind(c.error, 0), 0u) << bad.error;
        EXPECT_TRUE(bad.steps.empty());
    }
}

}  // namespace
