#pragma once
// ArenaWalker — the walker of the physics arena: asks the navigation mesh
// for a path to its goal (or walks authored corners), walks its character
// controller through the corners, logging each corner reached and its
// arrival, and plays its clips: "Walk" on the way, "Hit" on arrival (its
// event marks the blow), then "Idle".

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class ArenaWalker : public engine::Component {
    BD_REFLECT_OBJECT(ArenaWalker)
public:
    std::vector<engine::Vector3> m_Corners;  // path corners to walk through, in order
    bool m_FindPath = false;                 // ask the navigation mesh for the corners to m_Goal
    engine::Vector3 m_Goal;                  // where the path leads
    float m_Speed = 3.0f;                    // walking speed, m/s
    float m_Reach = 0.2f;                    // a corner this close (horizontally) is reached
    int m_Next = 0;                          // the corner walked to
    bool m_Arrived = false;                  // the last corner was reached

    void OnStarted() override;
    void OnPhysicsStep() override;
    // The "Hit" clip's event (called by name).
    void HitMark();
    // "walking to corner 2 of 4", "arrived", for the report.
    std::string State() const;
};
