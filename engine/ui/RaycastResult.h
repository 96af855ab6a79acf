#pragma once
// engine::RaycastResult — one object a UI raycast hit.
//
// Order (EventSystem::RaycastAll): higher sortingOrder first; then the
// later drawn first: the canvas made later, then the greater depth (the
// graphic's place in a depth-first walk of its root canvas).

#include <cstdint>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class GraphicRaycaster;

struct RaycastResult {
    Ref<GameObject> gameObject;          // the hit object (tests false once it dies)
    Ref<GraphicRaycaster> module;        // the raycaster that found it (tests false once it dies)
    float distance = 0.0f;               // distance from the eye (0 for screen-space canvases)
    int index = 0;                       // position in the sorted results
    int depth = 0;                       // draw order within its root canvas
    int sortingOrder = 0;                // its canvas's sorting order
    uint64_t canvasOrder = 0;            // creation order of its root canvas
    Vector2 screenPosition;              // the pointer's screen position
    Vector3 worldPosition;               // the point on the canvas plane
    bool isValid() const { return static_cast<bool>(gameObject); }
};

// Sorts hits of several raycasters into the order above and numbers them.
void SortRaycastResults(std::vector<RaycastResult>& results);

}  // namespace engine
