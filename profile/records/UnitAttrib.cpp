/*
 * Computes, compares, reflects and saves the ten battle attributes, and reflects and saves the
 * four primary ones. Base values come by one of two routes: applyLevel grows initial attributes by
 * per-level increments, and applyCharLevel derives them from primary attributes. applyModifier
 * lays a modifier vector over such a base. Each of the three overwrites all ten fields, reading
 * from a source record only the field of the same name. Save text is positional, so each writer
 * and its loader must list the fields in the same order.
 */
#include "profile/records/UnitAttrib.h"

#include <algorithm>
#include <cstdint>

#include "foundation/savetext/SaveDeserializer.h"
#include "foundation/savetext/SaveSerializer.h"
#include "profile/records/CharPrimaryAttrib.h"

BD_REGISTER_TYPE(UnitAttrib)
BD_REGISTER_TYPE(CharPrimaryAttrib)

namespace {
// The loops address slots by number, so reordering UnitAttribModifierEnum or inserting a slot
// below 39 means changing their ranges too; the two slots set by name follow the enum by
// themselves.
constexpr std::array<bool, kModifierCount> BuildShowPercent() {
    std::array<bool, kModifierCount> show{};
    for (int i = 1; i <= 29; i += 2) show[size_t(i)] = true;  // GAIN and PERMAX slots
    for (int i = 30; i <= 38; ++i) show[size_t(i)] = true;    // damage gains, resists, heal, experience
    show[size_t(UnitAttribModifierEnum::MP_ABSORB_GAIN)] = true;
    show[size_t(UnitAttribModifierEnum::MAGNET)] = true;
    return show;  // PENETRATE_ADD and PENETRATE_GAIN stay plain numbers
}

// 0 below 1, else the gained value, and 0 again below 1. The sum and the
// gain arrive in 64 bits (a few 32-bit slots added up cannot wrap there);
// the product may still pass 64 bits for extreme slots, and the result
// saturates at the 32-bit maximum the attribute is stored in.
int32_t Gained(int64_t x, int64_t gain) {
    if (x < 1) return 0;
    int64_t product = 0;
    // x is at least 1 here, so an overflowing product has the sign of gain + 100, which picks the
    // end to saturate at. A gain of -100 or lower gives 0.
    if (__builtin_mul_overflow(x, gain + 100, &product)) return gain + 100 > 0 ? INT32_MAX : 0;
    // Multiplying first keeps the fraction until the end: x 150 with gain 25 is 150 * 125 = 18750,
    // then 187.
    const int64_t v = product / 100;
    return v < 1 ? 0 : static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
}
}  // namespace

// The initializer is a constant expression, so the table is filled before any dynamic
// initialization and other static initializers can read it.
const std::array<bool, kModifierCount> UnitAttrib::ModifierShowPercent = BuildShowPercent();

void UnitAttrib::Reflect(engine::TypeBuilder<UnitAttrib>& type) {
    type.Field("hpMax", &UnitAttrib::hpMax)
        .Field("mpMax", &UnitAttrib::mpMax)
        .Field("spMax", &UnitAttrib::spMax)
        .Field("phyAtk", &UnitAttrib::phyAtk)
        .Field("phyDef", &UnitAttrib::phyDef)
        .Field("critical", &UnitAttrib::critical)
        .Field("atkSpeed", &UnitAttrib::atkSpeed)
        .Field("moveSpeed", &UnitAttrib::moveSpeed)
        .Field("orderSpeed", &UnitAttrib::orderSpeed)
        .Field("penetrate", &UnitAttrib::penetrate);
}

int32_t UnitAttrib::RareMulti(int rarity) {
    return rareMultiTable[size_t(std::clamp(rarity, 0, int(rareMultiTable.size()) - 1))];
}

// This table is shorter than the rarity multipliers: rarities 6 and 7 have their own entry in
// RareMulti but read index 5 here, which gives 8.
int32_t UnitAttrib::MpAbsorb(int rarity) {
    return mpAbsorbTable[size_t(std::clamp(rarity, 0, int(mpAbsorbTable.size()) - 1))];
}

void UnitAttrib::resetSafeValue() {
    *this = UnitAttrib();
    // Leaves maximum HP positive, and so isAllZero false, after a reset.
    hpMax = 1;
}

// Relies on every member defaulting to 0 and on operator== naming every member; a field added to
// the class must join both.
bool UnitAttrib::isAllZero() const { return *this == UnitAttrib(); }

