/*
 * Turns the JSON text of the project settings into a checked ProjectSettings value and puts such a
 * value into force. Load reads the file and hands its text to Parse, which runs a SettingsReader
 * over the parsed document. Any problem is thrown before a value is returned, so the settings in
 * force stay untouched until Apply is called. Apply then passes the layer names and the fixed step
 * to their modules and stores the whole value for Current.
 */
#include "engine/content/ProjectSettings.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/ContentValueReader.h"
#include "engine/core/app/Static.h"
#include "engine/core/time/Time.h"
#include "engine/io/ReadFile.h"
#include "engine/math/LayerMask.h"

namespace engine {
namespace {

using json = nlohmann::json;
using CVR = ContentValueReader;

// The settings in force: written only by Apply and handed out by Current.
Static<ProjectSettings> g_Current;

// Serves one document: m_Names gathers the layer names while reading, so a second document needs a
// new reader.
class SettingsReader {
public:
    explicit SettingsReader(std::string file) : m_File(std::move(file)) {}

    // Starts from the default settings and overwrites only the sections present. Sections are
    // looked up by key, so their order in the file does not matter, but layers must be read before
    // ignore, which refers to layers by name.
    ProjectSettings Read(const json& doc) {
        if (!doc.is_object()) Fail("", "expected an object of settings, found " + CVR::Describe(doc));
        // "input" belongs to the input module (engine/input/InputAxis.h), which reads it itself.
        static const char* const kKeys[] = {"layers", "ignore", "gravity", "fixedStep", "queriesHitTriggers", "agents",
                                            "input"};
        // Unknown keys are refused up front, so a misspelt "gravty" is reported instead of quietly
        // leaving the default gravity in place.
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            bool known = false;
            for (const char* k : kKeys) known = known || it.key() == k;
            if (!known) Fail(CVR::Child("", it.key()), "unknown key \"" + it.key() + "\"");
        }
        ProjectSettings s;
        if (auto l = doc.find("layers"); l != doc.end()) ReadLayers(*l, s);
        if (auto i = doc.find("ignore"); i != doc.end()) ReadIgnore(*i, s);
        if (auto g = doc.find("gravity"); g != doc.end()) {
            if (!g->is_array() || g->size() != 3) Fail("/gravity", "expected [x, y, z], found " + CVR::Describe(*g));
            float v[3];
            // Components may be negative, as in the default gravity of -9.81 along y.
            for (size_t k = 0; k < 3; ++k) v[k] = Number((*g)[k], CVR::Child("/gravity", k), false);
            s.gravity = {v[0], v[1], v[2]};
        }
        if (auto f = doc.find("fixedStep"); f != doc.end()) {
            s.fixedStep = Number(*f, "/fixedStep", true);
            // Number has already refused negatives, so this catches 0. It tests the value after
            // narrowing to float, so a positive number too small for a float, such as 1e-60, is
            // refused as well.
            if (s.fixedStep <= 0) Fail("/fixedStep", "the fixed step must be above 0");
        }
        if (auto q = doc.find("queriesHitTriggers"); q != doc.end()) {
            if (!q->is_boolean()) Fail("/queriesHitTriggers", "expected a boolean, found " + CVR::Describe(*q));
            s.queriesHitTriggers = q->get<bool>();
        }
        if (auto a = doc.find("agents"); a != doc.end()) ReadAgents(*a, s);
        return s;
    }

private:
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const {
        throw ContentError(m_File, pointer, message);
    }

    // A finite number; `nonNegative` refuses values below 0.
    float Number(const json& v, const std::string& at, bool nonNegative) const {
        // Integers and decimals both pass, so 1 and 1.0 read the same.
        if (!v.is_number()) Fail(at, "expected a number, found " + CVR::Describe(v));
        const double d = v.get<double>();
        if (!std::isfinite(d)) Fail(at, "expected a finite number");
        if (nonNegative && d < 0) Fail(at, "expected a number of 0 or more, found " + v.dump());
        return static_cast<float>(d);
    }

    // "layers": { "UnitsPlayer": 8, ... }
    void ReadLayers(const json& l, ProjectSettings& s) {
        if (!l.is_object()) Fail("/layers", "expected an object of layer names and indices, found " + CVR::Describe(l));
        for (auto it = l.begin(); it != l.end(); ++it) {
            const std::string at = CVR::Child("/layers", it.key());
            if (it.key().empty()) Fail(at, "a layer needs a name");
            // A decimal such as 8.0 is refused even though it is whole. An integer too large for
            // int64_t turns negative in the conversion and fails the range check too.
            if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
                Fail(at, "expected a layer index 0-31, found " + it->dump());
            const int index = static_cast<int>(it->get<int64_t>());
            // One index can carry only one name: with "A": 8 already read, "B": 8 fails and the
            // message names A.
            for (const auto& [other, name] : s.layers)
                if (other == index) Fail(at, "layer " + std::to_string(index) + " is already named \"" + name + "\"");
            // The name is kept twice: m_Names lets Layer resolve it while this file is read, and
            // s.layers carries it to Apply.
            m_Names.emplace_back(it.key(), index);
            s.layers.emplace_back(index, it.key());
        }
    }

