#pragma once
// Bomb — placed by a skill's EMIT_BOMB event, it goes off after its event
// time plus the placing delay and applies its own event (damage or buff) to
// every valid target in a sphere around it. The attack values are taken
// when it is armed, so a source that dies meanwhile does not stop it.
//
// The sphere search yields each target once, however many of its colliders
// lie in the sphere.

#include <cstdint>
#include <functional>
#include <optional>

#include "combat/data/IAttacked.h"
#include "combat/data/SkillEvent.h"
#include "combat/data/SkillInfo.h"
#include "combat/data/UnitBattleAttrib.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"

class Bomb : public engine::Component {
    BD_REFLECT_OBJECT(Bomb)
public:
    bool autoDestroy = false;                 // destroy the object once it went off
    SkillEvent bombEvent;                     // what it does; eventTime is the base delay
    int32_t sourceSideId = 2;                 // the source's side when placed
    engine::Ref<SkillInfo> sourceSkillInfo;   // the placing skill
    int32_t sourceSkilllevel = 0;             // its level, 1-based
    UnitBattleAttrib attackerBattleAttrib;    // the source's attack values when placed

    IAttacker* SourceAttacker() const { return sourceComponent ? sourceAttacker : nullptr; }
    SkillInfo* SourceSkillInfo() const { return sourceSkillInfo.Get(); }
    int32_t SourceSkilllevel() const { return sourceSkilllevel; }
    const SkillEvent& BombEvent() const { return bombEvent; }

    void init(IAttacker* srcUnit, SkillInfo* srcSkillInfo, int32_t srcSkilllevel, float delayBombEvent);
    void excuteBombEvent();
    // Visits every valid target in the sphere, each once, in collider order.
    void searchAllTargetInArea(const engine::Vector3& searchDimension, const engine::Vector3& searchEAngles,
                               bool targetDead, SkillTargetEnum targetType,
                               const std::function<void(IAttacked*)>& visit);
    void damageTarget(IAttacked* target);

    bool hasGoneOff() const { return m_GoneOff; }

private:
    engine::Ref<engine::Component> sourceComponent;  // the source's component (liveness)
    IAttacker* sourceAttacker = nullptr;             // valid while sourceComponent lives
    bool m_GoneOff = false;                          // went off (it never re-arms)
};

class BombEmitter : public engine::Component {
    BD_REFLECT_OBJECT(BombEmitter)
public:
    struct BombEmitInfo {
        BD_REFLECT_RECORD(BombEmitInfo)
        engine::Ref<Bomb> _bomb;      // the bomb template
        float _delayBombEvent = 0;    // extra delay, milliseconds
    };

    std::vector<BombEmitInfo> _bombList;  // bombs placed at the emitter, in order

    static constexpr float EMITTER_LIFE = 0.1f;  // seconds the emitter stays after emitting

    // Places and arms every listed bomb, then goes away after EMITTER_LIFE.
    void init(IAttacker* srcUnit, SkillInfo* srcSkillInfo, int32_t srcSkilllevel, float delayBombEvent);
};
