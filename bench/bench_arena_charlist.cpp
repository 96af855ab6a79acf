// The arena character list's set-up: UICharListPanel::SetupPanel over 200
// character records (the records below 10006 filtered out, the rest bound
// to a looping list whose ten rows in view are set up from the object
// pool), against a plain loop that filters the same records into a vector
// and writes ten text fields.
//
// Timed as interleaved pairs of blocks (a block of set-ups, then a block of
// the plain loop, the order alternating): the figure is the median of the
// pairs' ratios, printed beside its target of 15. 200 pairs of 20 calls
// (20 pairs of 5 under BD_BENCH_SHORT=1).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PairedTiming.h"
#include "arena/data/StaticResManager.h"
#include "arena/menus/panels/UICharListPanel.h"
#include "arena/runtime/InventoryNet.h"
#include "arena/ui/UIObjectPool.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/UIText.h"
#include "profile/settings/ZestrunGameConfigManager.h"

namespace {

constexpr double kTarget = 15.0;
constexpr int kRecords = 200;
constexpr int kRows = 10;       // rows in view
constexpr float kRow = 50.0f;  // each row's height

bool ShortRun() {
    const char* shortMode = std::getenv("BD_BENCH_SHORT");
    return shortMode && std::string(shortMode) == "1";
}

engine::GameObject* Rect(const std::string& name, engine::GameObject* parent, engine::Vector2 size) {
    engine::GameObject* go =
        engine::GameObject::Create<engine::RectTransform>(name, parent ? parent->transform() : nullptr);
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    return go;
}

template <class T>
engine::Ref<T> Part(const std::string& name, engine::GameObject* parent) {
    return engine::Ref<T>(Rect(name, parent, {40, 40})->AddComponent<T>());
}
engine::Ref<engine::GameObject> Object(const std::string& name, engine::GameObject* parent) {
    return engine::Ref<engine::GameObject>(Rect(name, parent, {20, 20}));
}

// 200 records from 10000 on: free, coin and gold-coin prices in turn.
std::vector<Zestrun::CharInfo> Records() {
    std::vector<Zestrun::CharInfo> rows;
    for (int i = 0; i < kRecords; ++i) {
        Zestrun::CharInfo info;
        info.charInfoId = 10000 + i;
        info.nameId = i % 4;
        info.unlockCost = (i % 3) * 100;
        info.unlockCostType_GoldCoin = i % 3 == 2;
        rows.push_back(info);
    }
    return rows;
}

// The list: a view of ten rows over a cell template with every widget the cell draws.
Zestrun::UICharListPanel* MakeList() {
    engine::GameObject* templates = Rect("Templates", nullptr, {0, 0});
    templates->SetActive(false);
    engine::GameObject* cellGo = Rect("CharCell", templates, {600, kRow});
    cellGo->AddComponent<engine::Image>();
    auto* cell = cellGo->AddComponent<Zestrun::UICharListSlot>();
    cell->m_BgColor = engine::Ref<engine::Image>(cellGo->GetComponent<engine::Image>());
    cell->m_ButtonImage = Part<engine::Image>("Button", cellGo);
    cell->m_ButtonText = Part<engine::UIText>("Label", cell->m_ButtonImage->gameObject());
    cell->m_HeadIcon = Part<engine::Image>("Head", cellGo);
    cell->m_NameText = Part<engine::UIText>("Name", cellGo);
    cell->m_CoinIcon = Object("Coin", cellGo);
    cell->m_GoldCoinIcon = Object("Gold", cellGo);
    cell->m_SelectedText = Object("Selected", cellGo);
    cell->m_DetailInfoBg = Object("Detail", cellGo);
    cell->m_LockIcon = Object("Lock", cellGo);
    cell->m_RedPoint = Object("RedPoint", cellGo);
    cell->m_ShardCount = Part<engine::UIText>("Shards", cellGo);
    for (int i = 0; i < 4; ++i) cell->m_StateBtn.push_back(Object("State" + std::to_string(i), cellGo));
    for (int i = 0; i < 5; ++i) cell->m_NormalStarList.push_back(Part<engine::Image>("Star" + std::to_string(i), cellGo));
    cell->m_SelectLight = Object("SelectLight", cellGo);
    cell->m_NormalBg = Object("NormalBg", cellGo);

    engine::GameObject* panelGo = Rect("CharListPanel", nullptr, {600, kRows * kRow});
    engine::GameObject* viewGo = Rect("List", panelGo, {600, kRows * kRow});
    viewGo->SetActive(false);
    engine::GameObject* content = Rect("Content", viewGo, {600, 0});
    auto* view = viewGo->AddComponent<Zestrun::LoopVerticalScrollRect>();
    view->SetContent(static_cast<engine::RectTransform*>(content->transform()));
    view->m_ItemTemplate = engine::Ref<Zestrun::UIScrollItemSlotBase>(cell);
    viewGo->SetActive(true);
    auto* panel = panelGo->AddComponent<Zestrun::UICharListPanel>();
    panel->m_ScrollRect = engine::Ref<Zestrun::LoopVerticalScrollRect>(view);
    return panel;
}

void BM_CharListSetup_VsPlainLoop(benchmark::State& state) {
    const size_t pairs = ShortRun() ? 20 : 200;
    const int callsPerBlock = ShortRun() ? 5 : 20;
    bench::PairedFigures figures;
    size_t listed = 0, rows = 0;
    for (auto _ : state) {
        engine::Application app;
        app.AddModule<engine::UIModule>();
        Zestrun::StaticResManager::SetCharInfos(Records());
        Zestrun::InventoryNet::I()->playerInfo->CharInfoId = 10006;
        Zestrun::InventoryNet::I()->playerInfo->Cash = 150;
        Zestrun::GameConfigManager::I()->SaveUnlockList(10011);
        Zestrun::UIObjectPool::I();
        Zestrun::UICharListPanel* panel = MakeList();
        engine::Application::StepFrame(1.0 / 60.0);

        // The plain loop's ten fields.
        engine::GameObject* plainGo = Rect("Plain", nullptr, {600, 500});
        std::vector<engine::UIText*> fields;
        for (int i = 0; i < kRows; ++i) fields.push_back(Part<engine::UIText>("Field", plainGo).Get());

        panel->SetupPanel();
        rows = panel->m_ScrollRect->cells().size();
        listed = panel->m_ScrollRect->m_DataList.size();
        if (rows != size_t(kRows) || listed != size_t(kRecords - 6))
            throw std::runtime_error("the list does not show ten rows of the 194 listed records");

        figures = bench::TimePairs(
            pairs,
            [&] {
                for (int c = 0; c < callsPerBlock; ++c) panel->SetupPanel();
            },
            [&] {
                for (int c = 0; c < callsPerBlock; ++c) {
                    std::vector<std::shared_ptr<const Zestrun::CharInfo>> kept;
                    for (const auto& info : Zestrun::StaticResManager::GetInfoList<Zestrun::CharInfo>())
                        if (info && info->charInfoId >= Zestrun::UICharListPanel::kFirstListedId) kept.push_back(info);
                    for (int i = 0; i < kRows; ++i) fields[size_t(i)]->SetText(std::to_string(kept[size_t(i)]->unlockCost));
                    benchmark::DoNotOptimize(kept.data());
                }
            });
    }
    state.counters["vs_plain_median"] = figures.medianRatio;
    state.counters["vs_plain_target"] = kTarget;
    state.counters["records"] = kRecords;
    state.counters["listed"] = static_cast<double>(listed);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["ours_us_per_setup"] = 1e6 * figures.oursMedian / callsPerBlock;
    state.counters["plain_us_per_loop"] = 1e6 * figures.peerMedian / callsPerBlock;
}

}  // namespace

BENCHMARK(BM_CharListSetup_VsPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(1);
