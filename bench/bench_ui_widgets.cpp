// UI widgets: merging a new sequence into a long list box, and spinning an
// endless looping view, and the QR scanner's frame cost.
//
// UpdateList/500: a list of 500 rows takes a sequence with one entry removed
// from the middle and one new entry inserted near the front; the merge keeps
// 499 rows, destroys one and makes one. Target: 200 µs.
//
// LoopSpin/N: one frame of an endless looping view with 10 rows in view
// spinning over N records (one row recycled a frame). The view's work must
// not grow with the data: LoopSpin/100000 reports its frame cost against
// LoopSpin/100's (run first, same program) as vs_100. Target: <= 1.2.
//
// QrScanFrame/engine against QrScanFrame/copy: the main thread's cost of a
// game frame while the arena's QR scanner scans a 640 x 480 camera (the
// frame that hands the camera picture to the scanner's mailbox; the worker
// decodes on its own thread meanwhile), against a plain copy of one such
// picture. Target: engine / copy ≤ 1.5.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <memory>
#include <vector>

#include "bench/PairedTiming.h"
#include "engine/core/app/Application.h"
#include "engine/core/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIModule.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/LoopVerticalScrollRect.h"
#include "engine/core/app/PlatformPermissions.h"
#include "engine/render/CameraDeviceDriver.h"
#include "engine/render/CameraTexture.h"
#include "ui/popups/arena/ZestrunPopupQrCodePanel.h"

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
constexpr int kCamWidth = 640;
constexpr int kCamHeight = 480;
constexpr double kQrRatioTarget = 1.5;

int QrIterations() { return std::getenv("BD_BENCH_SHORT") ? 20 : 300; }

std::vector<engine::Color32> GreyPicture() {
    std::vector<engine::Color32> pixels(static_cast<size_t>(kCamWidth) * kCamHeight);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const auto v = static_cast<uint8_t>((i * 7) & 0xFF);
        pixels[i] = engine::Color32(v, v, v, 255);
    }
    return pixels;
}

void CopyOnce(const std::vector<engine::Color32>& picture, std::vector<engine::Color32>& copy) {
    std::copy(picture.begin(), picture.end(), copy.begin());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
}

void BM_QrScanFrameCopy(benchmark::State& state) {
    const std::vector<engine::Color32> picture = GreyPicture();
    std::vector<engine::Color32> copy(picture.size());
    for (auto _ : state) CopyOnce(picture, copy);
    state.counters["target_ratio"] = kQrRatioTarget;
}

// Each measured frame is one that hands a picture over (the worker has
// taken the previous one). The copy it is compared with is timed while no
// scan runs (before the scanner starts and after it stops): a copy timed
// while the worker decodes is slowed as much as a copying frame is, and
// would hide the frame's cost. The figure is the median frame over the median undisturbed copy;
// the copy timed during the scan stands beside it.
void BM_QrScanFrameEngine(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Application app;
    app.AddModule<engine::UIModule>();
    engine::CameraDeviceDriver::SetDevices({{"rear", false}});
    engine::CameraDeviceDriver::SetPermissionAnswer(engine::PermissionAnswer::Grant);
    const std::vector<engine::Color32> picture = GreyPicture();
    engine::CameraDeviceDriver::SetFrame("rear", kCamWidth, kCamHeight, picture);
    std::vector<engine::Color32> copy(picture.size());
    std::vector<double> quietCopies;
    auto timeQuietCopies = [&] {
        for (int i = 0; i < QrIterations(); ++i) {
            const auto t0 = Clock::now();
            CopyOnce(picture, copy);
            quietCopies.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
    };
    timeQuietCopies();
    GameObject* go = GameObject::Create<engine::RectTransform>("QrCodePanel");
    go->SetActive(false);
    auto* scanner = go->AddComponent<Zestrun::PopupQrCodePanel>();
    scanner->Display(std::make_shared<Zestrun::PopupQrCodePanel::QrCodePopupInfo>());
    for (int i = 0; i < 5 && !scanner->IsScanning(); ++i) Application::StepFrame(1.0 / 60.0);
    if (!scanner->IsScanning()) {
        state.SkipWithError("the scanner did not start");
        return;
    }
    std::vector<double> frames, busyCopies;
    for (auto _ : state) {
        while (scanner->HasPendingFrame()) std::this_thread::sleep_for(std::chrono::microseconds(100));
        const auto t0 = Clock::now();
        Application::StepFrame(1.0 / 60.0);
        const auto t1 = Clock::now();
        CopyOnce(picture, copy);
        const auto t2 = Clock::now();
        const double frame = std::chrono::duration<double>(t1 - t0).count();
        frames.push_back(frame);
        busyCopies.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(frame);
    }
    scanner->Hide();
    // The stopped scan's worker is joined within a few frames.
    for (int i = 0; i < 10; ++i) {
        Application::StepFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    timeQuietCopies();
    const double quiet = bench::MedianOf(quietCopies);
    state.counters["frame_us_median"] = bench::MedianOf(frames) * 1e6;
    state.counters["copy_us_median"] = quiet * 1e6;
    state.counters["copy_during_scan_us_median"] = bench::MedianOf(busyCopies) * 1e6;
    state.counters["ratio"] = quiet > 0 ? bench::MedianOf(frames) / quiet : 0;
    state.counters["target_ratio"] = kQrRatioTarget;
}

BENCHMARK(BM_QrScanFrameCopy)->Name("QrScanFrame/copy")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QrScanFrameEngine)->Name("QrScanFrame/engine")->Iterations(QrIterations())->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
