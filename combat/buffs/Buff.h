#pragma once
// Buff — one active buff on a unit: its definition, when it expires, and
// the visual copied onto the unit for it (none when the definition has no
// attachment). The stats component keeps them in insertion order.

#include <cstdlib>

#include "combat/data/BuffInfo.h"
#include "engine/core/object/Ref.h"
#include "engine/core/object/Transform.h"

struct Buff {
    engine::Ref<BuffInfo> buffInfo;             // the definition
    float expireTime = 0;                       // game time it ends
    engine::Ref<engine::Transform> attachment;  // copied visual, or none

    // Ranks this buff against a new one: by magnitude of the value, then by
    // expiry (-1, 0, +1).
    int CompareTo(const BuffInfo& otherBuffInfo, float otherExpireTime) const {
        const int own = std::abs(buffInfo ? buffInfo->modifierValue : 0);
        const int other = std::abs(otherBuffInfo.modifierValue);
        if (own != other) return own < other ? -1 : 1;
        if (expireTime != otherExpireTime) return expireTime < otherExpireTime ? -1 : 1;
        return 0;
    }
};
