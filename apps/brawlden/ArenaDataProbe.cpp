/*
 * Walks through the arena's data and runtime services and logs what it finds: loaded tables, their
 * text forms, the player record, the reset clock, the camera rig and the effect pool. OnStarted
 * starts Walk, a coroutine that yields until each service it needs has finished its own work. The
 * record is fetched midway and kept to the end, where its cash is lowered, so the amount logged
 * earlier is the one before the spending.
 */
#include "ArenaDataProbe.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "arena/data/StaticResManager.h"
#include "arena/hud/BattleCameraController.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/runtime/RuntimeDataManager.h"
#include "arena/weapons/FXCache.h"
#include "engine/content/Resources.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/object/Ref.h"
#include "engine/core/time/Time.h"
#include "engine/io/Folders.h"
#include "foundation/json/JSONObjectParser.h"

BD_REGISTER_TYPE(ArenaDataProbe)

void ArenaDataProbe::Reflect(engine::TypeBuilder<ArenaDataProbe>& type) { type.Base<engine::Component>(); }

namespace {

void Say(const std::string& line) { engine::Log::Info(line); }

const char* StageTypeName(Zestrun::StageType type) {
    switch (type) {
        case Zestrun::StageType::TUTORIAL: return "TUTORIAL";
        case Zestrun::StageType::DEATHMATCH: return "DEATHMATCH";
        case Zestrun::StageType::TEAM_DEATHMATCH: return "TEAM_DEATHMATCH";
    }
    // Reached for a value outside the three cases, which a loaded table could hold.
    return "?";
}

// The entry number (from 1) a level lookup gives.
int EntryOf(const Zestrun::BulletInfo& gun, uint32_t level) {
    const auto* setting = gun.GetBulletLevelSetting(level);
    // The lookup returns a pointer into the gun's own settings array, so subtracting the array's
    // start gives the index: the third entry has index 2 and yields 3. 0 is left to mean that no
    // entry was found.
    return setting ? static_cast<int>(setting - gun.m_BulletLevelSetting.data()) + 1 : 0;
}

std::string Clock(const engine::TimeSpan& span) {
    // Rounding comes before the split, so 3599.6 s prints as 01:00:00 and not as 00:59:60.
    const long total = std::lround(span.TotalSeconds());
    char text[16];
    // For 9000 s the parts are 9000 / 3600 = 2, 150 % 60 = 30 and 9000 % 60 = 0, printed as
    // 02:30:00.
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

}  // namespace

void ArenaDataProbe::OnStarted() { StartRoutine(Walk()); }

engine::Routine ArenaDataProbe::Walk() {
    using Zestrun::StaticResManager;
    *Zestrun::RuntimeDataManager::Token = "tkn-arena-7731";  // a session's secret: no line may show it
    // The counts below are right only after loading has finished, hence the wait that follows; a
    // null manager skips it.
    Zestrun::StaticResManager* tables = StaticResManager::I();
    while (tables && !tables->loadFinished()) co_yield nullptr;
    Say("arena tables: " + std::to_string(StaticResManager::GetInfoList<Zestrun::CharInfo>().size()) + " characters, " +
        std::to_string(StaticResManager::GetInfoList<Zestrun::BulletInfo>().size()) + " guns, " +
        std::to_string(StaticResManager::GetInfoList<Zestrun::StageInfo>().size()) + " stages");
    if (auto stage = StaticResManager::GetInfoByID<Zestrun::StageInfo>(901))
        Say("arena stage 901: " + std::string(StageTypeName(stage->m_StageType)) + " " + stage->m_MapSceneName);
    // Three levels show which entry the lookup picks as the level rises; a printed 0 means none.
    // An unknown gun id leaves the line out.
    if (auto gun = StaticResManager::GetInfoByID<Zestrun::BulletInfo>(20001))
        Say("arena gun 20001: level 0 -> " + std::to_string(EntryOf(*gun, 0)) + ", level 2 -> " +
            std::to_string(EntryOf(*gun, 2)) + ", level 9 -> " + std::to_string(EntryOf(*gun, 9)));

    // The text forms, read by the demo only.
    std::ifstream file(engine::Folders::ResourcesPath() / "Arena" / "Tables" / "stage_table.json");
    std::stringstream text;
    text << file.rdbuf();
    // A local table takes the JSON rows, so this reading does not go into the manager's loaded
    // lists.
    Zestrun::InfoRes<Zestrun::StageInfo> jsonStages;
    jsonStages.LoadFromJson(JSONObjectParser::parseJSONObject(text.str()), "stage_table");
    const auto csv = StaticResManager::ReadCsvFile<Zestrun::BulletInfo>(
        engine::Resources::Load<engine::TextAsset>("offline/arena_bullets"));
    Say("arena json: version " + std::to_string(jsonStages.m_VersionNumber) + ", " +
        std::to_string(jsonStages.GetTInfoArray().size()) + " stages; csv: " +
        std::to_string(csv ? csv->size() : 0) + " guns");

    // The player record fills itself from the stored preferences before its first frame.
    Zestrun::InventoryNet* record = Zestrun::InventoryNet::I();
    while (record && !record->loadFinished()) co_yield nullptr;
    if (record) {
        const auto& player = *record->playerInfo;
        Say("arena player: cash " + std::to_string(player.Cash) + " goldcoin " + std::to_string(player.Goldcoin) +
            " char " + std::to_string(player.CharInfoId));
    }

    *Zestrun::RuntimeDataManager::ServerDateTime = engine::DateTime(2026, 5, 5, 2, 30, 0);
    // The server time is set just before the timer starts, so the span logged next is counted from
    // that fixed 02:30 and not from today's clock.
    Zestrun::RuntimeDataManager::StartServerTimer();
    Say("arena clock: next reset in " + Clock(*Zestrun::RuntimeDataManager::NextResetTimeSpan));

    if (Zestrun::BattleCameraController* rig = Zestrun::BattleCameraController::I()) {
        rig->CameraZoomIn();
        // No frame passes after CameraZoomIn, so "near" requires the camera to stand on the
        // preset's z at once; the floats are compared exactly.
        const bool near = rig->m_MainCamera &&
                          rig->m_MainCamera->localPosition().z == rig->m_MinZoomSetting.m_CameraPosition.z;
        // Taken before the return starts; the rig ends the wait itself by clearing
        // m_IsCameraReturning, and the difference is the duration logged.
        const float started = engine::Time::time();
        rig->ReturnToDefaultZoomLevel();
        while (rig->m_IsCameraReturning) co_yield nullptr;
        char seconds[16];
        std::snprintf(seconds, sizeof seconds, "%.1f", engine::Time::time() - started);
        rig->SetEnableTeamOutline(false);
        Say(std::string("arena camera: zoom ") + (near ? "near" : "?") + ", return far in " + seconds + " s, outline " +
            (rig->m_TeamOutlineCamera && !rig->m_TeamOutlineCamera->enabled() ? "off" : "on"));
    }

    // Two pooled flashes, one taken again once they are back, one fresh flame.
    engine::GameObject* flash = engine::Resources::Load("Arena/Effects/MuzzleFlash");
    engine::GameObject* flame = engine::Resources::Load("Arena/Effects/FlameBurst");
    if (!flash || !flame) engine::Log::Error("fx pool: the effect templates are missing");
    if (flash && flame) {
        engine::GameObject* first = Zestrun::FXCache::CreateFX(flash);
        engine::GameObject* second = Zestrun::FXCache::CreateFX(flash);
        // Counts distinct objects: 2 when each call gave its own, 1 when both gave the same one.
        const int made = (first ? 1 : 0) + (second && second != first ? 1 : 0);
        // Held in a Ref because the flame is expected to be destroyed during the wait; the Ref
        // then tests false, which the log line counts as destroyed.
        engine::Ref<engine::GameObject> fresh(Zestrun::FXCache::CreateFX(flame));
        // Half a second lets the flashes end and go back to the pool; asked for sooner, the third
        // one would find both still in use.
        const float until = engine::Time::time() + 0.5f;
        while (engine::Time::time() < until) co_yield nullptr;
        engine::GameObject* again = Zestrun::FXCache::CreateFX(flash);
        // The earlier pointers are only compared and not followed, so this holds even if their
        // objects are gone.
        const int reused = again && (again == first || again == second) ? 1 : 0;
        Say("fx pool: " + std::to_string(made) + " made, " + std::to_string(reused) + " reused, " +
            std::to_string(fresh ? 0 : 1) + " fresh destroyed");
    }

    if (record) {
        // Changes the live record, so a later run that loads the stored one starts with less cash.
        record->playerInfo->Cash -= kPrice;  // stored when the record ends
        Say("arena player: spent " + std::to_string(kPrice) + " cash");
    }
}
