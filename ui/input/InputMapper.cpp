/*
 * Translates logical names through two lazily loaded maps and passes the result to the engine's
 * input or back to the caller. Lookups and changes reach the maps through Loaded, so the stored
 * entries are in place first. A change acts on the map at once but reaches the preferences only
 * when saved, as text that loadDictionary can read back.
 */
#include "ui/input/InputMapper.h"

#include "engine/core/app/Static.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"

namespace {

struct Maps {
    bool loaded = false;    // read from the preferences
    InputMapper::Map axis;    // logical axis -> engine axis
    InputMapper::Map button;  // logical button -> engine button
};
engine::Static<Maps> s_Maps;

Maps& Loaded() {
    Maps& m = *s_Maps;
    if (!m.loaded) {
        // Set before the read, so the preferences are read once even when they hold nothing; an
        // empty map then passes names through unchanged.
        m.loaded = true;
        const std::string axis = engine::Preferences::GetString(InputMapper::kAxisKey);
        if (!axis.empty()) InputMapper::loadDictionary(m.axis, axis);
        const std::string button = engine::Preferences::GetString(InputMapper::kButtonKey);
        if (!button.empty()) InputMapper::loadDictionary(m.button, button);
    }
    return m;
}

// A lookup without building a key string for each call.
const std::string* Find(const InputMapper::Map& map, std::string_view name) {
    // The std::less<> in Map is what lets find take a string_view.
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

float InputMapper::GetAxis(std::string_view name) {
    const std::string* t = Find(Loaded().axis, name);
    // Translation is a single step: with A mapped to B and B to C, asking for A reads B in the
    // engine.
    return engine::Input::GetAxis(t ? std::string_view(*t) : name);
}

float InputMapper::GetAxisRaw(std::string_view name) {
    const std::string* t = Find(Loaded().axis, name);
    return engine::Input::GetAxisRaw(t ? std::string_view(*t) : name);
}

bool InputMapper::GetButton(std::string_view name) {
    const std::string* t = Find(Loaded().button, name);
    return engine::Input::GetButton(t ? std::string_view(*t) : name);
}

bool InputMapper::GetButtonDown(std::string_view name) {
    const std::string* t = Find(Loaded().button, name);
    return engine::Input::GetButtonDown(t ? std::string_view(*t) : name);
}

bool InputMapper::GetButtonUp(std::string_view name) {
    const std::string* t = Find(Loaded().button, name);
    return engine::Input::GetButtonUp(t ? std::string_view(*t) : name);
}

std::string InputMapper::translateAxis(std::string_view name) {
    const std::string* t = Find(Loaded().axis, name);
    return t ? *t : std::string(name);
}

std::string InputMapper::translateButton(std::string_view name) {
    const std::string* t = Find(Loaded().button, name);
    return t ? *t : std::string(name);
}

void InputMapper::setTranslateAxis(const std::string& name, const std::string& target, bool saveFlag) {
    // Loading first matters when saving: the whole map replaces the stored text, so an unread map
    // would drop the older entries.
    Map& map = Loaded().axis;
    map[name] = target;
    if (saveFlag) engine::Preferences::SetString(kAxisKey, saveDictionary(map));
}

void InputMapper::setTranslateButton(const std::string& name, const std::string& target, bool saveFlag) {
    Map& map = Loaded().button;
    map[name] = target;
    if (saveFlag) engine::Preferences::SetString(kButtonKey, saveDictionary(map));
}

std::string InputMapper::ButtonMapStorage() { return engine::Preferences::GetString(kButtonKey); }

// Writes the preference alone; a map already loaded keeps its entries, and a later saved change
// writes that map over this text.
void InputMapper::SetButtonMapStorage(std::string_view text) { engine::Preferences::SetString(kButtonKey, text); }

// Fire mapped to A and Jump to B gives "Fire=(A);Jump=(B);". Nothing is escaped, so names must be
// free of "=(" and targets of ");" to read back the same.
std::string InputMapper::saveDictionary(const Map& map) {
    std::string text;
    for (const auto& [name, target] : map) {
        text += name;
        text += "=(";
        text += target;
        text += ");";
    }
    return text;
}

void InputMapper::loadDictionary(Map& map, std::string_view text) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t open = text.find("=(", start);
        if (open == std::string_view::npos || open == start) return;
        const size_t targetStart = open + 2;
        const size_t close = text.find(");", targetStart);
        // An unclosed last entry takes the rest of the text: "A=(B" maps A to B and ends the loop.
        const size_t targetEnd = close == std::string_view::npos ? text.size() : close;
        // A repeated name keeps its last target. Stored text comes in name
        // order (the writer's), so the end is the usual place of a new entry.
        map.insert_or_assign(map.end(), std::string(text.substr(start, open - start)),
                             std::string(text.substr(targetStart, targetEnd - targetStart)));
        // In "A=(B);C=(D);" the first entry has open 1 and close 4, so the next starts at 6.
        start = close == std::string_view::npos ? text.size() : close + 2;
    }
}

const InputMapper::Map& InputMapper::axisMap() { return Loaded().axis; }
const InputMapper::Map& InputMapper::buttonMap() { return Loaded().button; }
