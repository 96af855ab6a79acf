/*
 * Works out a formation's strength, fields its soldiers and settles hits between formations.
 * Attributes are built in two cached stages, first the modifier vector and then the attribute set,
 * each with its own up-to-date flag. restart turns the result into full SP, and the share of SP
 * left decides how many soldiers initSoldiers puts on the field. The damage methods then lower SP
 * and raise the dead flag without touching the soldiers' pictures. Character, supporters and king
 * modifiers belong in place before restart, which may have to read them.
 */
#include "combat/soldiers/SoldierGroup.h"

#include <algorithm>
#include <cmath>

#include "assets/campaign/IStoreAssetPath.h"
#include "combat/soldiers/SoldierGroupTeam.h"
#include "engine/content/Instantiate.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/random/Random.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/SupporterInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/SupporterAttrib.h"
#include "ui/guikit/GuiProgressBar.h"

BD_REGISTER_TYPE(SoldierGroup)

bool SoldierGroup::fightBack = false;
// Survivors are taken from the front of this list, so the general at position 0 falls last and
// position 1 falls first. With five left standing, positions 0, 6, 4, 2 and 7 remain. Each
// position from 0 to 8 must appear exactly once.
const std::array<int, SoldierGroup::SOLDIER_MAX> SoldierGroup::soldierSurviveOrder = {0, 6, 4, 2, 7, 5, 8, 3, 1};
// Place 0 is the middle of a row, with places 1 and 2 on either side of it.
const std::array<float, SoldierGroup::SOLDIER_PER_ROW> SoldierGroup::soldierColumnX = {0, -3.5f, 3.5f};

void SoldierGroup::Reflect(engine::TypeBuilder<SoldierGroup>& type) {
    // Run-time state such as curSp, soldierArray and the up-to-date flags is not listed here.
    type.Base<engine::Component>()
        .Field("soldierOnRight", &SoldierGroup::soldierOnRight)
        .Field("teammateIndex", &SoldierGroup::teammateIndex)
        .Field("generalUnitPrefab", &SoldierGroup::generalUnitPrefab)
        .Field("soldierUnitPrefab", &SoldierGroup::soldierUnitPrefab)
        .Field("soldierCharInfo", &SoldierGroup::soldierCharInfo)
        .Field("leftSoldierFrameSet", &SoldierGroup::leftSoldierFrameSet)
        .Field("rightSoldierFrameSet", &SoldierGroup::rightSoldierFrameSet)
        .Field("orderId", &SoldierGroup::orderId)
        .Field("effectLeft", &SoldierGroup::effectLeft)
        .Field("effectRight", &SoldierGroup::effectRight)
        .Field("statDisplayRoot", &SoldierGroup::statDisplayRoot)
        .Field("spBar", &SoldierGroup::spBar);
}

void SoldierGroup::OnCreated() {
    modifierVector.fill(0);
    curAttrib = SoldierAttrib();
    isDead = false;
    // The pool holds a single point until restart fills it. Until then spInitialized is false,
    // which keeps recalculations from clamping curSp.
    curSp = 1;
    soldierArray.clear();
    soldierArray.reserve(SOLDIER_MAX);
}

// --- accessors ----------------------------------------------------------------------

SupporterAttrib* SoldierGroup::TeamSupporterAttrib() const {
    // A supporter record without its definition counts as no supporter, so callers need a single
    // null check. Ownership stays with supporterAttrib.
    return supporterAttrib && supporterAttrib->supporterInfo ? supporterAttrib.get() : nullptr;
}

SupporterAttrib* SoldierGroup::OpponentSupporterAttrib() const {
    return opponentSupporterAttrib && opponentSupporterAttrib->supporterInfo ? opponentSupporterAttrib.get() : nullptr;
}

// The reference is to the cached set itself, so a later recalculation changes the values seen
// through it.
const SoldierAttrib& SoldierGroup::CurAttrib() {
    if (!curAttribUpToDate) recalcCurAttrib();
    return curAttrib;
}

