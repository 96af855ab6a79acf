#pragma once
// engine::ControllerHit — what a CharacterController met while moving, handed
// to IControllerHitHandler::OnControllerHit inside the Move call.

#include "engine/math/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

class ControllerHit {
public:
    CharacterController* controller = nullptr;  // the controller that moved
    Collider* collider = nullptr;               // the collider it met
    Vector3 point;                              // where they touched, world space
    Vector3 normal;                             // surface normal at the point, towards the controller
    Vector3 moveDirection;                      // direction of the part of the move that met it
    float moveLength = 0;                       // length of that part

    GameObject* gameObject() const;
    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

}  // namespace engine
