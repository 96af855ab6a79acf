/*
 * Turns the JSON text of a walk into a list of checked steps, or into one error that points at the
 * value at fault. ParseScript checks the root object and hands each array element to ReadStep,
 * which finds the step's single action key, reads its value with the reader for that action, and
 * then checks the remaining keys against the action. The readers extend a JSON pointer as they
 * descend, and Refuse throws it together with the form expected there. The first refusal ends the
 * reading, so a caller gets a whole walk or no steps.
 */
#include "ScriptStep.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <initializer_list>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/util/json_util.h>
#include <nlohmann/json.hpp>

#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"
#include "realtime/messages/PbMessages.h"

namespace {

using Json = nlohmann::json;

// A refusal: "<pointer>: <what>", caught by ParseScript.
[[noreturn]] void Refuse(const std::string& pointer, const std::string& what) {
    // The empty pointer stands for the whole document, so text that does not parse gives "(root):
    // not JSON".
    throw FormatException((pointer.empty() ? std::string("(root)") : pointer) + ": " + what);
}

// A JSON pointer's token, with "~" and "/" escaped.
std::string Token(const std::string& key) {
    std::string out;
    for (char c : key) {
        // Going character by character keeps the "~" of an inserted "~1" from being escaped again:
        // "a/b~c" becomes "a~1b~0c".
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string Path(const Json& v, const std::string& at) {
    // The test for an empty string has to come before front(), which is undefined on one.
    if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>().front() != '/')
        Refuse(at, "an object path starting with \"/\"");
    return v.get<std::string>();
}

std::string Text(const Json& v, const std::string& at) {
    if (!v.is_string()) Refuse(at, "a string");
    return v.get<std::string>();
}

double Seconds(const Json& v, const std::string& at) {
    // The type test comes first because get<double>() on a string throws the JSON library's own
    // exception, and ParseScript catches only FormatException. The other readers keep the same
    // order of type before value.
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
        Refuse(at, "a number of seconds >= 0");
    return v.get<double>();
}

bool Has(std::initializer_list<ScriptAction> set, ScriptAction a) {
    for (ScriptAction s : set)
        if (s == a) return true;
    return false;
}

struct Named {
    const char* name;
    int32_t value;
};
// The numbers have to equal the values of ScriptAction, since ReadStep casts them straight to the
// enum. kUntils is tied to ScriptUntil in the same way.
constexpr Named kActions[] = {{"click", 0}, {"tap", 1}, {"drag", 2}, {"key", 3},
                              {"type", 4},  {"dump", 5}, {"wait", 6}, {"until", 7}, {"grant", 8}, {"pilot", 9},
                              {"sdk", 10}, {"pref", 11},
                              {"lobby", 12}};
constexpr Named kUntils[] = {{"scene", 0}, {"active", 1}, {"inactive", 2}, {"clickable", 3}, {"line", 4}};

// The result points into a constant table, so it stays valid for good. A key that is not in the
// table gives nullptr, and the comparison is case-sensitive.
template <size_t N>
const Named* Lookup(const Named (&table)[N], const std::string& key) {
    for (const Named& n : table)
        if (key == n.name) return &n;
    return nullptr;
}

int32_t Amount(const Json& v, const std::string& at) {
    // Only a JSON integer counts as whole: 3 passes, 3.0 does not. An unsigned value too large for
    // int64_t, such as 18446744073709551615, converts to -1 and fails the test for negatives.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > INT32_MAX)
        Refuse(at, "a whole number >= 0");
    return static_cast<int32_t>(v.get<int64_t>());
}

// Keys left out keep the defaults of ScriptGrant, so {} is a valid grant that changes no amounts.
// Ids are checked here for their form alone; UIScript::Grant looks them up in the profile's tables
// and uses the stored pointer to name one that is missing.
ScriptGrant ReadGrant(const Json& v, const std::string& at) {
    if (!v.is_object()) Refuse(at, "an object of kingLevel, cash, goldcoin, items, chars");
    ScriptGrant g;
    for (const auto& [key, value] : v.items()) {
        const std::string kat = at + "/" + Token(key);
        if (key == "kingLevel") {
            g.kingLevel = Amount(value, kat);
        } else if (key == "cash") {
            g.cash = Amount(value, kat);
        } else if (key == "goldcoin") {
            g.goldcoin = Amount(value, kat);
        } else if (key == "items") {
            if (!value.is_object()) Refuse(kat, "an object of item ids to quantities");
            for (const auto& [id, qty] : value.items()) {
                const std::string iat = kat + "/" + Token(id);
                size_t used = 0;
                int64_t n = -1;
                try {
                    // stoll stops at the first character that is no digit and reports in used how
                    // far it came: "12ab" gives 12 with used 2 against a size of 4, and is
                    // refused. Text without a number, or one out of range, throws and leaves n at
                    // -1, which is refused too.
                    n = std::stoll(id, &used);
                } catch (const std::exception&) {
                    used = 0;
                }
                if (used != id.size() || n < 0 || n > INT32_MAX) Refuse(iat, "an item id (a whole number)");
                g.items.push_back({static_cast<int32_t>(n), Amount(qty, iat), iat});
            }
        } else if (key == "chars") {
            if (!value.is_array()) Refuse(kat, "an array of {\"id\": n, \"rare\": n}");
            for (size_t i = 0; i < value.size(); ++i) {
                const std::string cat = kat + "/" + std::to_string(i);
                const Json& c = value[i];
                if (!c.is_object() || !c.contains("id")) Refuse(cat, "an object {\"id\": n, \"rare\": n}");
                // The amount stays -1 when "rare" is left out, which Grant takes as the
                // character's initial rarity. The id of 0 is always overwritten, because "id" is
                // known to be present.
                ScriptGrant::Entry e{0, -1, cat + "/id"};
                for (const auto& [ck, cv] : c.items()) {
                    if (ck == "id")
                        e.id = Amount(cv, cat + "/id");
                    else if (ck == "rare")
                        e.amount = Amount(cv, cat + "/rare");
                    else
                        Refuse(cat + "/" + Token(ck), "unknown key for a character");
                }
                g.chars.push_back(e);
            }
        } else {
            Refuse(kat, "unknown key for a grant");
        }
    }
    return g;
}

ScriptPref ReadPref(const Json& v, const std::string& at) {
    // Two keys with "key" among them leave room for exactly one value, so "int" beside "float" is
    // refused here, as is a preference without a value.
    if (!v.is_object() || v.size() != 2 || !v.contains("key"))
        Refuse(at, "an object {\"key\": ..., \"int\" | \"float\" | \"string\": ...}");
    ScriptPref p;
    for (const auto& [key, value] : v.items()) {
        const std::string kat = at + "/" + Token(key);
        if (key == "key") {
            p.key = Text(value, kat);
            if (p.key.empty()) Refuse(kat, "a preference key");
        } else if (key == "int") {
            if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX)
                Refuse(kat, "a 32-bit whole number");
            // The kind records which of the three value fields is filled; TryStep chooses the
            // setter by it.
            p.kind = ScriptPref::Kind::Int;
            p.intValue = static_cast<int32_t>(value.get<int64_t>());
        } else if (key == "float") {
            if (!value.is_number() || !std::isfinite(value.get<double>())) Refuse(kat, "a finite number");
            p.kind = ScriptPref::Kind::Float;
            p.floatValue = value.get<float>();
        } else if (key == "string") {
            p.kind = ScriptPref::Kind::String;
            p.stringValue = Text(value, kat);
        } else {
            Refuse(kat, "unknown key for a preference");
        }
    }
    return p;
}

// A lobby result: its code and its payload encoded as the named schema message.
void ReadLobby(const Json& v, const std::string& at, ScriptStep& step) {
    if (!v.is_object() || !v.contains("code"))
        Refuse(at, "an object {\"code\": n, \"type\": \"<Pb message>\", \"payload\": {...}}");
    if (v.contains("type") != v.contains("payload")) Refuse(at, "\"type\" and \"payload\" go together");
    for (const auto& [key, value] : v.items())
        if (key != "code" && key != "type" && key != "payload") Refuse(at + "/" + Token(key), "unknown key for a lobby result");
    const Json& code = v.at("code");
    if (!code.is_number_integer() || code.get<int64_t>() < 0 || code.get<int64_t>() > INT32_MAX)
        Refuse(at + "/code", "a result code (a whole number >= 0)");
    // The value was held to INT32_MAX above, so the cast to unsigned cannot change it.
    step.code = static_cast<uint32_t>(code.get<int64_t>());
    // Without a type the step keeps its empty text and data, and the result is raised with no
    // payload.
    if (!v.contains("type")) return;
    const Json& type = v.at("type");
    if (!type.is_string()) Refuse(at + "/type", "a message name of the arena schema");
    std::unique_ptr<google::protobuf::Message> message;
    // The loop stops once a message has been made, so the first schema entry with that name is the
    // one used.
    for (int i = 0; i < Zestrun::PbMessages::kMessageCount && !message; ++i)
        if (Zestrun::PbMessages::MessageAt(i)->name() == type.get<std::string>()) message = Zestrun::PbMessages::NewMessage(i);
    if (!message) Refuse(at + "/type", "a message name of the arena schema");
    const Json& payload = v.at("payload");
    if (!payload.is_object()) Refuse(at + "/payload", "an object of the message's fields");
    // With its default options the protobuf parser refuses field names the message lacks, so a
    // misspelt field is reported here instead of being dropped from the payload.
    const auto status = google::protobuf::util::JsonStringToMessage(payload.dump(), message.get());
    if (!status.ok()) Refuse(at + "/payload", "not a " + type.get<std::string>() + ": " + std::string(status.message()));
    step.text = type.get<std::string>();
    step.data = message->SerializeAsString();
}

// Reads in two passes, because the keys allowed beside the action depend on which action it is.
// The first pass finds the action; after its value is read, the second goes through the other
// keys.
ScriptStep ReadStep(const Json& j, const std::string& at) {
    if (!j.is_object()) Refuse(at, "a step object");
    ScriptStep step;
    std::string actionKey;
    // The JSON library iterates an object in sorted key order, not in the order of the text. A
    // step with "tap" written before "click" therefore takes click as its action and names tap as
    // the second one.
    for (const auto& [key, value] : j.items())
        if (const Named* n = Lookup(kActions, key)) {
            if (!actionKey.empty()) Refuse(at + "/" + Token(key), "a second action beside \"" + actionKey + "\"");
            actionKey = key;
            step.action = static_cast<ScriptAction>(n->value);
        }
    if (actionKey.empty()) Refuse(at, "a step needs one action: click, tap, drag, key, type, dump, wait, until, grant, pilot, sdk, pref or lobby");
    const Json& v = j.at(actionKey);
    const std::string vat = at + "/" + actionKey;
    switch (step.action) {
        case ScriptAction::Click:
        case ScriptAction::Tap:
        case ScriptAction::Drag:
        case ScriptAction::Dump: step.path = Path(v, vat); break;
        case ScriptAction::Key: {
            int64_t code = 0;
            if (!v.is_string() || !engine::TypeOf<engine::KeyCode>()->FindEnumValue(v.get<std::string>(), code))
                Refuse(vat, "a key name");
            step.key = static_cast<engine::KeyCode>(code);
            break;
        }
        case ScriptAction::Type: step.text = Text(v, vat); break;
        case ScriptAction::Wait: step.seconds = Seconds(v, vat); break;
        case ScriptAction::Grant: step.grant = ReadGrant(v, vat); break;
        case ScriptAction::Pref: step.pref = ReadPref(v, vat); break;
        case ScriptAction::Lobby: ReadLobby(v, vat, step); break;
        case ScriptAction::Pilot:
            if (!v.is_string() || v.get<std::string>() != "attack") Refuse(vat, "\"attack\"");
            step.text = v.get<std::string>();
            break;
        case ScriptAction::Sdk: {
            if (!v.is_object() || !v.contains("method") || !v.contains("text"))
                Refuse(vat, "an object {\"method\": ..., \"text\": ...}");
            for (const auto& [key, value] : v.items()) {
                const std::string kat = vat + "/" + Token(key);
                if (key == "method") {
                    step.method = Text(value, kat);
                    if (step.method.empty()) Refuse(kat, "a callback name");
                } else if (key == "text") {
                    step.text = Text(value, kat);
                } else {
                    Refuse(kat, "unknown key for an SDK callback");
                }
            }
            break;
        }
        case ScriptAction::Until: {
            if (!v.is_object() || v.size() != 1) Refuse(vat, "an object with one of scene, active, inactive, clickable, line");
            const std::string key = v.begin().key();
            const Named* n = Lookup(kUntils, key);
            if (!n) Refuse(vat + "/" + Token(key), "unknown condition");
            step.until = static_cast<ScriptUntil>(n->value);
            // Scene names and awaited lines are free text. The other three conditions aim at an
            // object, so their value must be a path.
            step.text = step.until == ScriptUntil::Scene || step.until == ScriptUntil::Line
                            ? Text(v.begin().value(), vat + "/" + key)
                            : Path(v.begin().value(), vat + "/" + key);
            break;
        }
    }
    using A = ScriptAction;
    for (const auto& [key, value] : j.items()) {
        const std::string kat = at + "/" + Token(key);
        if (key == actionKey) continue;
        // A timeout belongs to the actions that may be tried again over several frames. On a wait,
        // key, type, pref or lobby step it is refused as an unknown key.
        if (key == "timeout" && Has({A::Click, A::Tap, A::Drag, A::Dump, A::Until, A::Grant, A::Pilot, A::Sdk}, step.action)) {
            step.timeout = Seconds(value, kat);
        } else if (key == "optional" && Has({A::Click, A::Tap, A::Drag}, step.action)) {
            if (!value.is_boolean()) Refuse(kat, "true or false");
            step.optional = value.get<bool>();
        } else if (key == "to" && step.action == A::Drag) {
            step.toPath = Path(value, kat);
        } else if (key == "frames" && step.action == A::Drag) {
            step.frames = Amount(value, kat);
            // Amount lets 0 through, but OnFrame divides by the number of frames, so a drag needs
            // at least 1.
            if (step.frames < 1) Refuse(kat, "a whole number of frames >= 1");
        } else if (key == "delta" && step.action == A::Drag) {
            if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number() ||
                !std::isfinite(value[0].get<double>()) || !std::isfinite(value[1].get<double>()))
                Refuse(kat, "two numbers [x, y]");
            step.delta = {value[0].get<float>(), value[1].get<float>()};
        } else {
            Refuse(kat, "unknown key for a " + actionKey + " step");
        }
    }
    // The two results are equal when both keys are there or neither is. With "delta" alone toPath
    // stays empty, which is how TryStep knows to use the distance.
    if (step.action == A::Drag && j.contains("to") == j.contains("delta"))
        Refuse(at, "a drag needs one of \"to\" and \"delta\"");
    return step;
}

}  // namespace

