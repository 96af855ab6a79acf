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

constexpr int32_t kKinds = 30;  // the kinds 0..29

// The kind a definition's Type text names; -1 for a text that names none.
int32_t KindOf(const AchievementQuestData& data) {
    static const std::unordered_map<std::string, int32_t> kByName = [] {
        std::unordered_map<std::string, int32_t> byName;
        for (int32_t kind = 0; kind < kKinds; ++kind)
            byName.emplace(engine::TypeOf<AchievementTypeEnum>()->EnumName(kind), kind);
        return byName;
    }();
    if (!data.Type) return -1;
    const auto found = kByName.find(*data.Type);
    return found == kByName.end() ? -1 : found->second;
}

// One definition a report reaches, with the profile record it found last.
struct Entry {
    std::shared_ptr<const AchievementQuestData> data;
    std::shared_ptr<AchievementQuest> record;  // null until a report fetched it
    size_t at = 0;                             // where the record sat in the profile's list
};
using Entries = std::vector<Entry>;

// The definitions of each kind, in list order, for one list. The index is
// built once per list (reports run on every item gain, so a walk of the
// whole list by Type text per report is too slow): the offline table is
// held, so a later one is never mistaken for it; the server list is
// indexed again whenever its change stamp moved (ChangeCounted.h), so a
// list replaced, or changed in place, between reports is seen.
struct KindIndex {
    // The indexed list's definitions, in order, held alive with the index.
    std::vector<std::shared_ptr<const AchievementQuestData>> of;
    Entries byKind[kKinds];

    template <class List>
    void Build(const List& list) {
        of.clear();
        for (Entries& entries : byKind) entries.clear();
        for (const auto& data : list) {
            of.push_back(data);
            const int32_t kind = data ? KindOf(*data) : -1;
            if (kind >= 0) byKind[kind].push_back({data, nullptr, 0});
        }
    }
};

Entries& OfflineOfKind(int32_t kind) {
    static Entries kNone;
    static OfflineList<AchievementQuestData> held;
    static KindIndex index;
    const OfflineList<AchievementQuestData> table = OfflineResourceLoader::GetAchievementQuestDataList();
    if (!table) return kNone;  // a table that cannot be read counts as empty
    if (held != table) {
        index.Build(*table);
        held = table;
    }
    return index.byKind[kind];
}

Entries& ServerOfKind(int32_t kind) {
    static Entries kNone;
    static KindIndex index;
    static uint64_t indexedStamp = 0;  // the list's stamp when indexed; stamps start at 1
    // Read through a const manager, so the look-up itself takes no stamp.
    const ConnectionManager* manager = ConnectionManager::Registered();
    if (!manager || !manager->NetAchievementDataList) return kNone;
    const auto& server = manager->NetAchievementDataList;
    if (server.Stamp() != indexedStamp) {
        index.Build(*server);
        indexedStamp = server.Stamp();
    }
    return index.byKind[kind];
}

// The profile's record of the entry's definition, looked up (and made)
// again, with its place in the profile's list.
const std::shared_ptr<AchievementQuest>& FetchRecord(Entry& entry, Inventory& inv) {
    auto& list = inv.achievementQuestArray;
    entry.record = inv.getAchievementQuest(entry.data->Id);
    const auto at = std::lower_bound(list.begin(), list.end(), entry.record->_id,
                                     [](const std::shared_ptr<AchievementQuest>& q, int32_t id) { return q && q->_id < id; });
    entry.at = static_cast<size_t>(at - list.begin());
    return entry.record;
}

// The record found last while it still sits where it was in the profile's
// list (no search), else fetched again.
inline const std::shared_ptr<AchievementQuest>& RecordOf(Entry& entry, Inventory& inv) {
    const auto& list = inv.achievementQuestArray;
    if (entry.record && entry.at < list.size() && list[entry.at] == entry.record) return entry.record;
    return FetchRecord(entry, inv);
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
    // The cached handles are read in place: a status is asked several times per report.
    if (!_achievementQuestData && !AchievementQuestData()) return AchievementStatus::NotFound;
    if (!_achievementQuest && !AchievementQuest()) return AchievementStatus::NotFound;
    const ::AchievementQuest& quest = *_achievementQuest;
    if (quest._gotReward) return AchievementStatus::Rewarded;
    if (quest._counter < _achievementQuestData->ReqCounter) return AchievementStatus::NotCompleted;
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
    return Apply(*_achievementQuestData, *_achievementQuest, type, key1, key2, value);  // both cached by CanUpdate
}

bool AchievementAgent::Apply(const ::AchievementQuestData& data, ::AchievementQuest& quest, AchievementTypeEnum type,
                             int32_t key1, int32_t key2, int32_t value) {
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
            if (key1 != data.ReqKey1) return false;
            quest._counter = AddSaturated(quest._counter, value);
            break;
        case A::KingLevelGe:
        case A::FriendCountGe:
            quest._counter = std::max(quest._counter, value);
            break;
        case A::ChapterStarGe:
            if (key1 != data.ReqKey1 || key2 < data.ReqKey2) return false;
            quest._counter = std::max(quest._counter, value);
            break;
        case A::UnitGemUpgrade:
            return false;
        default:
            quest._counter = AddSaturated(quest._counter, value);
            break;
    }
    quest._counter = std::min(quest._counter, data.ReqCounter);
    return true;
}

int32_t AchievementAgent::AddSaturated(int32_t counter, int32_t value) {
    const int64_t sum = static_cast<int64_t>(counter) + value;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

std::vector<AchievementAgent> AchievementAgent::CreateFromType(AchievementTypeEnum type) {
    std::vector<AchievementAgent> agents;
    const int32_t kind = static_cast<int32_t>(type);
    if (kind < 0 || kind >= kKinds) return agents;
    Entries& offline = OfflineOfKind(kind);
    Entries& server = ServerOfKind(kind);
    agents.reserve(offline.size() + server.size());
    Inventory* inv = Inventory::mainInstance();
    for (Entries* entries : {&offline, &server})
        for (Entry& entry : *entries) {
            agents.emplace_back(entry.data);
            if (inv) agents.back()._achievementQuest = RecordOf(entry, *inv);
        }
    return agents;
}

bool AchievementAgent::Report(AchievementTypeEnum type, int32_t key1, int32_t key2, int32_t value, bool& advanced,
                              std::vector<std::shared_ptr<const ::AchievementQuestData>>& completed) {
    const int32_t kind = static_cast<int32_t>(type);
    if (kind < 0 || kind >= kKinds) return false;
    Entries& offline = OfflineOfKind(kind);
    Entries& server = ServerOfKind(kind);
    if (offline.empty() && server.empty()) return false;
    Inventory* inv = Inventory::mainInstance();
    if (!inv) return true;  // no records: nothing can be advanced
    for (Entries* entries : {&offline, &server})
        for (Entry& entry : *entries) {
            ::AchievementQuest& quest = *RecordOf(entry, *inv);
            const ::AchievementQuestData& data = *entry.data;
            // CanUpdate's NotCompleted, read in place.
            if (quest._gotReward || quest._counter >= data.ReqCounter) continue;
            if (!Apply(data, quest, type, key1, key2, value)) continue;
            advanced = true;
            if (quest._counter >= data.ReqCounter) completed.push_back(entry.data);
        }
    return true;
}