void UnitAttrib::applyLevel(const UnitAttrib& I, const UnitAttrib& C, int lvInc, int rare, const UnitAttrib& A) {
    // A friend's character may carry any level: the products run in 64 bits
    // (32-bit factors cannot pass them) and the results saturate.
    const int64_t r = RareMulti(rare);
    // Both divisions truncate, the growth before rarity applies, and A is added unscaled. With i
    // 200, c 15, lvInc 7, r 120 and a 10: 105 / 10 = 10, 210 * 120 / 100 = 252, result 262.
    auto scaled = [&](int64_t a, int64_t i, int64_t c) { return Saturate(a + (i + c * lvInc / 10) * r / 100); };
    hpMax = scaled(A.hpMax, I.hpMax, C.hpMax);
    mpMax = scaled(A.mpMax, I.mpMax, C.mpMax);
    spMax = scaled(A.spMax, I.spMax, C.spMax);
    phyAtk = scaled(A.phyAtk, I.phyAtk, C.phyAtk);
    phyDef = scaled(A.phyDef, I.phyDef, C.phyDef);
    // These four neither grow with level nor scale with rarity, and what C and A hold for them is
    // ignored.
    critical = I.critical;
    atkSpeed = I.atkSpeed;
    moveSpeed = I.moveSpeed;
    penetrate = I.penetrate;
    // Order speed grows with level but takes no rarity multiplier: I 50, C 3 and lvInc 5 give 50 +
    // 15 / 10 = 51, plus A.
    orderSpeed = Saturate(int64_t(I.orderSpeed) + int64_t(C.orderSpeed) * lvInc / 10 + A.orderSpeed);
}

void UnitAttrib::applyCharLevel(const CharPrimaryAttrib& P, const UnitAttrib& I, int level, int quality) {
    (void)level;
    // Primary attributes of a huge level reach the 32-bit range: the
    // products run in 64 bits and the results saturate.
    const int64_t q = RareMulti(quality);
    const int64_t str = P.str, vit = P.vit, dex = P.dex, lead = P.lead;
    // Unlike applyLevel, rarity scales only the part derived from primary attributes; the initial
    // value is added as it is. With q 120 and vit 30 the HP added is 120 * 30 * 25 / 100 = 900.
    hpMax = Saturate(I.hpMax + q * vit * 25 / 100);
    mpMax = I.mpMax;
    spMax = Saturate(I.spMax + (lead * 50 + vit * 10) * q / 100);
    phyAtk = Saturate(I.phyAtk + 4 * q * str / 100);
    phyDef = Saturate(I.phyDef + 4 * q * vit / 100);
    // The larger divisor makes critical grow slowly: q 120 and dex 50 add 72000 / 10000 = 7, while
    // the same pair adds 120 to order speed.
    critical = Saturate(I.critical + q * dex * 12 / 10000);
    atkSpeed = I.atkSpeed;
    moveSpeed = I.moveSpeed;
    orderSpeed = Saturate(I.orderSpeed + q * dex * 2 / 100);
    penetrate = I.penetrate;
}

int32_t UnitAttrib::attribAddGain(int32_t baseValue, int32_t addValue, int32_t gainValue, int32_t minValue) {
    const int32_t m = std::max(baseValue + addValue, minValue);
    // The floor is applied again because a negative gain can take the result below it: 100 with
    // gain -50 and minimum 60 gives 50, returned as 60.
    return std::max(m * (gainValue + 100) / 100, minValue);
}