std::vector<SupporterAttrib*> SoldierGroup::enumTeamSupporter() const {
    std::vector<SupporterAttrib*> out;
    if (SupporterAttrib* s = TeamSupporterAttrib()) out.push_back(s);
    return out;
}

SoldierGroup* SoldierGroup::CreateInstance(SoldierGroup* groupPrefab) {
    return groupPrefab ? engine::Instantiate(groupPrefab) : nullptr;
}

void SoldierGroup::DestroyInstance(SoldierGroup* group) {
    // Takes down the whole game object, not just this component.
    if (group) engine::Object::Destroy(group->gameObject());
}

void SoldierGroup::update() {
    for (const auto& s : soldierArray)
        if (s) s->update();
}

// Gaps close on the fixed tick, and only while groupAction is GROUP_REFILL, which
// startRefillVacancy sets.
void SoldierGroup::fixedUpdate() {
    if (groupAction == Soldier::AnimEnum::GROUP_REFILL) updateRefillVacancy();
}

// The given values stand in place of the gathered ones until setModifierVectorOutdate is called.
// An empty list changes nothing, surplus values are dropped, and a short list leaves the remaining
// slots as they were.
void SoldierGroup::overrideModifierVector(const std::vector<int32_t>& values) {
    if (values.empty()) return;
    const size_t n = std::min(values.size(), modifierVector.size());
    std::copy_n(values.begin(), n, modifierVector.begin());
    modifierVectorUpToDate = true;
    curAttribUpToDate = false;
}

// Rebuilds the vector if it is outdated, then reads one slot; a slot outside the vector reads as
// 0.
int32_t SoldierGroup::getModifier(UnitAttribModifierEnum slot) {
    if (!modifierVectorUpToDate) {
        modifierVector.fill(0);
        postToModifierVector();
    }
    const int i = static_cast<int>(slot);
    return i >= 0 && i < kModifierCount ? modifierVector[static_cast<size_t>(i)] : 0;
}

// The given set holds until something marks the attributes outdated, after which CurAttrib
// computes them afresh. SP is cut down to the new maximum but never raised to it.
void SoldierGroup::overrideCurAttrib(const SoldierAttrib& attrib) {
    curAttrib.copyValues(attrib);
    curAttribUpToDate = true;
    if (spInitialized) curSp = std::min(curSp, curAttrib.spMax);
}

WeaponType SoldierGroup::getCurWeaponType() const {
    return charAttrib ? charAttrib->getCurWeaponType() : WeaponType::NONE;
}

// Rows stand two units apart behind the first. List position 7 is row 2, place 1, which gives x
// -3.5 and z -4.
engine::Vector3 SoldierGroup::groupMemberRelPos(int row, int soldierInRow) {
    const float x = soldierInRow >= 0 && soldierInRow < SOLDIER_PER_ROW ? soldierColumnX[static_cast<size_t>(soldierInRow)]
                                                                         : 0.f;
    return {x, 0, -2.f * static_cast<float>(row)};
}

// Fallen soldiers are skipped, since a new animation would replace DIE, the mark clearDeadSoldier
// looks for. Setting groupAction also ends a running refill, because fixedUpdate tests it.
void SoldierGroup::groupStartAnim(Soldier::AnimEnum anim) {
    for (const auto& s : soldierArray)
        if (s && s->active() && s->CurAnim() != Soldier::AnimEnum::DIE) s->startAnim(anim);
    groupAction = anim;
}

void SoldierGroup::groupFaceReverse(bool flag) {
    for (const auto& s : soldierArray)
        if (s && s->active()) s->SetFaceReverse(flag);
}

engine::Routine SoldierGroup::loadRes() {
    // Walks a copy, because soldierArray may change while the routine is suspended and that would
    // invalidate the iteration.
    const std::vector<engine::Ref<Soldier>> soldiers = soldierArray;
    for (const auto& s : soldiers)
        if (s) co_yield s->loadRes();
}

