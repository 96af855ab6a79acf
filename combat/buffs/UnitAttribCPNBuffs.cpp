// The buff operations of the stats component: adding (for real or as a
// test), expiry, removal, cleaning by clean level, clearing at death, and
// the effects of a battle item. Every change to the list marks the modifier
// vector stale, so the next read recomputes the attributes.

#include <algorithm>
#include <limits>

#include "combat/stats/UnitAttribCPN.h"
#include "combat/unit/Unit.h"
#include "engine/content/Instantiate.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/time/Time.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/InvItemData.h"

namespace {
// Stands for no expiry at all: std::min with a real time yields the real time, so an empty list
// needs no special case.
constexpr float kNoExpiry = std::numeric_limits<float>::max();

void DestroyAttachment(Buff& buff) {
    if (engine::Transform* t = buff.attachment.Get()) engine::Object::Destroy(t->gameObject());
    buff.attachment = nullptr;
}
}  // namespace

// Removes the buffs whose time has come and returns the earliest expiry left, or kNoExpiry when
// none remain. At now = 10 with expiries 9, 12 and 15, the first goes and 12 is returned; a buff
// expiring exactly at now is removed as well.
float UnitAttribCPN::dropExpiredBuffs(float now) {
    float earliest = kNoExpiry;
    // From the end, so removing during the walk needs no copy.
    for (int i = int(buffArray.size()) - 1; i >= 0; --i) {
        if (now >= buffArray[size_t(i)].expireTime)
            removeBuff(i);
        else
            earliest = std::min(earliest, buffArray[size_t(i)].expireTime);
    }
    return earliest;
}

void UnitAttribCPN::updateBuff() { buffRecheckTime = dropExpiredBuffs(engine::Time::time()); }

void UnitAttribCPN::removeBuff(int index) {
    if (index < 0 || index >= int(buffArray.size())) return;
    DestroyAttachment(buffArray[size_t(index)]);
    buffArray.erase(buffArray.begin() + index);
    setModifierVectorOutdate();
}

bool UnitAttribCPN::addBuff(BuffInfo* newBuffInfo, bool realOrTest) {
    if (!newBuffInfo) return false;
    const float now = engine::Time::time();
    // Expired buffs are dropped even in a test call, so they cannot block the new one.
    buffRecheckTime = dropExpiredBuffs(now);
    const float newExpire = now + newBuffInfo->duration;

    // A colliding buff that does not rank above the new one blocks it: the
    // same buff again, or a stronger one already active, is refused.
    for (int i = int(buffArray.size()) - 1; i >= 0; --i) {
        const Buff& buff = buffArray[size_t(i)];
        BuffInfo* info = buff.buffInfo.Get();
        if (info && info->isColliding(*newBuffInfo) && buff.CompareTo(*newBuffInfo, newExpire) <= 0) return false;
    }
    // A test ends here without adding or replacing anything.
    if (!realOrTest) return true;

    // Every colliding buff ranks above the new one: the new one replaces them.
    float earliest = kNoExpiry;
    for (int i = int(buffArray.size()) - 1; i >= 0; --i) {
        const Buff& buff = buffArray[size_t(i)];
        BuffInfo* info = buff.buffInfo.Get();
        if (info && info->isColliding(*newBuffInfo) && buff.CompareTo(*newBuffInfo, newExpire) >= 1)
            removeBuff(i);
        else
            earliest = std::min(earliest, buff.expireTime);
    }

    Buff buff;
    buff.buffInfo = newBuffInfo;
    buff.expireTime = newExpire;
    if (newBuffInfo->attachmentPrefab) buff.attachment = attachBuffVisual(*newBuffInfo);
    buffArray.push_back(buff);
    // The next recheck falls on the first expiry among the buffs kept and the new one: kept buffs
    // ending at 20 and 14 and a new one at 17 give 14.
    buffRecheckTime = std::min(earliest, newExpire);
    setModifierVectorOutdate();
    return true;
}

engine::Transform* UnitAttribCPN::attachBuffVisual(const BuffInfo& info) {
    engine::Transform* prefab = info.attachmentPrefab.Get();
    Unit* unit = unitComponent.Get();
    engine::Transform* root = unit ? unit->findRootBone(UnitDisplayModelType::Normal) : nullptr;
    if (!root) {
        // No model skeleton: a free-standing copy where the unit stands.
        engine::GameObject* copy =
            engine::Instantiate(prefab->gameObject(), transform()->position(), engine::Quaternion::identity);
        return copy ? copy->transform() : nullptr;
    }
    engine::Transform* bone = Unit::FindTransformRecursive(root, info.attachBoneName);
    engine::Transform* parent = bone ? bone : transform();
    engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), parent);
    if (!copy) return nullptr;
    // The prefab's local pose is copied so its authored offset now counts from the new parent.
    copy->transform()->SetLocalPosition(prefab->localPosition());
    copy->transform()->SetLocalRotation(prefab->localRotation());
    copy->transform()->SetLocalScale(prefab->localScale());
    return copy->transform();
}

