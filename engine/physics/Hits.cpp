// Accessors of the small result records: hits, collisions, controller hits.
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ControllerHit.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Looked up at the time of the call, so a collider moved under another parent since the cast
// answers with its present body.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

// This is the object of the collider itself, which can be a child of the object that `rigidbody`
// sits on.
GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }

GameObject* ControllerHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }
Transform* ControllerHit::transform() const { return collider ? collider->transform() : nullptr; }
// The record stores no body, unlike Collision, so it is searched for from the collider upwards.
Rigidbody* ControllerHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

}  // namespace engine
