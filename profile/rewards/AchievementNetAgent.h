#pragma once
// AchievementNetAgent — reads the server-data section "achievement" (param:
// the section as a JSONObjectPtr). A routine of one step: it keeps the
// section in JsonObject and, when its "status" text is exactly "ok" and its
// table "data" yields at least one row, stores the rows in table order and
// calls back true; otherwise it calls back false and stores nothing. A row
// whose Type names no kind is kept (no report ever matches it).

#include <memory>
#include <optional>
#include <vector>

#include "profile/services/agents/DownloadDataAgentBase.h"

class AchievementQuestData;

class AchievementNetAgent : public DownloadDataAgentBase {
public:
    engine::Routine DoWork(std::any param, Callback callback) override;

    std::optional<std::vector<std::shared_ptr<AchievementQuestData>>> NetAchievementDataList;  // none until read
};
