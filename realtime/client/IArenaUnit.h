#pragma once
// Zestrun::IArenaUnit — what the realtime dispatch calls of one arena unit.
//
// The arena's unit (Zestrun::DummyUnit) implements it; the realtime
// library never sees the arena. Every message handed over is the freshly
// decoded object itself, which the unit may keep (it keeps its attribute
// set and its buffs as they came). Values are the server's, unchanged:
// the unit bounds what it uses (a buff's effect slot, a star index).

#include <cstdint>
#include <memory>

#include "foundation/protocol/PbForward.h"
#include "realtime/pb.pb.h"

namespace Zestrun {

class IArenaUnit {
public:
    // The unit's current attribute set (an empty set until the first
    // record); the dispatch reads its Level when the unit dies.
    std::shared_ptr<Pb::UnitAttrib> m_UnitAttrib = std::make_shared<Pb::UnitAttrib>();

    virtual ~IArenaUnit() = default;

    virtual void Die() = 0;
    virtual void AddBuff(std::shared_ptr<Pb::AddBuff> buff) = 0;
    virtual void RemoveBuff(std::shared_ptr<Pb::RemoveBuff> buff) = 0;
    virtual void ApplyUnitAttrib(std::shared_ptr<Pb::UnitAttrib> attrib) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void ApplyTransformAttrib(const Pb::TransformAttrib& transform) = 0;
    virtual void SyncCurHp(uint32_t hp) = 0;
    virtual void SyncLevelExpSp(uint32_t level, uint32_t exp, uint32_t skillPoint) = 0;
};

}  // namespace Zestrun
