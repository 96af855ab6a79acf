#pragma once
// CharAttribCPN — the stats of a robot of the player's party (and of guests
// and ladder rivals built from a stored character). Base attributes come
// from the owned character, modifiers from the character, its supporter and
// the player's king bonuses, then the buffs. Characters pay skills in HP,
// MP and dash points, and gain MP and dash points from hits, kills and
// damage taken. At start the character dresses its model: gem glow, weapon,
// equipment parts and their enhancement glows.
//
// The battle driver sets charAttrib, the supporter and the king modifiers
// before the unit starts, and marks the modifier vector stale after
// changing them.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "combat/stats/UnitAttribCPN.h"
#include "profile/defs/ItemModifierRecords.h"

class CharAttrib;
class SupporterAttrib;
class InvItemEnhanceEffectData;

class CharAttribCPN : public UnitAttribCPN {
    BD_REFLECT_OBJECT(CharAttribCPN)
public:
    CharAttribCPN();
    ~CharAttribCPN() override;

    std::shared_ptr<CharAttrib> charAttrib;                             // the owned character
    std::shared_ptr<SupporterAttrib> supporterAttrib;                   // its supporter, or none
    std::optional<std::vector<UnitAttribModifierInfo>> kingAttribModifiers;  // the player's king bonuses, or none
    engine::Event<SkillInfo*, float> skillUsedEvent;                    // a skill was paid (skill, cool-down left)

    SupporterAttrib* Supporter() const { return supporterAttrib.get(); }
    void SetSupporter(std::shared_ptr<SupporterAttrib> s) { supporterAttrib = std::move(s); }
    void SetKingAttribModifiers(std::optional<std::vector<UnitAttribModifierInfo>> m) {
        kingAttribModifiers = std::move(m);
    }
    // The own supporter once, when there is one.
    std::vector<std::shared_ptr<SupporterAttrib>> enumTeamSupporter() const;

    std::vector<const ILearnSkill*> usableSkills() override;
    void onStart() override;
    CharInfo* getCharInfo() const override;
    int getCharLevel() const override;
    void recalcBaseAttrib() override;
    bool canPaySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel) override;
    void paySkillCost(int charSkillId, SkillInfo* skillInfo, int skilllevel) override;
    void postToModifierVector() override;
    void gainExp(int32_t expAdd, bool byKillNPC) override;
    void absorbMpByKill() override;
    void absorbMpByHit() override;
    void absorbMpBySufferDamage() override;

    // The gem glow level: the smallest of GEM_MAX_LEVEL and the four gems.
    static int GemEffectLevel(const CharAttrib& charAttrib);

    // The enhancement glow record of an equipment slot, or none.
    InvItemEnhanceEffectData* enhanceEffect(int slot) const;

private:
    void addDashPt(int amount);
    void dressModel();
    InvItemEnhanceEffectData* ensureEnhanceEffect(int slot);
    void dropEnhanceEffect(int slot);

    std::array<std::unique_ptr<InvItemEnhanceEffectData>, 5> m_EnhanceEffects;  // glow per slot (the unit points at them)
};