ScriptParse ParseScript(const std::string& json) {
    ScriptParse out;
    // The last argument turns the parser's exceptions off, so malformed text comes back as a
    // discarded value, which is tested before anything else is read from it.
    const Json root = Json::parse(json, nullptr, false);
    try {
        if (root.is_discarded()) Refuse("", "not JSON");
        if (!root.is_object()) Refuse("", "an object {\"steps\": [...]}");
        // All keys of the root are checked before the first step is read, so an unknown header key
        // is reported ahead of a fault inside a step.
        for (const auto& [key, value] : root.items()) {
            if (key == "lessons") {
                if (!value.is_boolean()) Refuse("/lessons", "true or false");
                out.lessons = value.get<bool>();
            } else if (key != "steps") {
                Refuse("/" + Token(key), "unknown key");
            }
        }
        if (!root.contains("steps")) Refuse("/steps", "missing");
        const Json& steps = root.at("steps");
        if (!steps.is_array()) Refuse("/steps", "an array of steps");
        // Indexes count from 0: a negative timeout in the second step gives "/steps/1/timeout: a
        // number of seconds >= 0".
        for (size_t i = 0; i < steps.size(); ++i)
            out.steps.push_back(ReadStep(steps[i], "/steps/" + std::to_string(i)));
    } catch (const FormatException& e) {
        // The steps read before the fault go as well. An empty "steps" array is valid and also
        // leaves the list empty, so a failure shows in error and not in the list.
        out.steps.clear();
        out.error = e.what();
    }
    return out;
}
