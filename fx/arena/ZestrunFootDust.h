#pragma once
// Zestrun::UnitFootDust — the arena robot's foot dust. Each kind of dust
// area touched (same template, same position kind and, for AREA_Y, a
// height within 0.01) gets its own spawned particle under the robot; it
// emits while the robot walks and touched that kind within the last two
// physics steps, and is destroyed particleRetainTime (0.2 s by default)
// after its last contact. Contacts and trigger stays on floor-layer
// colliders carrying a Zestrun::FootDustArea reach the component while it
// is disabled too; with no spawned particle left it disables itself. The
// arena unit sets isWalking each physics step from its horizontal velocity.

#include <cstdint>
#include <list>
#include <vector>

#include "engine/core/events/IControllerHitHandler.h"
#include "engine/core/events/IZoneStayHandler.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/math/LayerMask.h"
#include "engine/render/ParticleSystem.h"

namespace Zestrun {

enum class FootDustPosEnum : int32_t { FOOT = 0, AREA_Y = 1 };
void Reflect(engine::EnumBuilder<FootDustPosEnum>& e);

// The dust of one arena floor collider.
class FootDustArea : public engine::Component {
    BD_REFLECT_OBJECT(FootDustArea)
public:
    engine::Ref<engine::Transform> particleTemplate;        // the dust made on this floor
    float particleRetainTime = 0.2f;                        // seconds kept after the last contact
    FootDustPosEnum dustPosType = FootDustPosEnum::FOOT;    // where the dust sits
    bool spaceGround = false;                               // kept, not read
    // The world height of the area's object.
    float FloorY() const { return transform()->position().y; }
};

class UnitFootDust : public engine::Component, public engine::IControllerHitHandler, public engine::IZoneStayHandler {
    BD_REFLECT_OBJECT(UnitFootDust)
public:
    // The dust of one kind of area, under the robot.
    class SpawnedParticle {
    public:
        engine::Ref<engine::Transform> particleTemplate;  // the template it was made from
        float particleRetainTime = 0.2f;                  // seconds kept after the last contact
        FootDustPosEnum dustPosType = FootDustPosEnum::FOOT;
        float floorY = 0;                                 // the area height at creation
        float lastEffectTime = 0;                         // game time of the last contact

        engine::Transform* particleInstance() const { return m_ParticleInstance.Get(); }
        void SetParticleInstance(engine::Transform* instance);
        bool isEmit() const { return m_IsEmit; }
        void SetIsEmit(bool value);

    private:
        engine::Ref<engine::Transform> m_ParticleInstance;
        std::vector<engine::Ref<engine::ParticleSystem>> m_ParticleSystemComponents;
        bool m_IsEmit = false;
    };

    std::list<SpawnedParticle> particleList;  // live spawned particles, oldest first
    engine::LayerMask floorLayerMask;         // layers that count as floor

    bool isWalking() const { return m_IsWalking; }
    void SetIsWalking(bool value);

    void OnControllerHit(const engine::ControllerHit& hit) override;
    void OnZoneStay(engine::Collider& other) override;
    void onHitFootDustArea(FootDustArea& area);

    int32_t spawnedCount() const { return m_Spawned; }  // spawned particles made since creation

protected:
    void OnPhysicsStep() override;

private:
    void Touched(engine::GameObject* go);

    bool m_IsWalking = false;
    int32_t m_Spawned = 0;
};

}  // namespace Zestrun
