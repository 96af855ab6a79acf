// The arena team result panel's build.
//
// BM_TeamResult_VsPlainLoop: UITeamResultPanel::ShowPanel over a replica of
// 100 members (two teams) and a ranking of 100 entries in a shuffled order
// (each member's entry found and taken out of a working copy, the teams
// split, both lists sorted by score, the shown list bound to its rows),
// against a plain loop that makes the same split of plain records from a
// copy and sorts two vectors; interleaved pair by pair (PeerCounters.h).
// The figure: the median of the per-pair ratios (target at most 10), beside
// each side's median time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/hud/results/UITeamResultPanel.h"
#include "arena/hud/results/UITeamResultSlot.h"
#include "arena/room/LobbyManager.h"
#include "bench/PeerCounters.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/io/Folders.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIText.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace {

constexpr uint32_t kMembers = 100;

engine::GameObject* Sized(const char* name, float w, float h, engine::GameObject* parent = nullptr) {
    auto* go = engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({w, h});
    return go;
}

// The replica's members (index 1..100, odd and even in two teams) and a
// shuffled ranking of them, and the panel with a list of rows 50 high.
// The stored top score goes to a scratch folder, not the player's.
struct ScratchData {
    ScratchData() { engine::Folders::SetPersistentDataPath(dir); }
    ~ScratchData() {
        engine::Folders::Reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bd_bench_arena_results";
};

struct TeamRoom {
    ScratchData scratch;
    engine::Application app;
    Zestrun::LobbyManager* room = nullptr;
    Zestrun::UITeamResultPanel* panel = nullptr;

    TeamRoom() {
        room = engine::GameObject::Create("Room")->AddComponent<Zestrun::LobbyManager>();
        room->PlayerIndex = 1;
        room->RoomOption->set_mode(1);  // team battle
        std::mt19937 rng(20261228);
        auto top = std::make_shared<Pb::TopRankInfo>();
        std::vector<uint32_t> order;
        for (uint32_t i = 1; i <= kMembers; ++i) {
            auto member = std::make_unique<Zestrun::LobbyManager::LobbyPlayer>();
            member->m_NickName = "Player" + std::to_string(i);
            member->m_TeamID = 1 + i % 2;
            room->m_LobbyPlayerMap[i] = std::move(member);
            order.push_back(i);
        }
        std::shuffle(order.begin(), order.end(), rng);
        for (uint32_t id : order) {
            Pb::RankInfo* row = top->add_rankinfos();
            row->set_id(id);
            row->set_score(std::uniform_int_distribution<int>(0, 5000)(rng));
            row->set_name("Player" + std::to_string(id));
        }
        room->RankData = top;

        panel = engine::GameObject::Create("TeamResult")->AddComponent<Zestrun::UITeamResultPanel>();
        panel->m_PanelObj = engine::GameObject::Create("Body");
        engine::GameObject* rowGo = Sized("Row", 100, 50);
        rowGo->SetActive(false);
        auto* row = rowGo->AddComponent<Zestrun::UITeamResultSlot>();
        row->m_PlayerName = Sized("Name", 80, 40, rowGo)->AddComponent<engine::UIText>();
        row->m_RankingScore = Sized("Score", 40, 40, rowGo)->AddComponent<engine::UIText>();
        engine::GameObject* listGo = Sized("List", 100, 300);
        listGo->SetActive(false);
        engine::GameObject* content = Sized("Content", 100, 600, listGo);
        auto* list = listGo->AddComponent<Zestrun::LoopVerticalScrollRect>();
        list->SetContent(static_cast<engine::RectTransform*>(content->transform()));
        list->m_ItemTemplate = engine::Ref<Zestrun::UIScrollItemSlotBase>(row);
        listGo->SetActive(true);
        panel->m_ScrollRect = list;
        engine::Application::StepFrame(0.02);
        panel->ShowPanel(false);
        if (panel->m_TeamARankList.size() + panel->m_TeamBRankList.size() != kMembers)
            throw std::runtime_error("the panel did not list every member");
    }
};

// The peer: the same split of plain records from a copy and two sorts.
struct PlainSplit {
    struct Entry {
        uint32_t id;
        int64_t score;
        std::string name;
    };
    std::vector<Entry> ranking;
    std::vector<std::pair<uint32_t, uint32_t>> members;  // index, team
    std::vector<Entry> a, b;

    explicit PlainSplit(const Zestrun::LobbyManager& room) {
        for (const Pb::RankInfo& e : room.RankData->rankinfos()) ranking.push_back({e.id(), e.score(), e.name()});
        for (const auto& [index, m] : room.m_LobbyPlayerMap) members.emplace_back(index, m->m_TeamID);
    }
    void Run() {
        a.clear();
        b.clear();
        std::vector<Entry> left = ranking;
        int64_t sumA = 0, sumB = 0;
        for (const auto& [index, team] : members) {
            auto found = std::find_if(left.begin(), left.end(), [&](const Entry& e) { return e.id == index; });
            Entry entry = found != left.end() ? *found : Entry{index, 0, ""};
            if (found != left.end()) left.erase(found);
            if (team == members.front().second) {
                sumA += entry.score;
                a.push_back(std::move(entry));
            } else {
                sumB += entry.score;
                b.push_back(std::move(entry));
            }
        }
        const auto byScore = [](const Entry& x, const Entry& y) { return x.score > y.score; };
        std::sort(a.begin(), a.end(), byScore);
        std::sort(b.begin(), b.end(), byScore);
        benchmark::DoNotOptimize(sumA + sumB);
        benchmark::DoNotOptimize(a.data());
    }
};

void BM_TeamResult_VsPlainLoop(benchmark::State& state) {
    TeamRoom room;
    PlainSplit plain(*room.room);
    auto ours = [&] { room.panel->ShowPanel(false); };
    auto peer = [&] { plain.Run(); };
    bench::TimeAgainstPeer(state, ours, peer, "plain_loop", 10);
}

}  // namespace

BENCHMARK(BM_TeamResult_VsPlainLoop)->Unit(benchmark::kMicrosecond)->Iterations(20);
