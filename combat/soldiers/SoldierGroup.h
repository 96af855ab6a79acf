#pragma once
// SoldierGroup — one formation of the formation battle: a general with up
// to nine soldiers in rows of three, a pool of soldier points (SP) as its
// health, the attribute set derived from its character and supporters, and
// the step-by-step playback of an exchange with another formation.
//
// What it guarantees:
//   - The attribute set and the modifier vector are rebuilt lazily: reading
//     CurAttrib or a modifier after anything marked them outdated computes
//     them again first.
//   - After restart at full SP the list holds nine soldiers; later calls
//     only activate and deactivate them, so soldiers are never re-made.
//   - Only damageTarget, sufferDamage and setDead set the dead flag; the
//     playback of a loss never does.
//   - Randomness (attack roll, critical) comes from engine::Random, so a
//     fight repeats exactly from the same seed.
// No driver of a formation fight is part of the game: whoever runs one
// orders the formations (compareOrderSpeed), picks targets (CompareTarget),
// steps the playback and frees what gatherFreeRes hands out.

#include "engine/core/reflect/Reflection.h"
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "combat/data/DamageResult.h"
#include "combat/data/SoldierAttrib.h"
#include "combat/soldiers/Soldier.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/Ref.h"
#include "engine/core/routine/Routine.h"
#include "engine/math/Vector3.h"
#include "profile/defs/ItemModifierRecords.h"

class CharAttrib;
class CharInfo;
class GuiProgressBar;
class IStoreAssetPath;
class SoldierFrameset;
class SoldierGroupTeam;
class SupporterAttrib;

class SoldierGroup : public engine::Component {
    BD_REFLECT_OBJECT(SoldierGroup)
public:
    static constexpr int SOLDIER_MAX = 9;
    static constexpr int SOLDIER_PER_ROW = 3;
    // Playback steps of one exchange, in order.
    static constexpr int MOVE_STEP = 0;
    static constexpr int ATTACK_STEP = 1;
    static constexpr int EFFECT_STEP = 2;
    static constexpr int HITTED_STEP = 3;
    static constexpr int DYING_STEP = 4;
    static constexpr int HOME_STEP = 5;
    static constexpr int REFILL_VACANCY_STEP = 6;
    static constexpr int LAST_STEP = 6;
    static constexpr float EMPTY_SPACE_DIST = 0.01f;   // gap a melee attacker leaves before its opponent
    static constexpr float EFFECT_STEP_TIME = 0.3f;    // seconds the hit effect shows
    static constexpr float EFFECT_LIFE_TIME = 0.5f;    // seconds the hit reaction plays
    static constexpr float SOLDIER_MOVE_SPEED = 10.0f; // units per second while closing gaps
    static constexpr float MOVE_STEP_MAX = 10.0f;      // units a charge or return moves per call

    static bool fightBack;                                       // a defender of the same type strikes back
    static const std::array<int, SOLDIER_MAX> soldierSurviveOrder;  // list positions, last to fall first
    static const std::array<float, SOLDIER_PER_ROW> soldierColumnX;  // x of each place in a row

    std::shared_ptr<CharAttrib> charAttrib;               // the formation's character
    SoldierGroupTeam* team = nullptr;                     // the formation's side
    std::shared_ptr<SupporterAttrib> supporterAttrib;     // the side's supporter
    std::shared_ptr<SupporterAttrib> opponentSupporterAttrib;  // the opposing side's supporter
    std::vector<UnitAttribModifierInfo> kingAttribModifiers;    // the king's modifiers
    bool soldierOnRight = false;                          // stands on the right side
    int32_t teammateIndex = 0;                            // position in its side
    std::array<int32_t, kModifierCount> modifierVector{};  // one value per modifier slot
    bool modifierVectorUpToDate = false;
    SoldierAttrib curAttrib;                              // the attributes in force
    bool curAttribUpToDate = false;
    bool spInitialized = false;                           // curSp was filled by restart
    bool isDead = false;
    int32_t curSp = 1;                                    // soldier points left
    engine::Ref<Soldier> generalUnitPrefab;               // template of the general
    engine::Ref<Soldier> soldierUnitPrefab;               // template of the rank and file
    engine::Ref<CharInfo> soldierCharInfo;                // the definition the rank and file show
    engine::Ref<SoldierFrameset> leftSoldierFrameSet;     // pictures of the left side
    engine::Ref<SoldierFrameset> rightSoldierFrameSet;    // pictures of the right side
    int32_t orderId = 0;                                  // authored, not read
    engine::Ref<engine::Transform> effectLeft;            // authored, not read
    engine::Ref<engine::Transform> effectRight;           // authored, not read
    engine::Ref<engine::Transform> statDisplayRoot;       // authored, not read
    engine::Ref<GuiProgressBar> spBar;                    // the SP bar
    std::vector<engine::Ref<Soldier>> soldierArray;       // general first, then the soldiers
    Soldier::AnimEnum groupAction = Soldier::AnimEnum::NONE;  // the formation's current action
    SoldierGroup* opponentGroup = nullptr;                // the formation fought in this exchange
    engine::Vector3 moveOrigin;                           // where a charge started
    engine::Vector3 stepOrigin;                           // where the hit reaction started
    bool effectStepEnable = false;                        // the hit effect shows
    float effectStepStartTime = 0;                        // when it started

