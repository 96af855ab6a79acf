// The waiting room's online friends: FRIEND_ONLINE results raised on the
// arena event hub as encoded Pb::RetInfo records, each through
// UITeamBattlePanel::OnFriendStatusUpdate (the payload parsed, the result
// logged as JSON, the cache updated, the count written and the friend list
// rebound in a view of ten rows), against a plain loop that updates a
// std::map of the same records and writes ten texts.
//
// 500 results per block (50 under BD_BENCH_SHORT=1) over 40 friends (a new
// one, then renames), timed as interleaved pairs of blocks (PairedTiming);
// the figure is the median of the pairs' ratios, printed beside its target
// of 20.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/menus/team/UITeamBattleFriendSlot.h"
#include "arena/menus/team/UITeamBattlePanel.h"
#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "foundation/events/EventManager.h"
#include "realtime/pb.pb.h"

namespace {

constexpr double kTarget = 20.0;
constexpr int kFriends = 40;
constexpr int kRows = 10;          // rows the view shows
constexpr float kRowHeight = 50;

bool ShortRun() {
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    return shortMode && std::string(shortMode) == "1";
}

engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, float w, float h) {
    engine::GameObject* go =
        engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
    static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({w, h});
    return go;
}
engine::UIText* Label(const std::string& name, engine::GameObject* parent) {
    return Rect(name, parent, 100, 40)->AddComponent<engine::UIText>();
}

// The waiting room with what the friends' results touch: the count, and a
// list of ten rows in view over a cell of name, picture, state and grey background.
Zestrun::UITeamBattlePanel* MakeRoom() {
    engine::GameObject* root = Rect("TeamBattlePanel", nullptr, 1280, 720);
    root->SetActive(false);
    engine::GameObject* cellGo = Rect("FriendCell", root, 400, kRowHeight);
    cellGo->SetActive(false);
    auto* cell = cellGo->AddComponent<Zestrun::UITeamBattleFriendSlot>();
    cell->m_PlayerName = engine::Ref<engine::UIText>(Label("PlayerName", cellGo));
    cell->m_PlayerState = engine::Ref<engine::UIText>(Label("PlayerState", cellGo));
    cell->m_HeadIcon = engine::Ref<engine::Image>(Rect("HeadIcon", cellGo, 44, 44)->AddComponent<engine::Image>());
    cell->m_GrayBg = engine::Ref<engine::GameObject>(Rect("GrayBg", cellGo, 400, kRowHeight));
    engine::GameObject* view = Rect("FriendList", root, 400, kRows * kRowHeight);
    engine::GameObject* content = Rect("Content", view, 400, 0);
    auto* list = view->AddComponent<Zestrun::LoopVerticalScrollRect>();
    list->SetContent(static_cast<engine::RectTransform*>(content->transform()));
    list->m_ItemTemplate = engine::Ref<Zestrun::UIScrollItemSlotBase>(cell);
    auto* room = root->AddComponent<Zestrun::UITeamBattlePanel>();
    room->m_FriendCount = engine::Ref<engine::UIText>(Label("FriendCount", root));
    room->m_FriendScrollRect = engine::Ref<Zestrun::LoopVerticalScrollRect>(list);
    root->SetActive(true);
    return room;
}

pb::OnlineInfo Friend(int i, int round) {
    pb::OnlineInfo info;
    info.set_id(static_cast<uint32_t>(9000 + i % kFriends));
    info.set_nickname("Friend " + std::to_string(i % kFriends) + (round ? " r" + std::to_string(round) : ""));
    info.set_charinfoid(10006);
    info.set_onlinestate(static_cast<uint32_t>(i % 3 == 0));
    return info;
}

void BM_FriendOnline_VsPlainMap(benchmark::State& state) {
    const size_t results = ShortRun() ? 50 : 500;
    const size_t pairs = ShortRun() ? 3 : 30;
    std::vector<pb::RetInfo> encoded;
    std::vector<pb::OnlineInfo> records;
    for (size_t i = 0; i < results; ++i) {
        const pb::OnlineInfo info = Friend(static_cast<int>(i), static_cast<int>(i) / kFriends);
        records.push_back(info);
        pb::RetInfo ret;
        ret.set_retcode(static_cast<uint32_t>(Zestrun::RetCode::FRIEND_ONLINE));
        ret.set_data(info.SerializeAsString());
        encoded.push_back(ret);
    }
    bench::PairedFigures figures;
    size_t rows = 0;
    for (auto _ : state) {
        engine::Application app;
        app.AddModule<engine::UIModule>();
        engine::Log::SetSink([](const engine::LogEntry&) {});  // the result lines are made, not printed
        Zestrun::UITeamBattlePanel* room = MakeRoom();
        engine::GameObject* plainRoot = Rect("Plain", nullptr, 400, 500);
        std::vector<engine::UIText*> plainTexts;
        for (int i = 0; i < kRows; ++i) plainTexts.push_back(Label("Row" + std::to_string(i), plainRoot));
        engine::UIText* plainCount = Label("Count", plainRoot);
        std::map<uint32_t, pb::OnlineInfo> plain;

        auto ours = [&] {
            for (const pb::RetInfo& ret : encoded)
                Zestrun::EventManager::I()->TriggerEvent(Zestrun::RetCode::FRIEND_ONLINE, ret);
        };
        auto peer = [&] {
            for (const pb::OnlineInfo& info : records) {
                plain[info.id()] = info;
                plainCount->SetText(std::to_string(plain.size()));
                int row = 0;
                for (auto it = plain.begin(); it != plain.end() && row < kRows; ++it, ++row)
                    plainTexts[static_cast<size_t>(row)]->SetText(it->second.nickname());
            }
        };
        auto resetOurs = [&] { room->m_CachedOnlineInfos.clear(); };
        auto resetPeer = [&] { plain.clear(); };
        figures = bench::TimePairs(pairs, resetOurs, ours, resetPeer, peer);
        rows = room->m_FriendScrollRect->cells().size();
        if (room->m_CachedOnlineInfos.size() != static_cast<size_t>(std::min<size_t>(results, kFriends)) ||
            rows != static_cast<size_t>(kRows))
            throw std::runtime_error("the room's list is not what the results say");
        engine::Log::SetSink({});
    }
    state.counters["vs_plain_median"] = figures.medianRatio;
    state.counters["vs_plain_target"] = kTarget;
    state.counters["results"] = static_cast<double>(results);
    state.counters["rows_in_view"] = static_cast<double>(rows);
    state.counters["ours_us_per_result"] = 1e6 * figures.oursMedian / static_cast<double>(results);
    state.counters["plain_us_per_result"] = 1e6 * figures.peerMedian / static_cast<double>(results);
}

}  // namespace

BENCHMARK(BM_FriendOnline_VsPlainMap)->Unit(benchmark::kMillisecond)->Iterations(1);