    // A layer by project name, built-in name, or index.
    int Layer(const json& v, const std::string& at) const {
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i < 0 || i > 31) Fail(at, "expected a layer index 0-31, found " + v.dump());
            return static_cast<int>(i);
        }
        if (!v.is_string()) Fail(at, "expected a layer name or index, found " + CVR::Describe(v));
        const std::string name = v.get<std::string>();
        // Project names are tried before the built-in ones, so a project that names layer 9
        // "Water" gets 9 here, not the built-in 4.
        for (const auto& [n, i] : m_Names)
            if (n == name) return i;
        // The position in this table is the layer index, so "UI" gives 5. Slot 3 never matches by
        // name and can be reached by its number or by a project name.
        static const char* const kBuiltIn[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
        for (int i = 0; i < 6; ++i)
            if (name == kBuiltIn[i] && i != 3) return i;
        Fail(at, "unknown layer name \"" + name + "\"");
    }

    // "ignore": [["Bullets", "UnitsPlayer"], ...]
    void ReadIgnore(const json& v, ProjectSettings& s) {
        if (!v.is_array()) Fail("/ignore", "expected an array of layer pairs, found " + CVR::Describe(v));
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string at = CVR::Child("/ignore", i);
            if (!v[i].is_array() || v[i].size() != 2) Fail(at, "expected a pair of layers, found " + CVR::Describe(v[i]));
            const int a = Layer(v[i][0], CVR::Child(at, 0));
            const int b = Layer(v[i][1], CVR::Child(at, 1));
            // Both directions are set to keep the table symmetric. The pair 8 and 10 sets bit 10
            // (1024) in mask 8 and bit 8 (256) in mask 10. A layer paired with itself sets a
            // single bit, and a repeated pair changes nothing. The unsigned 1u keeps the shift
            // well defined for layer 31.
            s.ignoreMasks[a] |= 1u << b;
            s.ignoreMasks[b] |= 1u << a;
        }
    }

    void ReadAgents(const json& v, ProjectSettings& s) {
        if (!v.is_array()) Fail("/agents", "expected an array of agents, found " + CVR::Describe(v));
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string at = CVR::Child("/agents", i);
            const json& a = v[i];
            if (!a.is_object()) Fail(at, "expected an agent object, found " + CVR::Describe(a));
            // Each agent starts from the defaults in NavAgentSettings, so every key except the
            // name may be left out.
            NavAgentSettings agent;
            for (auto it = a.begin(); it != a.end(); ++it) {
                const std::string fat = CVR::Child(at, it.key());
                if (it.key() == "name") {
                    if (!it->is_string() || it->get<std::string>().empty()) Fail(fat, "expected an agent name");
                    agent.name = it->get<std::string>();
                } else if (it.key() == "radius") {
                    agent.radius = Number(*it, fat, true);
                } else if (it.key() == "height") {
                    agent.height = Number(*it, fat, true);
                } else if (it.key() == "stepHeight") {
                    agent.stepHeight = Number(*it, fat, true);
                } else if (it.key() == "maxSlope") {
                    agent.maxSlope = Number(*it, fat, true);
                    // Number has refused negatives, so the accepted range is 0 up to but not
                    // including 90.
                    if (agent.maxSlope >= 90) Fail(fat, "a walkable slope is below 90 degrees");
                } else {
                    Fail(fat, "unknown key \"" + it.key() + "\" in an agent");
                }
            }
            // Checked after the loop, because the name may stand anywhere among the keys or be
            // absent.
            if (agent.name.empty()) Fail(at, "an agent needs \"name\"");
            // The search covers the agents accepted so far, so the error falls on the second entry
            // of a repeated name. Unique names let FindAgent stop at its first match.
            if (s.FindAgent(agent.name)) Fail(CVR::Child(at, "name"), "agent \"" + agent.name + "\" is listed twice");
            s.agents.push_back(agent);
        }
    }

    std::string m_File;                              // file named in errors
    std::vector<std::pair<std::string, int>> m_Names;  // project layers read so far
};

}  // namespace

ProjectSettings ProjectSettings::Parse(const std::string& text, const std::string& file) {
    // A syntax error is thrown by ParseText before the reader sees anything, and both stages name
    // the same file in their errors.
    return SettingsReader(file).Read(ContentValueReader::ParseText(text, file));
}

ProjectSettings ProjectSettings::Load(const std::string& path) {
    std::string text;
    std::string error;
    const ReadStatus status = ReadFile(path, text, &error);
    // A missing file gets its own message, while other read failures carry the reason reported by
    // ReadFile. The pointer is empty because the problem concerns the file as a whole.
    if (status == ReadStatus::NotFound) throw ContentError(path, "", "no settings file");
    if (status != ReadStatus::Ok) throw ContentError(path, "", "cannot read the settings: " + error);
    return Parse(text, path);
}

void ProjectSettings::Apply() const {
    // The reset comes first, so a layer named by earlier settings but not by these does not keep
    // its old name.
    LayerMask::ResetLayerNames();
    for (const auto& [index, name] : layers) LayerMask::SetLayerName(index, name);
    Time::SetFixedDeltaTime(fixedStep);
    *g_Current = *this;
}

// Returns a reference to the stored settings, not a snapshot. Apply assigns into the same storage,
// so code that needs stable values must copy them.
const ProjectSettings& ProjectSettings::Current() { return *g_Current; }

// Names must match exactly, including case. The pointer leads into the agents vector and is no
// longer valid once that vector grows or is replaced.
const NavAgentSettings* ProjectSettings::FindAgent(const std::string& name) const {
    for (const NavAgentSettings& a : agents)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace engine