void SoldierGroup::onLoadResStateFinish() {
    for (const auto& s : soldierArray)
        if (s) s->onLoadResStateFinish();
    groupStartAnim(Soldier::AnimEnum::IDLE);
}

std::vector<IStoreAssetPath*> SoldierGroup::gatherFreeRes() {
    std::vector<IStoreAssetPath*> out;
    for (const auto& s : soldierArray)
        if (s)
            for (IStoreAssetPath* r : s->gatherFreeRes()) out.push_back(r);
    return out;
}

// --- attributes -------------------------------------------------------------------------

void SoldierGroup::recalcCurAttrib() {
    SoldierAttrib base;
    if (charAttrib && charAttrib->charInfo) {
        // The supporter's gain to primary attributes goes into the base calculation, ahead of the
        // modifiers applied below; it stays null without a supporter or ability.
        const CharPrimaryAttrib* gain = nullptr;
        if (SupporterAttrib* s = TeamSupporterAttrib())
            if (const auto* ability = s->supporterAbility()) gain = &ability->soldierCharPrimaryAttribGain;
        charAttrib->calcBaseSoldierAttrib(base, gain);
    } else {
        // Without a character or its definition there is nothing to derive from, so the base takes
        // its fallback values.
        base.resetSafeValue();
    }
    // The vector has to be current before applyModifier reads it. An overridden vector is already
    // marked current and is used as it is.
    if (!modifierVectorUpToDate) {
        modifierVector.fill(0);
        postToModifierVector();
    }
    curAttrib.applyModifier(base, modifierVector);
    curAttribUpToDate = true;
    // A lower maximum pulls current SP down with it; a higher one does not heal.
    if (spInitialized) curSp = std::min(curSp, curAttrib.spMax);
}

// Adds each source on top of what the vector holds, so callers zero it first or the modifiers
// would count twice. It sets the vector's flag but leaves curAttribUpToDate to the caller.
void SoldierGroup::postToModifierVector() {
    if (charAttrib) charAttrib->postToModifierVector(modifierVector);
    if (SupporterAttrib* s = TeamSupporterAttrib()) s->postToSoldierModifierVector(modifierVector);
    if (SupporterAttrib* s = OpponentSupporterAttrib()) s->postToOpponentModifierVector(modifierVector);
    for (const UnitAttribModifierInfo& m : kingAttribModifiers) {
        const int slot = static_cast<int>(m.modifierType);
        if (slot < 0 || slot >= kModifierCount) {
            engine::Log::Error("formation " + gameObject()->GetName() + ": king modifier slot " + std::to_string(slot) +
                               " out of range, skipped");
            continue;
        }
        modifierVector[static_cast<size_t>(slot)] += m.modifierValue;
    }
    if (charAttrib && charAttrib->charInfo) {
        std::vector<std::shared_ptr<CharAttrib>> teamChars;
        if (team) teamChars = team->enumCharAttrib();
        std::vector<std::shared_ptr<SupporterAttrib>> supporters;
        if (TeamSupporterAttrib()) supporters.push_back(supporterAttrib);
        // A teammate modifier counts only while its condition holds for the side's characters and
        // supporter. Without a team the character list is empty.
        for (const TeammateAttribModifier& tm : charAttrib->charInfo->teammateAttribModifiers) {
            if (!charAttrib->isTeammateAttribModifierActive(tm, &teamChars, &supporters)) continue;
            for (const UnitAttribModifierInfo& m : tm.attributeModifiers) {
                const int slot = static_cast<int>(m.modifierType);
                if (slot >= 0 && slot < kModifierCount) modifierVector[static_cast<size_t>(slot)] += m.modifierValue;
            }
        }
    }
    modifierVectorUpToDate = true;
}

// Turns the share of SP left into a head count by twentieths, rounded down. With a maximum of
// 1000, 800 SP gives 16 and nine soldiers, 799 gives 15 and six, 499 gives 9 and five, 249 gives 4
// and four. A single point still fields four; zero fields none.
int SoldierGroup::TargetSoldierCount() {
    const int32_t spMax = std::max(1, CurAttrib().spMax);
    // In 64 bits: SP above 107 million would overflow the product in 32.
    const int64_t q = int64_t(curSp) * 20 / spMax;
    if (q > 15) return 9;
    if (q >= 10) return 6;
    if (q >= 5) return 5;
    return curSp >= 1 ? 4 : 0;
}

