// Start-up of the profile: the loading routine and the new game.
//
// The routine's first step runs inside OnCreated (the file is loaded, or a
// new game built, before the profile subscribes its own handlers); one
// frame later the fix-ups run and the profile reports itself loaded. Each
// fix-up is guarded: an error in one is logged and the next runs, so
// loadGameFinished and finishedResourceLoadEvent always come.
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/time/DateTime.h"
#include "foundation/config/GameConfig.h"
#include "foundation/text/TextResLang.h"
#include "profile/Inventory.h"
#include "profile/defs/CharInfo.h"
#include "profile/defs/InvItemInfo.h"
#include "profile/records/CharAttrib.h"
#include "profile/records/InvItemData.h"
#include "profile/records/SupporterAttrib.h"
#include "profile/rewards/OfflineManager.h"

namespace {

constexpr const char* kLocalUidPrefix = "bdcn";  // the fixed prefix of the text hashed for gameLocalUid
const engine::DateTime kEpoch1970(1970, 1, 1, engine::DateTimeKind::Local);

// A stored unique id as a number; false (logged) when it is none or not decimal.
bool TryParseId(const engine::Text& id, int64_t& value, const char* what) {
    if (id && !id->empty()) {
        const auto [end, ec] = std::from_chars(id->data(), id->data() + id->size(), value);
        if (ec == std::errc() && end == id->data() + id->size()) return true;
    }
    engine::Log::Error(std::string("start-up: a stored ") + what + " unique id is not a decimal number; skipped");
    return false;
}

// Raises a unique-id counter above a stored id.
void RaiseCounter(engine::Static<int64_t>& counter, int64_t storedId) {
    if (*counter <= storedId) *counter = storedId < INT64_MAX ? storedId + 1 : INT64_MAX;
}

// Runs one fix-up; an error is logged and start-up goes on.
template <class F>
void FixUp(const char* name, F&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("start-up: ") + name + " failed: " + e.what());
    } catch (...) {
        engine::Log::Error(std::string("start-up: ") + name + " failed");
    }
}

