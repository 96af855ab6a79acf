#pragma once
// engine::ParticleSystem — an effect's playing state. No particles move
// headless: Emit adds to the count, Clear empties it, and game code reads
// whether the effect plays, emits or is still alive.
//
// Play starts playing and emitting (with its children's systems when asked);
// Stop stops emitting, and with StopEmittingAndClear also clears; a stopped
// system is alive while it still has particles. With playOnAwake the system
// plays when it is enabled.
//
// Play on a system already playing leaves it as it is. A system counts as
// playing from Play, and emits once main.startDelay seconds of game time
// have passed (a range draws its delay at each Play; a delay that is not
// finite or below 0 counts as 0, and is a content error in a file).
// emission.enabled switched off keeps the system playing and its particles
// alive but stops its emitting until it is switched on again.
// main.simulationSpace says whether particles would move with the object
// (Local) or stay where they were emitted (World); it is kept for game code.
// emission.rateOverTime (particles per second) and colorOverLifetime (a
// mode, two colours and three gradients) are kept for game code to read
// and scale; nothing emits by them headless. LongestStartLifetime is the
// larger of the start lifetime's single and upper constants.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"

namespace engine {

enum class ParticleSystemStopBehavior : int32_t { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemCurveMode : int32_t { Constant = 0, TwoConstants = 3 };
void Reflect(EnumBuilder<ParticleSystemCurveMode>& e);
enum class ParticleSystemSimulationSpace : int32_t { Local = 0, World = 1, Custom = 2 };
enum class ParticleSystemGradientMode : int32_t {
    Color = 0, Gradient = 1, TwoColors = 2, TwoGradients = 3, RandomColor = 4
};
void Reflect(EnumBuilder<ParticleSystemGradientMode>& e);
void Reflect(EnumBuilder<ParticleSystemSimulationSpace>& e);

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

// The system-wide settings: when emission starts after Play and the space
// particles live in.
struct ParticleMainModule {
    BD_REFLECT_RECORD(ParticleMainModule)
    MinMaxConstant startDelay{ParticleSystemCurveMode::Constant, 0, 0, 0};  // seconds from Play to emitting
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
};

// Whether a playing system emits new particles, and how many a second.
struct ParticleEmissionModule {
    BD_REFLECT_RECORD(ParticleEmissionModule)
    bool enabled = true;  // off: nothing new is emitted, live particles stay
    MinMaxConstant rateOverTime{ParticleSystemCurveMode::Constant, 10, 10, 10};  // particles per second
};

// A colour gradient kept as data: keys at times 0..1.
struct ParticleGradient {
    BD_REFLECT_RECORD(ParticleGradient)
    std::vector<Color> colors;  // key colours
    std::vector<float> times;   // key times, one per colour
};

// A colour as one value, a range of two, or gradients.
struct MinMaxGradient {
    BD_REFLECT_RECORD(MinMaxGradient)
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;  // which values count
    Color color = Color::white;     // the colour (Color)
    Color colorMin = Color::white;  // the range's low end (TwoColors)
    Color colorMax = Color::white;  // the range's high end (TwoColors)
    ParticleGradient gradient;      // Gradient
    ParticleGradient gradientMin;   // TwoGradients' low end
    ParticleGradient gradientMax;   // TwoGradients' high end
};

// How a particle's colour changes over its life.
struct ParticleColorOverLifetimeModule {
    BD_REFLECT_RECORD(ParticleColorOverLifetimeModule)
    bool enabled = false;  // the colour is applied
    MinMaxGradient color;  // the colour over lifetime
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
    // Playing, not stopped, its start delay over and its emission module on.
    bool isEmitting() const;
    bool isStopped() const { return !m_Playing; }
    // Playing, or particles left (Object::IsAlive is the object's own liveness).
    bool IsEffectAlive() const { return m_Playing || m_ParticleCount > 0; }
    int particleCount() const { return m_ParticleCount; }
    // The larger of the start lifetime's single and upper constants.
    float LongestStartLifetime() const;

    bool m_PlayOnAwake = true;      // plays when enabled
    MinMaxConstant m_StartLifetime; // seconds each particle lives
    bool m_Loop = true;             // emits for ever while playing
    ParticleMainModule main;        // start delay, simulation space
    ParticleEmissionModule emission;  // emission on or off, rate
    ParticleColorOverLifetimeModule colorOverLifetime;  // colour over each particle's life

protected:
    void OnEnabled() override;

private:
    bool m_Playing = false;    // playing
    bool m_Emitting = false;   // not stopped since Play
    double m_EmitsFrom = 0;    // game time its start delay ends
    int m_ParticleCount = 0;   // particles alive
};

}  // namespace engine
