#pragma once
// engine::Camera — a camera's place in the scene, and which camera is the
// main one.
//
// Nothing is drawn: a camera is its object's transform and a depth. The
// main camera is the first enabled camera, in creation order, on an active
// object tagged "MainCamera".

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

class Camera : public Component {
    BD_REFLECT_OBJECT(Camera)
public:
    static constexpr const char* kMainCameraTag = "MainCamera";  // the tag that marks the main camera

    float depth = 0.0f;  // drawing order among cameras (lower first)

    Camera();
    ~Camera() override;

    // The main camera, or null when no enabled camera is tagged "MainCamera".
    static Camera* main();
};

}  // namespace engine
