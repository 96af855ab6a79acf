/*
 * Builds the project's table of named axes, either from JSON text or from a built-in set. LoadFile
 * hands the file's content to LoadText, which walks the entries of /input/axes: each starts from
 * default field values, takes the fields present and is range-checked. The Read helpers share one
 * contract: an absent field succeeds and leaves its target alone, while a bad one sets error and
 * returns false. Entries gather in a local object that replaces the settings at the end, so a
 * failed load changes nothing.
 */
#include "engine/input/InputAxis.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

namespace {

using Json = nlohmann::json;

// Turns snap on, which a plain InputAxis leaves off. An axis listed in a project file therefore
// has to set "snap" to true to behave like these.
InputAxis KeyAxis(std::string name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
    InputAxis a;
    a.name = std::move(name);
    a.negative = neg;
    a.positive = pos;
    a.altNegative = altNeg;
    a.altPositive = altPos;
    a.snap = true;
    return a;
}

// At 1000 units a second a frame of 16 ms allows a step of 16, far more than the distance of 1, so
// UpdateAxes reaches the target in a single frame.
InputAxis Button(std::string name, KeyCode pos, KeyCode altPos) {
    InputAxis a;
    a.name = std::move(name);
    a.positive = pos;
    a.altPositive = altPos;
    // A button reads at once and lets go at once.
    a.gravity = 1000.0f;
    a.sensitivity = 1000.0f;
    return a;
}

// The value is pixels times sensitivity, so a move of 20 pixels in a frame reads as 2.0 and is not
// limited to 1. With dead at 0 even the smallest movement counts.
InputAxis MouseAxis(std::string name, InputAxisKind kind) {
    InputAxis a;
    a.name = std::move(name);
    a.kind = kind;
    a.gravity = 0.0f;
    a.sensitivity = 0.1f;
    a.dead = 0.0f;
    return a;
}

bool ReadKey(const Json& entry, const char* field, KeyCode& out, const std::string& where, std::string& error) {
    auto it = entry.find(field);
    if (it == entry.end()) return true;
    if (!it->is_string()) {
        error = where + "/" + field + ": a key name is a text";
        return false;
    }
    int64_t value = 0;
    // ParseEnum writes a 64-bit number, so the result goes into value first and is cast into out
    // only on success.
    if (!TypeOf<KeyCode>()->ParseEnum(it->get<std::string>(), value)) {
        error = where + "/" + field + ": unknown key \"" + it->get<std::string>() + "\"";
        return false;
    }
    out = static_cast<KeyCode>(value);
    return true;
}

bool ReadNumber(const Json& entry, const char* field, float& out, const std::string& where, std::string& error) {
    auto it = entry.find(field);
    if (it == entry.end()) return true;
    if (!it->is_number()) {
        error = where + "/" + field + ": a number is expected";
        return false;
    }
    const double v = it->get<double>();
    // Tested on the double, before narrowing, so the cast to float cannot overflow. Negative rates
    // are refused because MoveTowards would step away from its target with one.
    if (!std::isfinite(v) || v < 0.0 || v > 1e6) {
        error = where + "/" + field + ": a number from 0 to 1000000 is expected";
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ReadBool(const Json& entry, const char* field, bool& out, const std::string& where, std::string& error) {
    auto it = entry.find(field);
    if (it == entry.end()) return true;
    if (!it->is_boolean()) {
        error = where + "/" + field + ": true or false is expected";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

InputSettings InputSettings::Defaults() {
    InputSettings s;
    s.axes.push_back(KeyAxis("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D));
    s.axes.push_back(KeyAxis("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W));
    s.axes.push_back(KeyAxis("HorizontalFire", KeyCode::J, KeyCode::L, KeyCode::None, KeyCode::None));
    s.axes.push_back(KeyAxis("VerticalFire", KeyCode::K, KeyCode::I, KeyCode::None, KeyCode::None));
    s.axes.push_back(MouseAxis("Mouse X", InputAxisKind::MouseX));
    s.axes.push_back(MouseAxis("Mouse Y", InputAxisKind::MouseY));
    s.axes.push_back(Button("Submit", KeyCode::Return, KeyCode::Space));
    s.axes.push_back(Button("Cancel", KeyCode::Escape, KeyCode::None));
    return s;
}

bool InputSettings::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // Any failure to open counts as a missing file: the defaults are used and the call succeeds.
    if (!in) {
        *this = Defaults();
        return true;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!LoadText(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool InputSettings::LoadText(const std::string& text, std::string& error) {
    // The false argument turns parse exceptions off: bad JSON comes back as a discarded value,
    // which the next test catches.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto input = root.find("input");
    if (input == root.end()) {
        *this = Defaults();
        return true;
    }
    if (!input->is_object() || !input->contains("axes") || !(*input)["axes"].is_array()) {
        error = "/input: an object with an \"axes\" list is expected";
        return false;
    }
    InputSettings read;
    // An empty list is accepted and yields settings with no axes; the defaults do not stand in for
    // it.
    const Json& list = (*input)["axes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "/input/axes/" + std::to_string(i);
        const Json& e = list[i];
        if (!e.is_object()) {
            error = where + ": an axis is an object";
            return false;
        }
        auto name = e.find("name");
        if (name == e.end() || !name->is_string() || name->get<std::string>().empty()) {
            error = where + "/name: an axis needs a name";
            return false;
        }
        InputAxis a;
        a.name = name->get<std::string>();
        if (auto mouse = e.find("mouse"); mouse != e.end()) {
            const std::string m = mouse->is_string() ? mouse->get<std::string>() : "";
            if (m != "x" && m != "y") {
                error = where + "/mouse: \"x\" or \"y\" is expected";
                return false;
            }
            // Replaces the whole entry with mouse defaults, so it must run before the fields below
            // are read; later it would wipe a sensitivity the file had set.
            a = MouseAxis(a.name, m == "x" ? InputAxisKind::MouseX : InputAxisKind::MouseY);
        }
        if (!ReadKey(e, "negative", a.negative, where, error) || !ReadKey(e, "positive", a.positive, where, error) ||
            !ReadKey(e, "altNegative", a.altNegative, where, error) ||
            !ReadKey(e, "altPositive", a.altPositive, where, error) ||
            !ReadNumber(e, "gravity", a.gravity, where, error) ||
            !ReadNumber(e, "sensitivity", a.sensitivity, where, error) ||
            !ReadNumber(e, "dead", a.dead, where, error) || !ReadBool(e, "snap", a.snap, where, error) ||
            !ReadBool(e, "invert", a.invert, where, error))
            return false;
        // ReadNumber lets through values up to 1000000, but key and pad values never exceed 1 in
        // magnitude, and a dead zone above that would make them read 0 for good.
        if (a.dead >= 1.0f) {
            error = where + "/dead: a dead zone below 1 is expected";
            return false;
        }
        read.axes.push_back(std::move(a));
    }
    *this = std::move(read);
    return true;
}

}  // namespace engine