// Adds are summed before any gain applies, and gains are summed rather than compounded: 10 and 15
// make 125 percent. The weapon's type selects extra attack slots and the attacker's type extra
// defence slots; a type that is neither ranged nor melee gets the general slots only.
void UnitAttrib::applyModifier(const UnitAttrib& s, const ModifierVector& v, DamageType weaponDamageType,
                               DamageType attackerDamageType) {
    using E = UnitAttribModifierEnum;
    auto at = [&v](E slot) { return int64_t(v[size_t(slot)]); };
    int64_t atkAdd = at(E::PHY_ATK_ADD), atkGain = at(E::PHY_ATK_GAIN);
    if (weaponDamageType == DamageType::PHY_RANGE) {
        atkAdd += at(E::RANGE_ATK_ADD);
        atkGain += at(E::RANGE_ATK_GAIN);
    } else if (weaponDamageType == DamageType::PHY_MELEE) {
        atkAdd += at(E::MELEE_ATK_ADD);
        atkGain += at(E::MELEE_ATK_GAIN);
    }
    // The low and high adds count as their truncated average whatever the weapon type: 4 and 9 add
    // 6.
    atkAdd += (at(E::PHY_ATK_ADD_LOW) + at(E::PHY_ATK_ADD_HIGH)) / 2;
    int64_t defAdd = at(E::PHY_DEF_ADD), defGain = at(E::PHY_DEF_GAIN);
    if (attackerDamageType == DamageType::PHY_RANGE) {
        defAdd += at(E::RANGE_DEF_ADD);
        defGain += at(E::RANGE_DEF_GAIN);
    } else if (attackerDamageType == DamageType::PHY_MELEE) {
        defAdd += at(E::MELEE_DEF_ADD);
        defGain += at(E::MELEE_DEF_GAIN);
    }
    hpMax = Gained(int64_t(s.hpMax) + at(E::HP_MAX_ADD), at(E::HP_MAX_GAIN));
    mpMax = Gained(int64_t(s.mpMax) + at(E::MP_MAX_ADD), at(E::MP_MAX_GAIN));
    spMax = Gained(int64_t(s.spMax) + at(E::SP_MAX_ADD), at(E::SP_MAX_GAIN));
    phyAtk = Gained(int64_t(s.phyAtk) + atkAdd, atkGain);
    phyDef = Gained(int64_t(s.phyDef) + defAdd, defGain);
    critical = Gained(int64_t(s.critical) + at(E::CRITICAL_ADD), at(E::CRITICAL_GAIN));
    atkSpeed = Gained(int64_t(s.atkSpeed) + at(E::ATK_SPEED_ADD), at(E::ATK_SPEED_GAIN));
    moveSpeed = Gained(int64_t(s.moveSpeed) + at(E::MOVE_SPEED_ADD), at(E::MOVE_SPEED_GAIN));
    orderSpeed = Gained(int64_t(s.orderSpeed) + at(E::ORDER_SPEED_ADD), at(E::ORDER_SPEED_GAIN));
    penetrate = Gained(int64_t(s.penetrate) + at(E::PENETRATE_ADD), at(E::PENETRATE_GAIN));
}

int32_t UnitAttrib::GetTotalBattlePoint() const {
    // Only these four attributes count, and the fraction is dropped: attack 100, MP 50, defence 40
    // and HP 305 give 50 + 5 + 12 + 30.5, returned as 97.
    float sum = float(phyAtk) * 0.5f;
    sum += float(mpMax) * 0.1f;
    sum += float(phyDef) * 0.3f;
    sum += float(hpMax) * 0.1f;
    // Attributes near the 32-bit maximum sum past it; the cast would be undefined.
    if (sum >= 2147483648.0f) return INT32_MAX;
    if (sum <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

void UnitAttrib::AppendSaveString(SaveSerializer& w) const {
    for (int32_t value : {hpMax, mpMax, spMax, phyAtk, phyDef, critical, atkSpeed, moveSpeed, orderSpeed, penetrate})
        w.writeInt(value);
}

// Must take the fields in AppendSaveString's order, since the values carry no names and a swap
// would load one attribute into another.
void UnitAttrib::LoadSaveString(SaveDeserializer& r) {
    for (int32_t* value : {&hpMax, &mpMax, &spMax, &phyAtk, &phyDef, &critical, &atkSpeed, &moveSpeed, &orderSpeed,
                           &penetrate})
        *value = r.readInt();
}

std::shared_ptr<UnitAttrib> UnitAttrib::LoadSaveStringA(SaveDeserializer& r) {
    auto made = std::make_shared<UnitAttrib>();
    made->LoadSaveString(r);
    return made;
}

void CharPrimaryAttrib::Reflect(engine::TypeBuilder<CharPrimaryAttrib>& type) {
    type.Field("str", &CharPrimaryAttrib::str)
        .Field("vit", &CharPrimaryAttrib::vit)
        .Field("dex", &CharPrimaryAttrib::dex)
        .Field("lead", &CharPrimaryAttrib::lead);
}

// The indices follow the order in which the primary attributes are saved; any other index yields
// 0.
int32_t CharPrimaryAttrib::getAttrib(int a) const {
    switch (a) {
        case 0: return str;
        case 1: return vit;
        case 2: return dex;
        case 3: return lead;
        default: return 0;
    }
}

void CharPrimaryAttrib::AppendSaveString(SaveSerializer& w) const {
    w.writeInt(str);
    w.writeInt(vit);
    w.writeInt(dex);
    w.writeInt(lead);
}

// Same order as AppendSaveString; the four ints are told apart by position alone.
void CharPrimaryAttrib::LoadSaveString(SaveDeserializer& r) {
    str = r.readInt();
    vit = r.readInt();
    dex = r.readInt();
    lead = r.readInt();
}

std::shared_ptr<CharPrimaryAttrib> CharPrimaryAttrib::LoadSaveStringA(SaveDeserializer& r) {
    auto made = std::make_shared<CharPrimaryAttrib>();
    made->LoadSaveString(r);
    return made;
}