// --- soldiers -------------------------------------------------------------------------------

void SoldierGroup::restart() {
    isDead = false;
    // Attributes come first because the full pool is read from spMax, and curSp must be set before
    // initSoldiers, which derives the head count from it.
    if (!curAttribUpToDate) recalcCurAttrib();
    spInitialized = true;
    curSp = curAttrib.spMax;
    groupAction = Soldier::AnimEnum::IDLE;
    opponentGroup = nullptr;
    effectStepEnable = false;
    initSoldiers();
    if (GuiProgressBar* bar = spBar.Get()) bar->SetBarValue(GuiProgressBar::safeDiv(curSp, curAttrib.spMax));
}

// Reuses the soldiers already in the list, hides those beyond the count and creates only what is
// lacking. With nine in the list and a count of five, positions 0 to 4 are shown and 5 to 8
// switched off.
void SoldierGroup::initSoldiers() {
    const int n = TargetSoldierCount();
    auto place = [](Soldier* s, int index) {
        const int row = index / SOLDIER_PER_ROW, inRow = index % SOLDIER_PER_ROW;
        s->SetRow(row);
        s->SetSoldierInRow(inRow);
        s->SetLocalPosition(groupMemberRelPos(row, inRow));
    };
    int placed = 0;
    for (const auto& s : soldierArray) {
        if (placed >= n) break;
        if (!s) continue;
        s->SetActive(true);
        place(s.Get(), placed);
        s->SetFaceReverse(false);
        s->startAnim(Soldier::AnimEnum::IDLE);
        ++placed;
    }
    if (static_cast<int>(soldierArray.size()) >= n) {
        for (size_t i = static_cast<size_t>(n); i < soldierArray.size(); ++i)
            if (soldierArray[i]) soldierArray[i]->SetActive(false);
        return;
    }
    while (static_cast<int>(soldierArray.size()) < n) {
        // The first soldier ever made is the general, which fixes him at position 0, where the
        // survival order expects him.
        const bool general = soldierArray.empty();
        Soldier* s = Soldier::CreateInstance(general ? generalUnitPrefab.Get() : soldierUnitPrefab.Get());
        if (!s) {
            engine::Log::Error(std::string("formation ") + gameObject()->GetName() + " has no " +
                               (general ? "general" : "soldier") + " template");
            // Soldiers made before the missing template was met stay in the list.
            return;
        }
        if (general)
            s->init(this, nullptr, nullptr, soldierOnRight, 0);
        else
            s->init(this, leftSoldierFrameSet.Get(), rightSoldierFrameSet.Get(), soldierOnRight,
                    static_cast<int>(soldierArray.size()));
        // The new soldier is not in the list yet, so the list's size is his position; appending
        // him earlier would shift him by one.
        place(s, static_cast<int>(soldierArray.size()));
        s->transform()->SetLocalRotation(engine::Quaternion::identity);
        if (general) {
            s->charAttrib = charAttrib;
        } else {
            // Rank and file get a character record of their own, holding just the shared
            // definition and the formation's kingdom, while the general shares the formation's
            // record.
            auto shown = std::make_shared<CharAttrib>();
            shown->charInfo = soldierCharInfo;
            shown->kingdomNameId = charAttrib ? charAttrib->kingdomNameId : 0;
            s->charAttrib = shown;
        }
        soldierArray.emplace_back(s);
        s->startAnim(Soldier::AnimEnum::IDLE);
    }
}

// --- ordering and damage ----------------------------------------------------------------------

