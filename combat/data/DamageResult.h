#pragma once
// DamageResult — the 32-bit result word of one hit or heal: the amount in
// whole HP in the low 24 bits, and four flags above it. NOEFFECT (0) means
// nothing happened; MISS is a heal on a unit already at full HP.

#include <cstdint>

struct DamageResult {
    static constexpr int32_t HIT = 0xFFFFFF;         // mask of the amount
    static constexpr int32_t MISS = 0x1000000;       // heal on a full unit
    static constexpr int32_t CRITICAL = 0x2000000;   // element advantage (red text)
    static constexpr int32_t BLOCKED = 0x4000000;    // element disadvantage (grey text)
    static constexpr int32_t KILL = 0x8000000;       // the target died, or a heal raised it
    static constexpr int32_t NOEFFECT = 0;           // nothing happened

    int32_t value = NOEFFECT;  // amount OR flags

    constexpr DamageResult() = default;
    constexpr explicit DamageResult(int32_t v) : value(v) {}

    constexpr int32_t amount() const { return value & HIT; }
    constexpr bool has(int32_t flag) const { return (value & flag) != 0; }
    constexpr bool isNoEffect() const { return value == NOEFFECT; }
    constexpr DamageResult with(int32_t flag) const { return DamageResult(value | flag); }
    constexpr bool operator==(const DamageResult& o) const { return value == o.value; }
};
