#pragma once
// UnitFootDust — the dust a walking robot raises from the floor under it.
//
// Floor colliders carry a FootDustArea naming their dust template and where
// the dust sits (FOOT: at the robot; FLOORY: at the area's height). The
// robot's controller contacts and trigger stays on floor-layer colliders
// with an area (heard while disabled too: a contact wakes the component)
// keep one emitter under the robot:
// - an area of another template takes over only while walking and once the
//   sustain count is 0 or less: the old emitter stops emitting and goes
//   after its longest start lifetime + 0.05 s, a new one is made from the
//   template at the robot (at the area's height for FLOORY) and sustains 30
//   physics steps;
// - another area of the same template takes over only at a count of 3 or
//   less (the emitter moves to it); the same area keeps a FLOORY emitter at
//   its height under the robot;
// - both then refresh: the count is kept at least 6, and the emitter plays
//   while walking and stops emitting while not.
// Each physics step while enabled counts down; at 0 the emission stops and
// the component disables itself (the emitter stays until another template
// replaces it). IsWalking plays or stops the emitter and enables the
// component exactly while walking.

#include <cstdint>
#include <vector>

#include "engine/core/events/IControllerHitHandler.h"
#include "engine/core/events/IZoneStayHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/LayerMask.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"

enum class FootDustPosEnum : int32_t { FOOT = 0, FLOORY = 1 };
void Reflect(engine::EnumBuilder<FootDustPosEnum>& e);

// The dust of one floor collider.
class FootDustArea : public engine::Component {
    BD_REFLECT_OBJECT(FootDustArea)
public:
    engine::Ref<engine::ParticleSystem> particleTemplate;  // the dust made on this floor
    FootDustPosEnum dustPosType = FootDustPosEnum::FOOT;  // where the dust sits
    engine::Vector3 floorLocalY;                          // kept, not read
    // The world height of the area's object.
    float FloorY() const { return transform()->position().y; }
};

// An effect object held for other code (nothing here reads it).
class FootEffect : public engine::Component {
    BD_REFLECT_OBJECT(FootEffect)
public:
    engine::Ref<engine::GameObject> effect;  // the effect
    engine::GameObject* GetEffect() const { return effect.Get(); }
};

class UnitFootDust : public engine::Component, public engine::IControllerHitHandler, public engine::IZoneStayHandler {
    BD_REFLECT_OBJECT(UnitFootDust)
public:
    static constexpr int SUSTAIN_DURATION_FIRST = 30;  // steps a new emitter emits
    static constexpr int SUSTAIN_DURATION = 6;         // steps at least kept after each further contact

    engine::Ref<engine::ParticleSystem> curParticleEmitter;                // the emitter under the robot, or none
    std::vector<engine::Ref<engine::ParticleSystem>> particleEmitterComponents;  // its systems and those below
    engine::Ref<engine::ParticleSystem> curParticleEmitterTemplate;        // the template it was made from
    engine::Ref<FootDustArea> curFootDustArea;                             // the area last taken over
    int32_t curSustainCount = 0;                                           // steps left emitting
    engine::LayerMask floorLayerMask;                                      // layers that count as floor

    bool IsWalking() const { return isWalking; }
    void SetIsWalking(bool value);

    void OnControllerHit(const engine::ControllerHit& hit) override;
    void OnZoneStay(engine::Collider& other) override;
    void onHitFootDustArea(FootDustArea& area);

    // Emitters made since creation (for reports).
    int32_t emittersMade() const { return m_Made; }
    int32_t switches() const { return m_Switches; }
    int32_t emittingSteps() const { return m_EmittingSteps; }

protected:
    void OnPhysicsStep() override;

private:
    void Touched(engine::GameObject* go);
    void PlayAll(bool play);
    engine::Vector3 DustPosition(const FootDustArea& area) const;

    bool isWalking = false;  // the walking flag
    int32_t m_Made = 0;           // emitters made
    int32_t m_Switches = 0;       // template switches (the first emitter included)
    int32_t m_EmittingSteps = 0;  // physics steps counted down while emitting
};