// Removes buffs whose clean level lies in the closed range, or just reports whether one would go
// when realOrTest is false. Buffs marked keepAtDead and entries whose definition is gone are left
// in place.
bool UnitAttribCPN::cleanBuff(int32_t minCleanLevel, int32_t maxCleanLevel, bool realOrTest) {
    bool any = false;
    std::vector<Buff> kept;
    for (Buff& buff : buffArray) {
        BuffInfo* info = buff.buffInfo.Get();
        const bool stays = !info || info->keepAtDead || info->cleanLevel < minCleanLevel ||
                           info->cleanLevel > maxCleanLevel;
        if (stays) {
            if (realOrTest) kept.push_back(buff);
            continue;
        }
        any = true;
        if (realOrTest) DestroyAttachment(buff);
    }
    // The kept list replaces the current one only if something was removed; otherwise it is
    // discarded and the attributes are not marked stale.
    if (realOrTest && any) {
        buffArray = std::move(kept);
        setModifierVectorOutdate();
    }
    return any;
}

void UnitAttribCPN::clearBuff(bool keepAtDeadEnable) {
    std::vector<Buff> kept;
    for (Buff& buff : buffArray) {
        BuffInfo* info = buff.buffInfo.Get();
        // A buff survives only when its own flag and the caller's both allow it; clearBuff(false)
        // empties the list.
        if (info && info->keepAtDead && keepAtDeadEnable)
            kept.push_back(buff);
        else
            DestroyAttachment(buff);
    }
    buffArray = std::move(kept);
    setModifierVectorOutdate();
}

// A real call applies the whole item; a test returns at the first effect that would work. The
// result is true if at least one part took effect.
bool UnitAttribCPN::applyItemEffect(InvItemData* invItemData, bool skipCurMp, bool realOrTest) {
    InvItemInfo* info = invItemData ? invItemData->itemInfo.Get() : nullptr;
    if (!info) return false;
    bool flag = false;
    for (const auto& buff : info->buffEffects) {
        flag |= addBuff(buff.Get(), realOrTest);
        if (!realOrTest && flag) return true;
    }
    for (const ImmediateEffect& effect : info->immediateEffects) {
        DamageResult heal;
        if (effect.hpChange > 0 || effect.hpChangePerMax > 0 || effect.raiseDead) {
            // Negative amounts are raised to 0, so an item with -5 flat and 10 percent heals by
            // the percentage alone.
            heal = sufferHeal(nullptr, std::max(effect.hpChange, 0), std::max(effect.hpChangePerMax, 0),
                              effect.raiseDead, realOrTest);
            flag |= !(heal.isNoEffect() || heal == DamageResult(DamageResult::MISS));
        }
        if (!skipCurMp && (effect.mpChange > 0 || effect.mpChangePerMax > 0) && curMp < CurAttrib().mpMax) {
            if (realOrTest) {
                // Added in 64 bits so large values cannot overflow before the clamp: 50 MP with
                // +20 flat and 10 percent of 200 gives 90.
                const int64_t mp = int64_t(curMp) + effect.mpChange +
                                   int64_t(effect.mpChangePerMax) * curAttrib.mpMax / 100;
                SetCurMp(static_cast<int32_t>(std::clamp<int64_t>(mp, 0, curAttrib.mpMax)));
            }
            flag = true;
        }
        if (effect.cleanBuffLevel != 0) {
            const int L = effect.cleanBuffLevel;
            // A positive level 3 cleans levels 1 to 3, a negative -3 cleans -3 to -1; level 0 is
            // in neither range.
            flag |= L > 0 ? cleanBuff(1, L, realOrTest) : cleanBuff(L, -1, realOrTest);
        }
        // In a heal result the KILL flag marks a revival; onRevive runs after this effect's MP and
        // buff changes.
        if (realOrTest && heal.has(DamageResult::KILL))
            if (Unit* unit = unitComponent.Get()) unit->onRevive();
        if (!realOrTest && flag) return true;
    }
    return flag;
}
