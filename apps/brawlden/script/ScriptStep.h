#pragma once
// ScriptStep — one step of a scripted walk and the reader of a walk's file.
//
// A walk is `{"steps": [...]}`, with an optional header `"lessons": true`
// (the battle lessons run); each step is an object with exactly one
// action key:
//   {"click": PATH}  {"tap": PATH}     press at the centre of PATH
//   {"drag": PATH, "to": PATH | "delta": [x, y], "frames": n}   (n >= 1 frames of move, 5 by default)
//   {"key": KEYNAME} {"type": TEXT}
//   {"dump": PATH}                     the subtree's "ui:" lines
//   {"wait": SECONDS}
//   {"until": {"scene" | "active" | "inactive" | "clickable" | "line": TEXT}}
//   {"grant": {"kingLevel": n, "cash": n, "goldcoin": n,
//              "items": {"<item id>": n}, "chars": [{"id": n, "rare": n}]}}
//                                      given to the profile once it has
//                                      loaded (every key optional; whole
//                                      numbers >= 0; "rare" defaults to the
//                                      definition's initial rarity)
//   {"pref": {"key": K, "int" | "float" | "string": V}}
//                                      stores the preference K at once (put
//                                      first, it is there before any record
//                                      reads the preferences)
//   {"pilot": "attack"}                hands the battle to the game's pilot
//                                      once the battle's controls show
//   {"lobby": {"code": n, "type": "<Pb message>", "payload": {<fields>}}}
//                                      raises a lobby-service result on the
//                                      arena event hub as a channel would:
//                                      the payload encoded as that message
//                                      in a Pb::RetInfo of result code n
//                                      (type and payload optional together:
//                                      none gives empty data)
// click, tap, drag, dump, until and pilot take "timeout" (seconds, default 10);
// click, tap and drag take "optional" (skip when PATH does not become
// clickable in time). Anything else is refused: an unknown key, a value of
// the wrong type, a negative or non-finite time. The error names the JSON
// pointer of the value at fault.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

enum class ScriptAction : int32_t {
    Click = 0, Tap = 1, Drag = 2, Key = 3, Type = 4, Dump = 5, Wait = 6, Until = 7, Grant = 8, Pilot = 9, Sdk = 10, Pref = 11,
    Lobby = 12
};
enum class ScriptUntil : int32_t { Scene = 0, Active = 1, Inactive = 2, Clickable = 3, Line = 4 };

// What a grant step gives; each id keeps the JSON pointer of its value, so
// that an id the tables lack is named when the step runs.
struct ScriptGrant {
    struct Entry {
        int32_t id = 0;       // item or character definition id
        int32_t amount = -1;  // item quantity, or a character's rarity (-1: its initial one)
        std::string pointer;  // where the id stands in the walk
    };
    int32_t kingLevel = -1;  // -1: unchanged
    int32_t cash = 0;
    int32_t goldcoin = 0;
    std::vector<Entry> items;
    std::vector<Entry> chars;
};

// What a pref step stores.
struct ScriptPref {
    enum class Kind : int32_t { Int, Float, String };
    std::string key;
    Kind kind = Kind::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
};

struct ScriptStep {
    ScriptAction action = ScriptAction::Wait;   // what it does
    std::string path;                           // the object aimed at (click, tap, drag, dump)
    std::string toPath;                         // drag: the object dragged onto ("" for a delta)
    engine::Vector2 delta;                      // drag: how far, pixels
    int32_t frames = 5;                         // drag: frames the move takes
    engine::KeyCode key = engine::KeyCode::None;  // key: the key
    std::string text;                           // type: the text; until: what is waited for; pilot: its mode; sdk: the callback's text
    std::string method;                         // sdk: the callback sent to the SDK's receiver
    ScriptUntil until = ScriptUntil::Scene;     // until: the condition
    double seconds = 0.0;                       // wait: how long
    double timeout = 10.0;                      // how long it may take
    bool optional = false;                      // skipped when not clickable in time
    ScriptGrant grant;                          // grant: what is given
    ScriptPref pref;                            // pref: what is stored
    uint32_t code = 0;                          // lobby: the result code
    std::string data;                           // lobby: the encoded payload
};

struct ScriptParse {
    std::vector<ScriptStep> steps;  // the walk, in order
    bool lessons = false;           // the header asks for the battle lessons
    std::string error;              // "<pointer>: <what is wrong>", "" when read
};

// Reads a walk from its JSON text.
ScriptParse ParseScript(const std::string& json);
