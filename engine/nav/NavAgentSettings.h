#pragma once
// engine::NavAgentSettings — the size and reach of one kind of walker. Each
// agent type gets its own navmesh, eroded by its radius, so a wide unit
// never plans through a gap it cannot pass.

#include <cstdint>
#include <string>

namespace engine {

struct NavAgentSettings {
    int32_t agentTypeID = 0;    // the id queries name in NavQueryFilter
    std::string name = "Humanoid";  // for messages and project settings
    float radius = 0.5f;        // metres kept from walls and ledges
    float height = 2.0f;        // clearance needed overhead
    float stepHeight = 0.4f;    // highest ledge climbed without a ramp
    float maxSlope = 45.0f;     // steepest walkable ground, degrees
};

}  // namespace engine
