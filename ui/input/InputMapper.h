#pragma once
// InputMapper — the player's remapping in front of the engine's named axes
// and buttons. Code asks by a logical name; the engine is asked under the
// name the map assigns, or under the same name when none is assigned.
//
// Both maps are read once, before their first use, from the stored
// preferences "InputMapper_axis" and "InputMapper_button" (map text, below),
// and live for the run (each Application starts them afresh).
//
// Map text: entries one after another, each the logical name, "=(", the
// target name and ");", with nothing between entries. Stored text is outside
// input: loadDictionary reads any text in one pass and never throws; a name
// that appears twice keeps its last target; text before the first "=("
// belongs to the first name, a trailing piece without "=(" is ignored, and a
// piece that starts with "=(" ends the reading.

#include <functional>
#include <map>
#include <string>
#include <string_view>

class InputMapper {
public:
    InputMapper() = delete;

    using Map = std::map<std::string, std::string, std::less<>>;  // logical name -> engine name, in name order

    static constexpr const char* kAxisKey = "InputMapper_axis";      // stored axis map
    static constexpr const char* kButtonKey = "InputMapper_button";  // stored button map

    // The engine's axis and button states under the translated names.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    // The mapped target, or the name itself.
    static std::string translateAxis(std::string_view name);
    static std::string translateButton(std::string_view name);

    // Set or replace an entry; with saveFlag the whole map is stored at once.
    static void setTranslateAxis(const std::string& name, const std::string& target, bool saveFlag);
    static void setTranslateButton(const std::string& name, const std::string& target, bool saveFlag);

    // The stored button map text, read or written directly.
    static std::string ButtonMapStorage();
    static void SetButtonMapStorage(std::string_view text);

    // Writer and reader of map text (see above). loadDictionary adds to `map`.
    static std::string saveDictionary(const Map& map);
    static void loadDictionary(Map& map, std::string_view text);

    // Device defaults are not kept: both do nothing.
    static void setDeviceDefaultAxisMap() {}
    static void setDeviceDefaultButtonMap() {}

    // The maps themselves (read on first use).
    static const Map& axisMap();
    static const Map& buttonMap();
};
