#pragma once
// engine::ProjectSettings — the project's engine settings, read from
// content/config/project.json at start-up (docs/CONFIG.md).
//
// They name the layers, give the symmetric table of layer pairs that never
// collide, the gravity, the fixed step, whether queries hit triggers by
// default, and the navigation agents. Loading checks the whole file before
// anything changes; a problem is a ContentError naming the file and the JSON
// pointer of the value (an unknown layer name, an index outside 0-31, a
// negative or NaN number). Apply() makes them the running Application's:
// layer names into the name table, the fixed step into Time; the physics
// and navigation modules read Current() when they are made.
//
// The settings in force belong to the Application: each new one starts
// with the defaults below (no project layers, nothing ignored).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

// One navigation agent type: one navmesh is built for each.
struct NavAgentSettings {
    std::string name;       // agent type name, as sources and agents name it
    float radius = 0.5f;    // how far walls stay from the agent's centre
    float height = 2.0f;    // clearance it needs
    float stepHeight = 0.4f;  // highest step it climbs
    float maxSlope = 45.0f;   // steepest walkable slope, in degrees
};

class ProjectSettings {
public:
    // (layer index, name) for each project layer; the built-in names stay.
    std::vector<std::pair<int, std::string>> layers;
    // ignoreMasks[a] bit b set: layers a and b never collide (symmetric).
    std::array<uint32_t, 32> ignoreMasks{};
    Vector3 gravity{0.0f, -9.81f, 0.0f};  // world gravity, m/s²
    float fixedStep = 0.02f;              // seconds per physics step
    bool queriesHitTriggers = true;       // queries' default trigger rule
    std::vector<NavAgentSettings> agents;  // navigation agent types

    // Reads and checks a settings file; throws ContentError.
    static ProjectSettings Load(const std::string& path);
    // The same from a text (`file` names it in errors).
    static ProjectSettings Parse(const std::string& text, const std::string& file);

    // Makes these the current Application's settings (names layers, sets the fixed step).
    void Apply() const;
    // The settings in force: the defaults until Apply.
    static const ProjectSettings& Current();

    // True when the table says layers a and b never collide.
    bool Ignores(int a, int b) const {
        return a >= 0 && a < 32 && b >= 0 && b < 32 && (ignoreMasks[a] >> b & 1u) != 0;
    }
    // The agent type of that name, or null.
    const NavAgentSettings* FindAgent(const std::string& name) const;
};

}  // namespace engine
