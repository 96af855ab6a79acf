// UI widgets: merging a new sequence into a long list box, and spinning an
// endless looping view.
//
// UpdateList/500: a list of 500 rows takes a sequence with one entry removed
// from the middle and one new entry inserted near the front; the merge keeps
// 499 rows, destroys one and makes one. Target: 200 µs.
//
// LoopSpin/N: one frame of an endless looping view with 10 rows in view
// spinning over N records (one row recycled a frame). The view's work must
// not grow with the data: LoopSpin/100000 reports its frame cost against
// LoopSpin/100's (run first, same program) as vs_100. Target: <= 1.2.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIModule.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/LoopVerticalScrollRect.h"

namespace {

using engine::Application;
using engine::GameObject;
using UD = ListBox::UserData;

struct ListScene {
    Application app;
    ListBox* box = nullptr;

    explicit ListScene(int rows) {
        app.AddModule<engine::UIModule>();
        GameObject* go = GameObject::Create<engine::RectTransform>("List");
        go->SetActive(false);
        auto* group = go->AddComponent<engine::ToggleGroup>();
        group->SetAllowSwitchOff(true);
        GameObject* content = GameObject::Create<engine::RectTransform>("Content", go->transform());
        GameObject* row = GameObject::Create<engine::RectTransform>("Row");
        row->SetActive(false);
        auto* item = row->AddComponent<ListBoxItem>();
        item->selectButton = engine::Ref<engine::Toggle>(row->AddComponent<engine::Toggle>());
        box = go->AddComponent<ListBox>();
        box->listItemTemplate = engine::Ref<ListBoxItem>(item);
        box->selectGroup = engine::Ref<engine::ToggleGroup>(group);
        box->itemsParent = engine::Ref<engine::RectTransform>(static_cast<engine::RectTransform*>(content->transform()));
        go->SetActive(true);
        for (int i = 0; i < rows; ++i) box->Add(std::make_shared<int>(i));
        Application::StepFrame(1.0 / 60.0);
    }
};

void BM_UpdateList(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    ListScene s(rows);
    for (auto _ : state) {
        std::vector<UD> next = s.box->userDataList;
        next.erase(next.begin() + rows / 2);
        next.insert(next.begin() + 3, std::make_shared<int>(-1));
        s.box->UpdateList(next);
        state.PauseTiming();
        Application::StepFrame(1.0 / 60.0);  // the removed row's object goes
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(s.box->Count());
    state.counters["target_us"] = 200;
}
BENCHMARK(BM_UpdateList)->Name("UpdateList")->Arg(500)->Unit(benchmark::kMicrosecond);

// A view 500 high over rows of 50, spinning at 3,000 units a second: one
// row leaves and one joins each frame of 1/60 s.
struct SpinScene {
    Application app;
    Zestrun::LoopVerticalScrollRect* view = nullptr;

    explicit SpinScene(int records) {
        app.AddModule<engine::UIModule>();
        GameObject* go = GameObject::Create<engine::RectTransform>("View");
        go->SetActive(false);
        static_cast<engine::RectTransform*>(go->transform())->SetSizeDelta({100, 500});
        GameObject* content = GameObject::Create<engine::RectTransform>("Content", go->transform());
        GameObject* cell = GameObject::Create<engine::RectTransform>("Cell");
        cell->SetActive(false);
        static_cast<engine::RectTransform*>(cell->transform())->SetSizeDelta({100, 50});
        view = go->AddComponent<Zestrun::LoopVerticalScrollRect>();
        view->SetContent(static_cast<engine::RectTransform*>(content->transform()));
        view->m_ItemTemplate = engine::Ref<Zestrun::UIScrollItemSlotBase>(cell->AddComponent<Zestrun::UIScrollItemSlotBase>());
        view->totalCount = -1;
        go->SetActive(true);
        std::vector<int> data(static_cast<size_t>(records));
        for (int i = 0; i < records; ++i) data[static_cast<size_t>(i)] = i;
        view->SetupScrollRect(data, {}, false, false);
        view->StartRoutine(view->LoopScrollWaitTime(0, 3000.0f, 1e9f, false));
        for (int i = 0; i < 120; ++i) Application::StepFrame(1.0 / 60.0);  // the pool holds its spare rows
    }
};

double g_SpinNsPer100 = 0;  // LoopSpin/100's frame cost, for LoopSpin/100000's ratio

void BM_LoopSpin(benchmark::State& state) {
    const int records = static_cast<int>(state.range(0));
    SpinScene s(records);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) Application::StepFrame(1.0 / 60.0);
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = ns;
    state.counters["rows"] = static_cast<double>(s.view->cells().size());
    if (records == 100) g_SpinNsPer100 = ns;
    if (records != 100 && g_SpinNsPer100 > 0) {
        state.counters["vs_100"] = ns / g_SpinNsPer100;
        state.counters["target_vs_100"] = 1.2;
    }
}
BENCHMARK(BM_LoopSpin)->Name("LoopSpin")->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
