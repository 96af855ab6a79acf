#pragma once
// UILadderBattlePanel — the ladder's battle-ready panel: the player's party
// against the rival the ladder screen fetched, and the fight button that
// decides the result on the spot, books it in the profile and loads the
// ladder fight stage, whose automatic driver plays the decided result out.
//
// Rules it keeps:
//   - Each of the first four positions of a side (party in order, helper
//     last) adds its battle point times a factor drawn from one of three
//     tables of percentages: the base table, or, when both characters have
//     an element, the counter table when the attacker's element counters
//     the defender's and the countered table the other way round. A
//     position without an opponent uses 100 %. One draw is made for every
//     call, also when a side is missing, so a script of draws lines up with
//     the positions.
//   - The products and the totals are computed in 64 bits and saturate at
//     the 32-bit range: a rival of any level never wraps to a negative total.
//   - A tie is a win. A win below rank 1 adds a star; every fight counts as
//     one of the day's tries and clears the offered rival, even when the
//     ladder stage is missing and nothing is loaded.
//   - While active the panel follows the profile's party and helper changes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/random/Random.h"
#include "engine/core/reflect/Reflection.h"
#include "profile/defs/CharInfo.h"
#include "profile/records/CharAttrib.h"

class FriendAttrib;
class UILadderPartySlot;

class UILadderBattlePanel : public engine::Component {
    BD_REFLECT_OBJECT(UILadderBattlePanel)
public:
    static constexpr int32_t LADDER_STAGE_ID = 871;  // the ladder fight stage (StageType LadderFight)
    static constexpr int FIGHT_POSITIONS = 4;        // positions of a side that count

    engine::Ref<UILadderPartySlot> m_EnemySlot;      // the rival's row
    engine::Ref<UILadderPartySlot> m_PlayerSlot;     // the player's row
    engine::Ref<engine::GameObject> m_GuestVIPFlash;  // shown while the player has no VIP level
    std::shared_ptr<FriendAttrib> m_EnemyAttrib;     // the rival; null between fights
    std::shared_ptr<FriendAttrib> m_PlayerAttrib;    // the player's side; null between fights

    const std::array<int32_t, 3> BASE_RANDOM{85, 100, 115};           // percentages without a match-up
    const std::array<int32_t, 3> COUNTER_RANDOM{95, 110, 125};        // the attacker counters the defender
    const std::array<int32_t, 3> BEING_COUNTER_RANDOM{75, 90, 105};   // the attacker is countered

    // Stores the rival, fills its row and rebuilds the player's side.
    void SetInfo(const std::shared_ptr<FriendAttrib>& enemyAttrib);
    // Rebuilds the player's side from the profile (party members the
    // profile holds, the helper only with a VIP level).
    void RefreshPlayerSlot();
    // A rival with a battle point above 0 is held.
    bool HasEnemyData() const;

    void PrevParty();
    void NextParty();
    void SwitchHelper();
    void OnBtnFightPressed();

    // The randomised battle point of one position (draws one number in every
    // case). Always inlined: the fight and the benchmark call it in tight
    // loops, and as a call of its own it cost a third of the bare loop.
    [[gnu::always_inline]] int32_t GetCalBattlePoint(int32_t baseBattlePoint, const CharAttrib* attackerAttrib,
                                                     const CharAttrib* defenderAttrib) const {
        const int a = engine::Random::Range(0, 3);
        const size_t i = static_cast<size_t>(std::clamp(a, 0, 2));  // a script may hand any number
        return Saturate(int64_t(baseBattlePoint) * FactorsOf(attackerAttrib, defenderAttrib)[i] / 100);
    }
    // Both sides' totals over the first four positions, in the order of the
    // draws: my position, then theirs, position by position.
    std::pair<int32_t, int32_t> SideTotals(const std::vector<std::shared_ptr<CharAttrib>>& mine,
                                           const std::vector<std::shared_ptr<CharAttrib>>& theirs) const;
    // A side as it fights: its party in order, then its helper when present.
    static std::vector<std::shared_ptr<CharAttrib>> FightSide(const FriendAttrib* side);

    // A 64-bit value clamped to the 32-bit range.
    static int32_t Saturate(int64_t v) {
        return static_cast<int32_t>(
            std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    static constexpr std::array<int32_t, 3> NO_FACTOR{100, 100, 100};  // a side missing

    // The factor row of a match-up: none without both sides, the base row
    // when either has no element, else by the element circle.
    const std::array<int32_t, 3>& FactorsOf(const CharAttrib* attacker, const CharAttrib* defender) const {
        if (!attacker || !defender) return NO_FACTOR;
        const int mine = static_cast<int>(ElementOf(attacker));
        const int theirs = static_cast<int>(ElementOf(defender));
        if (mine == static_cast<int>(DamageElementType::NONE) || theirs == static_cast<int>(DamageElementType::NONE))
            return BASE_RANDOM;
        const int d = mine - theirs;
        return d == 1 || d == -4 ? COUNTER_RANDOM : d == -1 || d == 4 ? BEING_COUNTER_RANDOM : BASE_RANDOM;
    }
    static DamageElementType ElementOf(const CharAttrib* c) {
        const CharInfo* info = c->charInfo.Get();  // one look-up of the reference
        return info ? info->defaultDamageElementType : DamageElementType::NONE;
    }
};