    // --- accessors -------------------------------------------------------------------
    engine::Vector3 position() const { return transform()->position(); }
    void SetPosition(const engine::Vector3& p) { transform()->SetPosition(p); }
    SupporterAttrib* TeamSupporterAttrib() const;
    void SetTeamSupporterAttrib(std::shared_ptr<SupporterAttrib> value) { supporterAttrib = std::move(value); }
    SupporterAttrib* OpponentSupporterAttrib() const;
    const SoldierAttrib& CurAttrib();
    int32_t CurOrderSpeed() { return CurAttrib().orderSpeed; }
    int32_t CurSp() const { return curSp; }
    void SetCurSp(int32_t v) { curSp = v; }
    bool IsDead() const { return isDead; }
    void SetIsDead(bool v) { isDead = v; }
    bool EffectStepEnable() const { return effectStepEnable; }
    float EffectStepStartTime() const { return effectStepStartTime; }
    std::vector<SupporterAttrib*> enumTeamSupporter() const;

    static SoldierGroup* CreateInstance(SoldierGroup* groupPrefab);
    static void DestroyInstance(SoldierGroup* group);

    void update();
    void fixedUpdate();
    void setModifierVectorOutdate() { modifierVectorUpToDate = curAttribUpToDate = false; }
    void setCurAttribOutdate() { curAttribUpToDate = false; }
    void clearBuff(int cleanLevel) { (void)cleanLevel, curAttribUpToDate = false; }
    void overrideModifierVector(const std::vector<int32_t>& values);
    int32_t getModifier(UnitAttribModifierEnum slot);
    void overrideCurAttrib(const SoldierAttrib& attrib);
    WeaponType getCurWeaponType() const;
    static engine::Vector3 groupMemberRelPos(int row, int soldierInRow);
    void groupStartAnim(Soldier::AnimEnum anim);
    void groupFaceReverse(bool flag);
    engine::Routine loadRes();
    void onLoadResStateFinish();
    std::vector<IStoreAssetPath*> gatherFreeRes();

    void recalcCurAttrib();
    void postToModifierVector();
    int TargetSoldierCount();
    void restart();
    void initSoldiers();
    static bool compareOrderSpeed(SoldierGroup* a, SoldierGroup* b);
    int CompareTarget(SoldierGroup* candidate, SoldierGroup* currentBest) const;
    DamageResult damageTarget(SoldierGroup* target, DamageResult& sourceResult);
    void sufferDamage(SoldierGroup* source, int damage);
    void setDead(SoldierGroup* source);

    // --- playback of an exchange ----------------------------------------------------
    void playbackAttackStartStep(bool isAttacker, int step);
    bool playbackAttackUpdate(bool isAttacker, int step, float stepTime);
    void sufferDamagePlayback(SoldierGroup* source, DamageResult result, int damage);
    void clearDeadSoldier();
    void startRefillVacancy();
    void updateRefillVacancy();
    bool isRefillVacancyFinish() const { return groupAction != Soldier::AnimEnum::GROUP_REFILL; }

    void OnCreated() override;

private:
    bool sameDamageType() const;
    bool strikesBack(bool isAttacker) const { return !isAttacker && sameDamageType() && fightBack; }
    bool meleeAttacker(bool isAttacker) const;
    bool moveXToward(float targetX);
};