bool SoldierGroup::compareOrderSpeed(SoldierGroup* a, SoldierGroup* b) {
    // Faster formations act first; on equal speed the left side precedes the right, then the lower
    // index goes first. Comparing a formation with itself gives false, as std::sort requires. Both
    // pointers must be set.
    const int32_t sa = a->CurOrderSpeed(), sb = b->CurOrderSpeed();
    if (sa != sb) return sa > sb;
    if (a->soldierOnRight != b->soldierOnRight) return !a->soldierOnRight;
    return a->teammateIndex < b->teammateIndex;
}

// Returns 1 if the candidate is the better target, -1 if the worse, 0 on a tie. The nearer index
// wins, then the lower SP: seen from index 2, a candidate at 1 beats one at 4.
int SoldierGroup::CompareTarget(SoldierGroup* candidate, SoldierGroup* currentBest) const {
    const int dc = std::abs(candidate->teammateIndex - teammateIndex);
    const int db = std::abs(currentBest->teammateIndex - teammateIndex);
    if (dc != db) return dc < db ? 1 : -1;
    if (candidate->curSp != currentBest->curSp) return candidate->curSp < currentBest->curSp ? 1 : -1;
    return 0;
}

DamageResult SoldierGroup::damageTarget(SoldierGroup* target, DamageResult& sourceResult) {
    // The attacker's own result stays NOEFFECT, as no counter-damage is computed here.
    sourceResult = DamageResult(DamageResult::NOEFFECT);
    if (!target || isDead || target->isDead) return DamageResult(DamageResult::NOEFFECT);
    // Fetched before curSp is used below, because a recalculation can lower curSp.
    const SoldierAttrib& mine = CurAttrib();
    const SoldierAttrib& theirs = target->CurAttrib();
    const float low = static_cast<float>(mine.phyAtkLow);
    const float high = static_cast<float>(std::max(mine.phyAtkHigh, mine.phyAtkLow));
    const double atk = std::max(engine::Random::Range(low, high), 0.f);
    const int32_t gain = getModifier(UnitAttribModifierEnum::PHY_DAMAGE_GAIN);
    const int32_t resist = target->getModifier(UnitAttribModifierEnum::PHY_DAMAGE_RESIST);
    // Both values are percentages, and each term stops at zero so that two negatives cannot make a
    // positive. A gain of 20 against a resist of 10 gives 120 * 90 * 0.0001 = 1.08.
    double factor = std::max(gain + 100, 0) * static_cast<double>(std::max(100 - resist, 0)) * 0.0001;
    const int chance = std::clamp(mine.critical, 1, 80);
    const bool critical = engine::Random::Range(0, 100) < chance;
    if (critical) factor *= 2;
    const int32_t spMax = std::max(1, mine.spMax);
    // The attacker's SP scales the hit from 0.7 when nearly spent to 1.3 when full. Attack 100
    // against defence 50 at full SP with factor 1.08 gives 150 * 1.3 * 1.08 = 210.6, dealt as 211.
    double damage = (2 * atk - theirs.phyDef) * (curSp * 0.6 / spMax + 0.7) * factor;
    // Even a defence above twice the attack lets one point through.
    damage = std::clamp(damage, 1.0, 999999.0);
    const int32_t amount = static_cast<int32_t>(std::nearbyint(damage));  // halves to even
    DamageResult result(amount);
    if (critical) result = result.with(DamageResult::CRITICAL);
    target->curSp -= amount;
    if (target->curSp <= 0) {
        target->curSp = 0;
        target->isDead = true;
        target->curAttribUpToDate = false;
        result = result.with(DamageResult::KILL);
    }
    return result;
}

// Applies an amount already decided, with the same ending as damageTarget: SP stops at zero and
// the attributes are marked outdated. A dead formation takes nothing further.
void SoldierGroup::sufferDamage(SoldierGroup* source, int damage) {
    (void)source;
    if (isDead) return;
    curSp -= damage;
    if (curSp <= 0) {
        curSp = 0;
        isDead = true;
        curAttribUpToDate = false;
    }
}

void SoldierGroup::setDead(SoldierGroup* source) {
    (void)source;
    if (isDead) return;
    curSp = 0;
    isDead = true;
    curAttribUpToDate = false;
}
