// UI widgets: merging a new sequence into a long list box.
//
// UpdateList/500: a list of 500 rows takes a sequence with one entry removed
// from the middle and one new entry inserted near the front; the merge keeps
// 499 rows, destroys one and makes one. Target: 200 µs.

#include <benchmark/benchmark.h>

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

}  // namespace
