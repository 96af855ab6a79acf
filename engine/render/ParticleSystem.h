#pragma once
// engine::ParticleSystem — an effect's playing state. No particles move
// headless: Emit adds to the count, Clear empties it, and game code reads
// whether the effect plays, emits or is still alive.
//
// Play starts playing and emitting (with its children's systems when asked);
// Stop stops emitting, and with StopEmittingAndClear also clears; a stopped
// system is alive while it still has particles. With playOnAwake the system
// plays when it is enabled.

#include <cstdint>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemCurveMode : int32_t { Constant = 0, TwoConstants = 3 };
void Reflect(EnumBuilder<ParticleSystemCurveMode>& e);

// A start value as one constant or a range between two.
struct MinMaxConstant {
    BD_REFLECT_RECORD(MinMaxConstant)
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;  // one value or a range
    float constant = 5;     // the value (Constant)
    float constantMin = 5;  // the range's low end (TwoConstants)
    float constantMax = 5;  // the range's high end (TwoConstants)
    // The longest value it can give.
    float Max() const { return mode == ParticleSystemCurveMode::Constant ? constant : constantMax; }
};

class ParticleSystem : public Component {
    BD_REFLECT_OBJECT(ParticleSystem)
public:
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return m_Playing; }
    bool isEmitting() const { return m_Emitting; }
    bool isStopped() const { return !m_Playing; }
    // Playing, or particles left (Object::IsAlive is the object's own liveness).
    bool IsEffectAlive() const { return m_Playing || m_ParticleCount > 0; }
    int particleCount() const { return m_ParticleCount; }

    bool m_PlayOnAwake = true;      // plays when enabled
    MinMaxConstant m_StartLifetime; // seconds each particle lives
    bool m_Loop = true;             // emits for ever while playing

protected:
    void OnEnabled() override;

private:
    bool m_Playing = false;    // playing
    bool m_Emitting = false;   // emitting new particles
    int m_ParticleCount = 0;   // particles alive
};

}  // namespace engine
