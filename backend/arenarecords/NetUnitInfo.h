#pragma once
// Zestrun::NetUnitInfo — one arena unit the player owns, keyed by its
// character id. charInfo is the arena character definition of CharInfoId
// (StaticResManager), cached and looked up again when the id changed; none
// when the tables do not hold the id.

#include <cstdint>
#include <memory>

#include "arena/data/CharInfo.h"
#include "backend/arenarecords/NetObject.h"
#include "engine/core/reflect/Reflection.h"

namespace Zestrun {

class NetUnitInfo : public NetObject {
    BD_REFLECT_RECORD(NetUnitInfo)

    int32_t CharInfoId = 0;  // the unit's arena character
    int32_t Level = 0;       // its level
    int32_t Star = 0;        // its star grade

    int32_t ObjectId() const override { return CharInfoId; }
    std::shared_ptr<NetObject> Clone() const override { return std::make_shared<NetUnitInfo>(*this); }
    std::shared_ptr<const CharInfo> charInfo();

protected:
    void ReadFields(const JSONObjectPtr& json) override;

private:
    std::shared_ptr<const CharInfo> m_CharInfo;  // cached definition of CharInfoId
};

}  // namespace Zestrun
