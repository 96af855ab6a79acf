#pragma once
// ArenaWalker — the walker of the physics arena: walks its character
// controller through the corners of its path (authored here; the navigation
// mesh's path finder fills them once the walker asks it), logging each
// corner reached and its arrival.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Vector3.h"

class ArenaWalker : public engine::Component {
    BD_REFLECT_OBJECT(ArenaWalker)
public:
    std::vector<engine::Vector3> m_Corners;  // path corners to walk through, in order
    float m_Speed = 3.0f;                    // walking speed, m/s
    float m_Reach = 0.2f;                    // a corner this close (horizontally) is reached
    int m_Next = 0;                          // the corner walked to
    bool m_Arrived = false;                  // the last corner was reached

    void OnPhysicsStep() override;
    // "walking to corner 2 of 4", "arrived", for the report.
    std::string State() const;
};
