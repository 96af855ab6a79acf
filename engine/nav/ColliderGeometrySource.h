#pragma once
// engine::ColliderGeometrySource — the navigation module's default geometry
// source: the physics colliders of a scene.
//
// It reports every enabled collider on an active object of the scene whose
// layer is in the mask, as its shape stands (ShapeDesc: pose and scale
// applied), and leaves out what a walker does not stand on or walk around
// as scenery: triggers, character controllers and colliders carried by a
// non-kinematic Rigidbody (they move).

#include "engine/nav/NavShape.h"

namespace engine {

class ColliderGeometrySource : public INavGeometrySource {
public:
    void Collect(Scene scene, int32_t layerMask, std::vector<NavShape>& out) override;
};

}  // namespace engine
