#pragma once
// engine::ParticleSystem — an effect's particles, simulated headless and
// deterministically: each particle is emitted at the system's origin (its
// object's position in world space, the origin of its own space in local
// space) moving along the object's forward axis at main.startSpeed, with
// main.startSize, main.startColor and main.startRotationX/Y/Z (radians as
// authored, kept on the particle in degrees), and lives m_StartLifetime
// seconds; ranges draw from the engine's generator.
//
// Play starts playing and emitting (with its children's systems when asked);
// Stop stops emitting, and with StopEmittingAndClear also clears; a stopped
// system is alive while it still has particles, which go on moving and
// dying. Pause freezes the system and its particles until Play. With
// playOnAwake the system plays when it is enabled.
//
// Each frame an enabled system on an active object that is playing or has
// particles steps by the game's frame time x main.simulationSpeed: live
// particles move by their velocity and lose lifetime, those at 0 die, and
// while emitting, emission.rateOverTime new particles a second are emitted
// (each aged by the part of the step after its emission time). Simulate(t)
// steps the same way by t seconds (restart: cleared and from time 0 first)
// and leaves the system paused; time() is the seconds simulated since Play
// from a stop. Emit(n) adds n particles now, playing or not. At most
// main.maxParticles live at once; particles past it are not emitted.
//
// Play on a system already playing leaves it as it is. A system counts as
// playing from Play, and emits once main.startDelay seconds of game time
// (or of its own simulated time) have passed (a range draws its delay at
// each Play from a stop; a delay that is not finite or below 0 counts as 0,
// and is a content error in a file).
// emission.enabled switched off keeps the system playing and its particles
// alive but stops its emitting until it is switched on again.
// main.simulationSpace says whether particles move with the object (Local:
// positions in the object's space) or stay where they were emitted (World:
// world positions). colorOverLifetime (a mode, two colours and three
// gradients) is kept for game code to read. LongestStartLifetime is the
// larger of the start lifetime's single and upper constants.
//
// GetParticles copies up to the buffer's size of the live particles into
// it and returns how many; SetParticles replaces the live particles by the
// buffer's first n (n clamped to 0..size and to main.maxParticles); those
// with no lifetime left die on the next step.

#include <cstdint>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"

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

// The system-wide settings: when emission starts after Play, the space
// particles live in, how fast the system runs, and each particle's start.
struct ParticleMainModule {
    BD_REFLECT_RECORD(ParticleMainModule)
    MinMaxConstant startDelay{ParticleSystemCurveMode::Constant, 0, 0, 0};  // seconds from Play to emitting
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1;  // the system's time per second of game time
    MinMaxConstant startSpeed{ParticleSystemCurveMode::Constant, 5, 5, 5};  // units per second along forward
    MinMaxConstant startSize{ParticleSystemCurveMode::Constant, 1, 1, 1};   // each particle's size
    MinMaxConstant startRotationX{ParticleSystemCurveMode::Constant, 0, 0, 0};  // radians about x
    MinMaxConstant startRotationY{ParticleSystemCurveMode::Constant, 0, 0, 0};  // radians about y
    MinMaxConstant startRotationZ{ParticleSystemCurveMode::Constant, 0, 0, 0};  // radians about z
    Color startColor = Color::white;  // each particle's colour
    int32_t maxParticles = 1000;      // live particles at most
};

// One live particle. Position and velocity are in the system's simulation
// space; rotation3D is degrees about x, y and z.
struct Particle {
    Vector3 position;                  // where it is
    Vector3 velocity;                  // units per second
    Vector3 rotation3D;                // degrees about x, y and z
    Vector3 axisOfRotation{0, 0, 1};   // the axis a mesh particle turns about by rotation3D.z
    float startSize = 1;               // size when emitted
    float size = 1;                    // size now
    Color32 color{255, 255, 255, 255}; // colour now
    float remainingLifetime = 0;       // seconds left
    float startLifetime = 0;           // seconds it lives in all
    // Degrees about the view's forward axis (rotation3D.z).
    float rotation() const { return rotation3D.z; }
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
    // Freezes the system (and its children's when asked) until Play.
    void Pause(bool withChildren = true);
    // Steps by `seconds` of system time now (see above), then pauses.
    void Simulate(float seconds, bool withChildren = true, bool restart = false);
    int GetParticles(std::vector<Particle>& buffer) const;
    void SetParticles(const std::vector<Particle>& buffer, int count);
    // Seconds simulated since Play from a stop.
    float time() const { return static_cast<float>(m_Time); }
    bool isPaused() const { return m_Paused; }

    bool isPlaying() const { return m_Playing; }
    // Playing, not stopped, its start delay over and its emission module on.
    bool isEmitting() const;
    bool isStopped() const { return !m_Playing && !m_Paused; }
    // Playing, or particles left (Object::IsAlive is the object's own liveness).
    bool IsEffectAlive() const { return m_Playing || !m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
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
    void OnFrame() override;

private:
    void Step(double seconds);
    void EmitAt(double age);
    bool m_Playing = false;    // playing
    bool m_Paused = false;     // paused since Play
    bool m_Emitting = false;   // not stopped since Play
    double m_EmitsFrom = 0;    // game time its start delay ends
    double m_Delay = 0;        // system time its start delay ends
    double m_Time = 0;         // system seconds since Play from a stop
    double m_EmitCarry = 0;    // part of a particle owed to the emission rate
    std::vector<Particle> m_Particles;  // live, in emission order
};

}  // namespace engine
