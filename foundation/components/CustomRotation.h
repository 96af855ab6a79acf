#pragma once
// Zestrun::CustomRotation — after each frame's updates, sets its object's
// rotation from a chosen source, clears chosen Euler angles, and can make
// the object follow a reference's position.
//
// Sources: the object itself, its parent, the world, a reference's
// rotation or the direction towards it, the main camera or the direction
// from it through the object. A look direction parallel to the up vector
// gives no rotation, and the object keeps the rotation it had that frame.
// Constraint bits clear local (1 z, 2 x, 4 y) or world (16 z, 32 x, 64 y)
// angles after the rotation is set; each named value lists the axes whose
// rotation stays.

#include <cstdint>
#include <optional>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Zestrun {

class CustomRotation : public engine::Component {
    BD_REFLECT_OBJECT(CustomRotation)
public:
    enum class ArgumentEnum : int32_t {
        Self = 0,
        Parent = 1,
        World = 2,
        Reference1 = 3,
        TowardsReference1 = 4,
        Reference2 = 5,
        TowardsReference2 = 6,
        MainCamera = 7,
        OppositeMainCamera = 8,
    };
    enum class ConstraintEnum : int32_t {
        None = 0,
        LocalRotateXY = 1,
        LocalRotateYZ = 2,
        LocalRotateY = 3,
        LocalRotateXZ = 4,
        LocalRotateX = 5,
        LocalRotateZ = 6,
        WorldRotateXY = 16,
        WorldRotateYZ = 32,
        WorldRotateY = 48,
        WorldRotateXZ = 64,
        WorldRotateX = 80,
        WorldRotateZ = 96,
    };

    static constexpr float zeroVectorSqrLength = 9.9999994e-11f;  // (1e-5)² in single precision

    ArgumentEnum sourceArgument = ArgumentEnum::Parent;    // where the rotation comes from
    ConstraintEnum constraintType = ConstraintEnum::None;  // angles cleared afterwards
    bool positionAtReference2 = false;                     // follow reference2's position
    engine::Ref<engine::Transform> reference1;             // a reference, may be none
    engine::Ref<engine::Transform> reference2;             // a reference, may be none

    // reference2 when following its position, else none.
    engine::Transform* syncPosition() const;
    void SetSyncPosition(engine::Transform* value);
    void Reset();
    void SetSyncTo(engine::Transform* target);
    void SetLookAt(engine::Transform* target);
    void SetTurnTo(engine::Transform* target);
    void UpdateTransform();

    void OnLateFrame() override;

private:
    bool GetArgumentRotation(ArgumentEnum argumentType, std::optional<engine::Vector3> preferUpVector,
                             engine::Quaternion& outRotation) const;
};

void Reflect(engine::EnumBuilder<CustomRotation::ArgumentEnum>& e);
void Reflect(engine::EnumBuilder<CustomRotation::ConstraintEnum>& e);

}  // namespace Zestrun
