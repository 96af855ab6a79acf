/*
 * Updates the object in a fixed order: copy reference2's position, choose an up vector, ask
 * GetArgumentRotation for the source rotation, set it, then clear local and after that world
 * angles. The Set methods and Reset do not move anything; they fill the fields that the next
 * UpdateTransform reads. reference2 serves both as the position to follow and as a rotation
 * source, so changing it for one use changes the other.
 */
#include "foundation/components/CustomRotation.h"

#include "engine/render/Camera.h"

namespace Zestrun {

BD_REGISTER_TYPE(CustomRotation)

void Reflect(engine::EnumBuilder<CustomRotation::ArgumentEnum>& e) {
    using A = CustomRotation::ArgumentEnum;
    e.Value("Self", A::Self)
        .Value("Parent", A::Parent)
        .Value("World", A::World)
        .Value("Reference1", A::Reference1)
        .Value("TowardsReference1", A::TowardsReference1)
        .Value("Reference2", A::Reference2)
        .Value("TowardsReference2", A::TowardsReference2)
        .Value("MainCamera", A::MainCamera)
        .Value("OppositeMainCamera", A::OppositeMainCamera);
}

void Reflect(engine::EnumBuilder<CustomRotation::ConstraintEnum>& e) {
    using C = CustomRotation::ConstraintEnum;
    // A name may stand for several bits: LocalRotateY is 3, that is 1 | 2, and clears z and x so
    // that y stays.
    e.Flags()
        .Value("None", C::None)
        .Value("LocalRotateXY", C::LocalRotateXY)
        .Value("LocalRotateYZ", C::LocalRotateYZ)
        .Value("LocalRotateY", C::LocalRotateY)
        .Value("LocalRotateXZ", C::LocalRotateXZ)
        .Value("LocalRotateX", C::LocalRotateX)
        .Value("LocalRotateZ", C::LocalRotateZ)
        .Value("WorldRotateXY", C::WorldRotateXY)
        .Value("WorldRotateYZ", C::WorldRotateYZ)
        .Value("WorldRotateY", C::WorldRotateY)
        .Value("WorldRotateXZ", C::WorldRotateXZ)
        .Value("WorldRotateX", C::WorldRotateX)
        .Value("WorldRotateZ", C::WorldRotateZ);
}

void CustomRotation::Reflect(engine::TypeBuilder<CustomRotation>& type) {
    type.Base<engine::Component>()
        .Field("sourceArgument", &CustomRotation::sourceArgument)
        .Field("constraintType", &CustomRotation::constraintType)
        .Field("positionAtReference2", &CustomRotation::positionAtReference2)
        .Field("reference1", &CustomRotation::reference1)
        .Field("reference2", &CustomRotation::reference2);
}

namespace {
// True when at least one of the bits is set, so a mask such as 1 | 2 | 4 asks whether the local
// step has any work.
bool Has(CustomRotation::ConstraintEnum c, int32_t bits) { return (static_cast<int32_t>(c) & bits) != 0; }
}  // namespace

engine::Transform* CustomRotation::syncPosition() const {
    return positionAtReference2 ? reference2.Get() : nullptr;
}

// A null or dead target turns following off, but reference2 is replaced either way, which also
// affects the sources that use it.
void CustomRotation::SetSyncPosition(engine::Transform* value) {
    positionAtReference2 = value && value->IsAlive();
    reference2 = value;
}

// The restored defaults still act: with Parent as the source, the next update gives the object its
// parent's rotation.
void CustomRotation::Reset() {
    sourceArgument = ArgumentEnum::Parent;
    constraintType = ConstraintEnum::None;
    positionAtReference2 = false;
    reference1 = nullptr;
    reference2 = nullptr;
}

void CustomRotation::SetSyncTo(engine::Transform* target) {
    sourceArgument = ArgumentEnum::Reference2;
    constraintType = ConstraintEnum::None;
    positionAtReference2 = true;
    reference1 = nullptr;
    reference2 = target;
}

void CustomRotation::SetLookAt(engine::Transform* target) {
    sourceArgument = ArgumentEnum::TowardsReference1;
    constraintType = ConstraintEnum::WorldRotateXZ;
    reference1 = target;
}

// WorldRotateY is 48, that is 16 | 32: x and z are cleared, and bit 16 makes the look use the
// world's up. The position fields are left alone, so an object that follows reference2 goes on
// doing so.
void CustomRotation::SetTurnTo(engine::Transform* target) {
    sourceArgument = ArgumentEnum::TowardsReference1;
    constraintType = ConstraintEnum::WorldRotateY;
    reference1 = target;
}

void CustomRotation::OnLateFrame() { UpdateTransform(); }

void CustomRotation::UpdateTransform() {
    engine::Transform* self = transform();
    // Move first: the Towards sources and OppositeMainCamera measure their direction from the
    // object's position and would otherwise aim from the old place.
    if (positionAtReference2)
        if (engine::Transform* r = reference2.Get()) self->SetPosition(r->position());
    if (sourceArgument == ArgumentEnum::Self && constraintType == ConstraintEnum::None) return;
    // A constraint that clears z supplies the up axis of the space it clears in; without a parent,
    // that is the world's up for local angles too. The local bit wins when both are set. With
    // neither, the look uses the up of the reference or camera.
    std::optional<engine::Vector3> preferUp;
    if (Has(constraintType, 1))
        preferUp = self->parent() ? self->parent()->up() : engine::Vector3::up;
    else if (Has(constraintType, 16))
        preferUp = engine::Vector3::up;
    engine::Quaternion rotation;
    // On failure the constraints are skipped too, while a position set above stays.
    if (!GetArgumentRotation(sourceArgument, preferUp, rotation)) return;
    self->SetRotation(rotation);
    if (Has(constraintType, 1 | 2 | 4)) {
        engine::Vector3 e = self->localEulerAngles();
        if (Has(constraintType, 2)) e.x = 0;
        if (Has(constraintType, 4)) e.y = 0;
        if (Has(constraintType, 1)) e.z = 0;
        self->SetLocalEulerAngles(e);
    }
    if (Has(constraintType, 16 | 32 | 64)) {
        engine::Vector3 e = self->eulerAngles();
        if (Has(constraintType, 32)) e.x = 0;
        if (Has(constraintType, 64)) e.y = 0;
        if (Has(constraintType, 16)) e.z = 0;
        self->SetEulerAngles(e);
    }
}

bool CustomRotation::GetArgumentRotation(ArgumentEnum argumentType, std::optional<engine::Vector3> preferUpVector,
                                         engine::Quaternion& outRotation) const {
    const engine::Transform* self = transform();
    outRotation = self->rotation();
    // The rotation looking along `direction` with its up near `up`; false when they are parallel.
    auto look = [&](const engine::Vector3& direction, const engine::Vector3& up) {
        // The cross product vanishes when the vectors are parallel or the direction has no length,
        // as when both objects share a place. Up (0, 1, 0) with direction (0, 5, 0) gives zero and
        // fails; direction (3, 4, 0) gives a squared length of 9 and passes.
        if (engine::Vector3::Cross(up, direction).sqrMagnitude() <= zeroVectorSqrLength) return false;
        outRotation = engine::Quaternion::LookRotation(direction, up);
        return true;
    };
    switch (argumentType) {
    case ArgumentEnum::Self: return true;
    case ArgumentEnum::Parent:
        outRotation = self->parent() ? self->parent()->rotation() : engine::Quaternion::identity;
        return true;
    case ArgumentEnum::World: outRotation = engine::Quaternion::identity; return true;
    case ArgumentEnum::Reference1:
    case ArgumentEnum::Reference2: {
        const engine::Transform* r = (argumentType == ArgumentEnum::Reference1 ? reference1 : reference2).Get();
        if (!r) return false;
        outRotation = r->rotation();
        return true;
    }
    case ArgumentEnum::TowardsReference1:
    case ArgumentEnum::TowardsReference2: {
        const engine::Transform* r = (argumentType == ArgumentEnum::TowardsReference1 ? reference1 : reference2).Get();
        if (!r) return false;
        return look(r->position() - self->position(), preferUpVector ? *preferUpVector : r->up());
    }
    case ArgumentEnum::MainCamera: {
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) return false;
        outRotation = cam->transform()->rotation();
        return true;
    }
    case ArgumentEnum::OppositeMainCamera: {
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) return false;
        const engine::Transform* c = cam->transform();
        // Points from the camera through the object, so objects in different places can get
        // different rotations, while MainCamera gives them the same one.
        return look(self->position() - c->position(), preferUpVector ? *preferUpVector : c->up());
    }
    // Covers numbers outside the enum, which leave the rotation unchanged.
    default: return false;
    }
}

}  // namespace Zestrun
