#pragma once
// SaveReader — reads the save file back from the persistent-data folder with
// the profile's own loader (Inventory::loadGame) and writes what it holds as
// "save:" lines, so a run shows what it really left on disk rather than what
// the running profile believes it wrote.
//
// The file is loaded into a profile of the reader's own, on an object that
// is never activated: it never runs its start-up, never becomes
// Inventory::mainInstance and never saves. The running profile lends it its
// definition tables (characters, items, stages...), so records that name a
// definition load as they do at start-up. The lines carry progress values
// only: never the digest line, the password or any account id.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object/Ref.h"
#include "engine/core/time/DateTime.h"

class Inventory;

class SaveReader {
public:
    // Reads Inventory::SaveFilePath() now. `tables` (may be null) lends its
    // definition tables; a null one reads the records that name none.
    explicit SaveReader(const Inventory* tables);
    ~SaveReader();
    SaveReader(const SaveReader&) = delete;
    SaveReader& operator=(const SaveReader&) = delete;

    // The file was there and the loader accepted it.
    bool loaded() const { return m_Loaded; }
    // The profile read from the file (only while loaded()).
    const Inventory* profile() const { return m_Loaded ? m_Profile.Get() : nullptr; }

    // "save: stage <id> winCount <w> quests <a> <b> <c>", the quests as 0 or
    // 1; a stage without a record reads winCount 0 and quests 0 0 0. When
    // the file could not be read: "save: no save file accepted".
    std::string StageLine(int32_t stageId) const;
    // "save: agreement <0|1>", "save: name <player name>" (control
    // characters escaped; a name is no secret), then "save: party <i> leader <uid>" for each
    // party group in order (uid "none" without a leader). When the file
    // could not be read: the one line "save: no save file accepted".
    std::vector<std::string> ProfileLines() const;
    // "save: tutor <names of the set lesson flags, in value order>", or
    // "save: tutor -" with none set. When the file could not be read:
    // "save: no save file accepted".
    std::string TutorLine() const;

    // "save: cash <n>", "save: goldcoin <n>", then "save: purchased <id>
    // <count>" for each purchase record in the file's order (a product id
    // or a shop offer's UniqueId). When the file could not be read: the one
    // line "save: no save file accepted".
    std::vector<std::string> ShopLines() const;

    // "save: daygift <track> <taken>" for each day-gift track with a gift
    // taken (DayLogin, Vip1..Vip4 in order), "save: vip <stored VIP level>",
    // "save: freelogingift <UniqueId>" for each taken free login gift in the
    // file's order, then "save: monthcard taken <yes|no>" (its gift last
    // taken on `today`, the run's server date; no without one). When the
    // file could not be read: the one line "save: no save file accepted".
    std::vector<std::string> GiftLines(std::optional<engine::DateTime> today) const;

    // "save: ladder rank <r> star <s> event <id> fights <n> enemy <id>"; when
    // the file could not be read: "save: no save file accepted".
    std::string LadderLine() const;
    // "save: worldboss energy <e> resets <r> top <t> acc <a> taken top
    // <thresholds, or -> acc <thresholds, or ->".
    std::string WorldBossLine() const;
    // "save: dailyDrawCount <eggs today>", "save: drawEggFixDrawCount <eggs
    // toward the every-ten bonus>", "save: DrawEgg10Count <bonuses granted>",
    // "save: luckyDrawCount <lucky draws since the reset>". When the file
    // could not be read: the one line "save: no save file accepted".
    std::vector<std::string> DrawLines() const;

    // "save: diggold element <e> daily <n> bonus count <b>", then "save:
    // challenge event <id> count <n> cooldown <codes> points <p> crystals <c>
    // bought <indexes>" (lists joined with ",", "-" when empty; friend codes
    // only). When the file could not be read: the one line "save: no save
    // file accepted".
    std::vector<std::string> SocialLines() const;

    // "save: achievement <id> <counter> <0|1>" (the reward taken) for each
    // saved achievement record, in the file's order, whose offline
    // definition is of the kind (an AchievementTypeEnum name). When the
    // file could not be read: the one line "save: no save file accepted".
    std::vector<std::string> AchievementLines(const std::string& kind) const;

    // "save: achievement <id> <counter> <0|1>" for each saved achievement
    // record among `serverIds` (the run's server achievements), in the
    // file's order, then "save: tokens <n>", "save: tokenEventId <id>" and
    // "save: rmbRewardEventId <id>". When the file could not be read: the
    // one line "save: no save file accepted".
    std::vector<std::string> EventLines(const std::vector<int32_t>& serverIds) const;

    // "save: char <uid> <charInfoId> level <l> rare <r> quality <q> weapon
    // <default weapon's mod level, 0 without one> gems <a>,<b>,<c>,<d> st
    // <super-transform level>" for every owned character in the file's
    // order, then "save: item <id> <qty>" (the owned quantity across stacks)
    // for each of `itemIds`. When the file could not be read: the one line
    // "save: no save file accepted".
    std::vector<std::string> CharLines(const std::vector<int32_t>& itemIds) const;

private:
    engine::Ref<Inventory> m_Profile;  // the reader's own, never started
    bool m_Loaded = false;
};
