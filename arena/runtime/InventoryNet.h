#pragma once
// Zestrun::InventoryNet — the arena player record: the player's record and
// owned units, an engine component on an object of its own kept across
// scene loads.
//
// I() makes the one instance on first use (an object "InventoryNet"); once
// that instance is destroyed, I() gives none for the rest of the run and
// IsDestroy() is true. A second instance destroys its own object.
//
// Before its first frame the record is filled from the stored preferences
// (the arena player's keys below): a fresh random Id (10000 to 999998),
// "NickName" (empty), "Cash" (800), "GoldCoin" (20) and character 10006; a
// key stored with another type reads as its default. loadFinished is then
// set, and one frame later the record's infoUpdated is raised. The command
// layer may overwrite the record from login replies. When the instance is
// destroyed (at the latest when the Application ends) "Cash" and
// "GoldCoin" are stored from the record: nothing else writes them, so a
// crash before that keeps the stored values.

#include <cstdint>
#include <memory>

#include "backend/arenarecords/NetObjectGroup.h"
#include "backend/arenarecords/NetPlayerInfo.h"
#include "backend/arenarecords/NetUnitInfo.h"
#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"

namespace Zestrun {

class InventoryNet : public engine::Component {
    BD_REFLECT_OBJECT(InventoryNet)
public:
    // The arena player's stored preferences.
    static constexpr const char* kNickNameKey = "NickName";
    static constexpr const char* kCashKey = "Cash";
    static constexpr const char* kGoldCoinKey = "GoldCoin";
    static constexpr const char* kFreeForAllTopScoreKey = "FreeForAllTopScore";
    static constexpr const char* kTeamBattleTopScoreKey = "TeamBattleTopScore";
    static constexpr int32_t kDefaultCash = 800;
    static constexpr int32_t kDefaultGoldCoin = 20;
    static constexpr int32_t kDefaultCharInfoId = 10006;
    static constexpr int32_t kLeastId = 10000;
    static constexpr int32_t kGreatestId = 999998;

    static InventoryNet* I();
    static bool IsDestroy();

    std::shared_ptr<NetPlayerInfo> playerInfo = std::make_shared<NetPlayerInfo>();  // the player's record
    NetObjectGroup<NetUnitInfo> unitGroup{false};                                  // owned units by character id

    // Marks the record loaded from the server.
    void OnlineLoadFinish() { m_Loaded = true; }
    bool isLoaded() const { return m_Loaded; }
    bool loadFinished() const { return m_Loaded; }
    void loadFinished(bool value) { m_Loaded = value; }

    // The record's load from the stored preferences (run before the first frame).
    engine::Routine LoadData();
    void AddTestEvent(int) {}

    // Stores a top score when the match's is greater; a score is stored as
    // 32 bits, so one beyond that range stores the greatest 32-bit value.
    static void StoreTopScore(const char* key, int64_t score);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDestroyed() override;

private:
    bool m_Loaded = false;  // the record was filled (locally or from a reply)
};

}  // namespace Zestrun
