#pragma once
// Zestrun::ParticleRotationFix — keeps a world-space system's particles
// oriented, after every frame's updates (so it sees this frame's particles):
// new particles start with the emitter object's orientation, and every live
// moving particle turns to face along its velocity (pitch from
// atan2(-v.y, |v.z|), yaw from atan2(v.x, v.z), the yaw kept when the
// motion is nearly vertical; a particle at rest keeps its rotation). The
// particle buffer is kept, grown to n x 3 / 2 + 16 when too short for n,
// and released when the component is disabled. Without a system the
// component disables itself.

#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/render/ParticleSystem.h"

namespace Zestrun {

class ParticleRotationFix : public engine::Component {
    BD_REFLECT_OBJECT(ParticleRotationFix)
public:
    engine::Ref<engine::ParticleSystem> m_ParticleSystem;  // the system fixed
    bool m_fixEmitterRotation = false;   // new particles take the emitter's orientation
    bool m_fixParticleRotation = false;  // live particles face along their motion
    std::vector<engine::Particle> particleBuffer;  // reused; released when disabled

    void OnLateFrame() override;
    void OnDisabled() override;
};

}  // namespace Zestrun
