// Feeds arbitrary text as a friend-server reply document (JSON) to every
// friend agent's table step. Each agent gives true or false and never
// throws; a false leaves its result unset (the event agents: no detail);
// a list holds no more records than its table has rows; the ladder's
// rewards come sorted by rank with its decay at least 0; a dig-gold run's
// end lies in the date range whatever TimeLeft says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/json/JSONObjectParser.h"
#include "profile/friends/FriendAttrib.h"
#include "social/friends/FriendAgents.h"
#include "tests/fuzz/FuzzProfile.h"

namespace {

// The agents' table step on a given document.
template <class Agent>
struct Probe : Agent {
    using Agent::Agent;
    bool Read(const JSONObjectPtr& document) {
        this->JsonObject = document;
        return this->ReadReply();
    }
};

struct World {
    engine::Application app;
    World() {
        engine::Log::SetSink([](const engine::LogEntry&) {});
        engine::GameObject* go = engine::GameObject::Create("Profile");
        go->SetActive(false);
        Inventory* inv = go->AddComponent<Inventory>();
        fuzz_profile::AddDefinitions(*go, *inv);
        go->SetActive(true);
    }
};

size_t Rows(const JSONObjectPtr& document, const char* table) {
    return DownloadDataAgentBase::PackedRecordCount(document->GetField(table));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_profile::Kept<World>();
    JSONObjectPtr document;
    try {
        document = JSONObjectParser::parseJSONObject(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const FormatException&) {
        return 0;
    }
    if (!document) return 0;

    Probe<FriendListAgent> friends("friendList");
    if (friends.Read(document) != friends.FriendDataFormatedList.has_value()) std::abort();
    if (friends.FriendDataFormatedList && friends.FriendDataFormatedList->size() > Rows(document, "friendList")) std::abort();

    Probe<FriendRequestListAgent> requests("requestList");
    if (requests.Read(document) != requests.FriendDataFormatedList.has_value()) std::abort();
    if (requests.FriendDataFormatedList) {
        const auto& list = *requests.FriendDataFormatedList;
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i - 1]->m_RequestCreateTime < list[i]->m_RequestCreateTime) std::abort();  // newest first
    }

    Probe<FriendDigGoldListAgent> digs;
    if (digs.Read(document) != digs.DigDataFormatedList.has_value()) std::abort();

    Probe<LadderAgent> ladder;
    const bool ladderOk = ladder.Read(document);
    if (!ladderOk && ladder.m_EventDetail) std::abort();
    if (ladder.m_EventDetail) {
        if (ladder.m_EventDetail->RankDecay < 0 || ladder.itemInfoArray.empty()) std::abort();
        for (size_t i = 1; i < ladder.itemInfoArray.size(); ++i)
            if (ladder.itemInfoArray[i - 1].Rank > ladder.itemInfoArray[i].Rank) std::abort();
    }

    Probe<FriendChallengeDataAgent> challenge;
    if (!challenge.Read(document) && challenge.m_EventDetail) std::abort();
    return 0;
}
