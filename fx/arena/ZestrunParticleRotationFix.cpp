/*
 * Turns particles to match their emitter and their motion, once per frame in OnLateFrame. The
 * emitter part only writes the start rotation in the system's main settings, so it shapes
 * particles born later. The particle part copies the live particles into particleBuffer, rewrites
 * their rotations and hands the same count back. The two switches work independently, and
 * OnDisabled gives the buffer's memory back.
 */
#include "fx/arena/ZestrunParticleRotationFix.h"

#include <cmath>

#include "engine/core/object/Transform.h"

BD_REGISTER_TYPE(Zestrun::ParticleRotationFix)

namespace Zestrun {

void ParticleRotationFix::Reflect(engine::TypeBuilder<ParticleRotationFix>& type) {
    type.Base<engine::Component>()
        .Field("m_ParticleSystem", &ParticleRotationFix::m_ParticleSystem)
        .Field("m_fixEmitterRotation", &ParticleRotationFix::m_fixEmitterRotation)
        .Field("m_fixParticleRotation", &ParticleRotationFix::m_fixParticleRotation);
}

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

engine::MinMaxConstant Constant(float v) { return {engine::ParticleSystemCurveMode::Constant, v, v, v}; }
}  // namespace

void ParticleRotationFix::OnLateFrame() {
    engine::ParticleSystem* ps = m_ParticleSystem.Get();
    if (!ps) {
        SetEnabled(false);
        return;
    }
    if (m_fixEmitterRotation && ps->main.simulationSpace == engine::ParticleSystemSimulationSpace::World) {
        const engine::Vector3 e = ps->transform()->eulerAngles();
        // Start rotations are taken in radians while eulerAngles gives degrees, so a 90 degree
        // turn is stored as about 1.5708.
        ps->main.startRotationX = Constant(e.x * kDegToRad);
        ps->main.startRotationY = Constant(e.y * kDegToRad);
        ps->main.startRotationZ = Constant(e.z * kDegToRad);
    }
    const int n = ps->particleCount();
    if (!m_fixParticleRotation || n <= 0) return;
    // The buffer only ever grows here, and with headroom, so a slowly rising count does not
    // reallocate each frame: 100 particles in a short buffer resize it to 166.
    if (particleBuffer.size() < static_cast<size_t>(n)) particleBuffer.resize(static_cast<size_t>(n) * 3 / 2 + 16);
    const int read = ps->GetParticles(particleBuffer);
    // Just the first `read` entries hold this frame's particles; the rest of the buffer is
    // headroom or left over from earlier frames.
    for (int i = 0; i < read; ++i) {
        engine::Particle& p = particleBuffer[static_cast<size_t>(i)];
        const engine::Vector3 v = p.velocity;
        if (v.x == 0 && v.y == 0 && v.z == 0) continue;
        const engine::Vector3 r = p.rotation3D;
        // Taking |v.z| keeps pitch within -90..90 degrees and leaves turning round to yaw.
        // Velocity (0, 1, -1) gives pitch -45 and yaw 180.
        const float pitch = std::atan2(-v.y, std::fabs(v.z)) * kRadToDeg;
        const float yaw = std::fabs(v.x) + std::fabs(v.z) > 0.00001f ? std::atan2(v.x, v.z) * kRadToDeg : r.y;
        p.rotation3D = engine::Vector3(pitch, yaw, r.z);
    }
    ps->SetParticles(particleBuffer, read);
}

// Swapping with an empty temporary releases the storage, whereas clear() would keep the capacity.
void ParticleRotationFix::OnDisabled() { std::vector<engine::Particle>().swap(particleBuffer); }

}  // namespace Zestrun
