#pragma once
// engine::GraphicRaycaster — finds the graphics of its canvas under a
// screen point.
//
// It covers its canvas's subtree except parts under another enabled
// raycaster (those answer for themselves). A graphic is hit when its object
// is active, it is enabled and a raycast target, its rect holds the point,
// every enabled Mask above it (itself included) holds the point, and no
// counted CanvasGroup above it has blocksRaycasts off (CanvasGroup says
// which groups count). Results come later drawn first; EventSystem merges
// the raycasters' results by sorting order (RaycastResult.h).
// Overlay canvases take the point as is (overlay units are pixels); camera
// and world canvases take the point where the event camera's ray through
// it meets the canvas plane.

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class Canvas;
class PointerEventData;

class GraphicRaycaster : public UIBehaviour {
    BD_REFLECT_OBJECT(GraphicRaycaster)
public:
    // Appends this raycaster's hits, later drawn first.
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results);
    void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& results);
    // The canvas on this object (null when it has none or it is disabled).
    Canvas* canvas() const;
    // The camera events through this raycaster see (none for overlay).
    Camera* eventCamera() const;
    int sortOrderPriority() const;

    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace engine
