#include "profile/rewards/AchievementAgent.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include "profile/Inventory.h"
#include "profile/offline/OfflineResourceLoader.h"
#include "profile/rewards/AchievementQuest.h"
#include "profile/rewards/AchievementQuestData.h"
#include "profile/services/ConnectionManager.h"

namespace {

// The server's definitions when a manager holds them; null otherwise.
const ConnectionManager::AchievementList* ServerDefinitions() {
    // A missing manager is not made here: without one there is no server list.
    const ConnectionManager* manager = ConnectionManager::Registered();
    return manager && manager->NetAchievementDataList ? &*manager->NetAchievementDataList : nullptr;
}

bool IsKind(const AchievementQuestData& data, const std::string& name) { return data.Type && *data.Type == name; }

using Definitions = std::vector<std::shared_ptr<const AchievementQuestData>>;

// The offline definitions of one kind, in table order. The index is built
// once per table the loader hands out (reports run on every item gain, so a
// walk of the whole table per report is too slow); it holds that table, so
// a later table is never mistaken for it.
const Definitions& OfflineOfKind(const std::string& name) {
    static const Definitions kNone;
    struct Index {
        OfflineList<AchievementQuestData> table;
        std::unordered_map<std::string, Definitions> byKind;
    };
    static Index index;
    const OfflineList<AchievementQuestData> table = OfflineResourceLoader::GetAchievementQuestDataList();
    if (!table) return kNone;  // a table that cannot be read counts as empty
    if (index.table != table) {
        index.byKind.clear();
        for (const auto& data : *table)
            if (data && data->Type) index.byKind[*data->Type].push_back(data);
        index.table = table;
    }
    const auto found = index.byKind.find(name);
    return found == index.byKind.end() ? kNone : found->second;
}

}  // namespace

AchievementAgent::AchievementAgent(int32_t id) : Id(id) {}

AchievementAgent::AchievementAgent(std::shared_ptr<const ::AchievementQuestData> data)
    : Id(data ? data->Id : 0), _achievementQuestData(std::move(data)) {}

std::shared_ptr<const AchievementQuestData> AchievementAgent::AchievementQuestData() {
    if (_achievementQuestData) return _achievementQuestData;
    IsNetAchievement = false;
    if (const auto offline = OfflineResourceLoader::GetAchievementQuestDataList()) {
        for (const auto& data : *offline) {
            if (data->Id == Id) return _achievementQuestData = data;
        }
    }
    IsNetAchievement = true;
    if (const auto* server = ServerDefinitions()) {
        for (const auto& data : *server) {
            if (data && data->Id == Id) return _achievementQuestData = data;
        }
    }
    return nullptr;
}

std::shared_ptr<AchievementQuest> AchievementAgent::AchievementQuest() {
    if (_achievementQuest) return _achievementQuest;
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return nullptr;
    return _achievementQuest = inv->getAchievementQuest(Id);
}

AchievementStatus AchievementAgent::CheckStatus() {
    const auto data = AchievementQuestData();
    const auto quest = data ? AchievementQuest() : nullptr;
    if (!data || !quest) return AchievementStatus::NotFound;
    if (quest->_gotReward) return AchievementStatus::Rewarded;
    if (quest->_counter < data->ReqCounter) return AchievementStatus::NotCompleted;
    return AchievementStatus::Completed;
}

bool AchievementAgent::CanUpdate() { return CheckStatus() == AchievementStatus::NotCompleted; }

void AchievementAgent::Rewarded() {
    const auto quest = AchievementQuest();
    if (!quest) return;
    quest->_gotReward = true;
    Inventory::mainInstance()->IsDirty(true);
}

bool AchievementAgent::Update(AchievementTypeEnum type, int32_t key1, int32_t key2, int32_t value) {
    const int32_t kind = static_cast<int32_t>(type);
    if (kind < 0 || kind > 29 || !CanUpdate()) return false;
    const auto data = AchievementQuestData();
    const auto quest = AchievementQuest();
    using A = AchievementTypeEnum;
    switch (type) {
        case A::FinishStage:
        case A::QualityCharGe:
        case A::LevelCharGe:
        case A::RareCharGe:
        case A::StageModePass:
        case A::UnitElementTypeStagePass:
        case A::UnitKingdomTypeStagePass:
        case A::ItemGet:
        case A::UseGem:
            if (key1 != data->ReqKey1) return false;
            quest->_counter = AddSaturated(quest->_counter, value);
            break;
        case A::KingLevelGe:
        case A::FriendCountGe:
            quest->_counter = std::max(quest->_counter, value);
            break;
        case A::ChapterStarGe:
            if (key1 != data->ReqKey1 || key2 < data->ReqKey2) return false;
            quest->_counter = std::max(quest->_counter, value);
            break;
        case A::UnitGemUpgrade:
            return false;
        default:
            quest->_counter = AddSaturated(quest->_counter, value);
            break;
    }
    quest->_counter = std::min(quest->_counter, data->ReqCounter);
    return true;
}

int32_t AchievementAgent::AddSaturated(int32_t counter, int32_t value) {
    const int64_t sum = static_cast<int64_t>(counter) + value;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::vector<AchievementAgent> AchievementAgent::CreateFromType(AchievementTypeEnum type) {
    const std::string name = engine::TypeOf<AchievementTypeEnum>()->EnumName(static_cast<int64_t>(type));
    std::vector<AchievementAgent> agents;
    for (const auto& data : OfflineOfKind(name)) agents.emplace_back(data);
    if (const auto* server = ServerDefinitions()) {
        for (const auto& data : *server)
            if (data && IsKind(*data, name)) agents.emplace_back(std::shared_ptr<const ::AchievementQuestData>(data));
    }
    return agents;
}