// FNV-1a over the text's bytes.
uint32_t Fnv1a32(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

engine::Routine Inventory::LoadingOperation() {
    FixUp("choosing the profile's source", [this] {
        if (!GameConfig::OnlineMode) {
            if (fameTable->size() > 13) fameTable->resize(13);
            if (CharAttrib::expTable->size() > 61) CharAttrib::expTable->resize(61);
        }
        if (!initLoadGame) {
            newGameItem();
        } else if (!GameConfig::OnlineMode) {
            if (!loadGame()) {
                // The refused file is moved aside before the new game's first
                // save; one that cannot be moved is never written over.
                if (m_RefusedFilePresent && !MoveRefusedSaveAside()) SaveBesideRefusedFile();
                newGameItem();
            }
        }
    });
    co_yield nullptr;
    FinishLoading();
}

void Inventory::FinishLoading() {
    FixUp("default name", [this] {
        if (playerName && playerName->empty()) playerName = TextResLang::get(TextResGroupEnum::Extra, 85);
    });
    FixUp("character ids and slots", [this] {
        for (const auto& c : charAttribArray) {
            if (!c) continue;
            int64_t id = 0;
            if (TryParseId(c->charUniqueId, id, "character")) RaiseCounter(CharAttrib::nextUniqueId, id);
            for (auto& slot : c->equipment)
                if (slot) slot = getItemData(slot->itemUniqueId);
        }
    });
    FixUp("item ids", [this] {
        for (const auto& item : invItemDataArray) {
            int64_t id = 0;
            if (item && TryParseId(item->itemUniqueId, id, "item")) RaiseCounter(InvItemData::nextUniqueId, id);
        }
    });
    // Supporters take their ids from their own counter and hold items in
    // their slots like characters do: both are brought in line the same way,
    // so a new supporter never reuses a loaded id and an equipped item is the
    // profile's own record.
    FixUp("supporter ids and slots", [this] {
        for (const auto& s : supporterAttribArray) {
            if (!s) continue;
            int64_t id = 0;
            if (TryParseId(s->charUniqueId, id, "supporter")) RaiseCounter(SupporterAttrib::nextUniqueId, id);
            if (!s->equipment) continue;
            for (auto& slot : *s->equipment)
                if (slot) slot = getItemData(slot->itemUniqueId);
        }
    });
    FixUp("daily resets", [this] {
        if (isDailyEnterGame) dailyEnterGame();
    });
    FixUp("party leaders", [this] { CheckEmptyPartyLeader(); });
    FixUp("daily achievements", [this] { UpdateDailyAchievement(); });
    FixUp("VIP bits", [this] { FixVipBug(); });
    FixUp("guest lists", [this] { InitBattleGuestCharArray(); });
    FixUp("guest selection", [this] { HelperUnitNextAdvance(); });
    kingLevelChanged.Add(engine::Delegate<void()>(this, &Inventory::UpdateHelperLevel));
    loadGameFinished = true;
    FixUp("finished-load listeners", [] {
        if (!finishedResourceLoadEvent->Empty()) finishedResourceLoadEvent->Invoke();
    });
    if (!isNewGame) return;
    FixUp("new-game achievements", [this] {
        // A copy: an achievement handler may change the list.
        const auto owned = charAttribArray;
        for (const auto& c : owned) {
            if (!c) continue;
            OfflineManager* manager = OfflineManager::Instance();
            manager->UpdateAchievement(AchievementTypeEnum::LevelCharGe, c->level, 1);
            manager->UpdateAchievement(AchievementTypeEnum::RareCharGe, c->charRare, 1);
            manager->UpdateAchievement(AchievementTypeEnum::CharGe, 1);
            const CharInfo* info = c->charInfo.Get();
            if (info && info->charType == CharType::Composition)
                manager->UpdateAchievement(AchievementTypeEnum::CompositionCharGe, 1);
        }
    });
}

void Inventory::newGameItem() {
    char hex[32];
    std::snprintf(hex, sizeof hex, "%" PRIx64, static_cast<uint64_t>(engine::DateTime::Now().Ticks()));
    int32_t uid = static_cast<int32_t>(Fnv1a32(std::string(kLocalUidPrefix) + hex));
    if (uid <= 0) uid = 1 - uid / 2;
    if (engine::Application::isEditor() && uid >= 10000000) uid /= 1000;
    gameLocalUid = uid;
    isDailyEnterGame = true;
    registerTime = engine::DateTime::Today();
    for (engine::DateTime* date :
         {&lastLoginTime, &lastGotVip3LoginGiftDate, &lastGotVip1LoginGiftDate, &lastGotVip2LoginGiftDate,
          &vipLevelAvailableTime, &lastGotDayLoginGiftDate, &dayLoginGiftStartDate, &buyVipDate,
          &monthCardAvailableDate, &monthCardLastGainGiftDate, &memberCardAvailableDate, &memberCardLastGainGiftDate,
          &memberCard2LastGainGiftDate, &memberCard3LastGainGiftDate, &worldBossStartTime, &worldBossLoginTime})
        *date = kEpoch1970;
    worldBossEnergy = GameConfig::WORLD_BOSS_MAX_ENERGY;
    worldBossResetCount = GameConfig::WORLD_BOSS_MAX_RESET;
    if (intFlagArray.size() < static_cast<size_t>(IntFlagEnum::COUNT))
        intFlagArray.resize(static_cast<size_t>(IntFlagEnum::COUNT), 0);
    const auto giveWeapon = [](CharAttrib& c, bool levelledWeapon) {
        InvItemInfo* weapon = c.charInfo ? c.charInfo->defaultWeaponInfo.Get() : nullptr;
        if (c.defaultWeaponData || !weapon) return;
        c.defaultWeaponData = InvItemData::createItemData(weapon, 1, 1);
        if (levelledWeapon) c.defaultWeaponData->modLevel = c.level;
    };
    for (const auto& c : charAttribArray)
        if (c) giveWeapon(*c, false);
    for (const auto& c : battleDemonstrationCharArray)
        if (c) giveWeapon(*c, true);
    isNewGame = true;
}

void Inventory::createDefaultWeaponData() {
    for (const auto* list : {&charAttribArray, &helperAttribArray, &battleGuestCharArray})
        for (const auto& c : *list)
            if (c) c->createDefaultWeaponData();
}
