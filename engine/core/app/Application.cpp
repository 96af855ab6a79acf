#include "engine/core/app/Application.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/core/time/Clock.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/MainThreadQueue.h"
#include "engine/core/object/Object.h"
#include "engine/core/app/Static.h"
#include "engine/core/internal/World.h"
#include "engine/math/LayerMask.h"

namespace engine {
namespace {

Application* g_Current = nullptr;
uint64_t g_LastEpoch = 0;                  // epoch of the newest Application (main thread)
std::atomic<uint64_t> g_LiveEpoch{0};      // epoch of the living Application; 0: none
double g_LastFrameReal = 0;  // real-time mode: clock reading at the last frame

}  // namespace

Application::Application(Clock::Mode mode) {
    if (g_Current) throw std::logic_error("only one engine::Application may exist at a time");
    MainThread::Set();
    Clock::Reset(mode);
    g_LastFrameReal = 0;
    MainThreadQueue::Clear();
    Object::RestartIdsIfEmpty();
    LayerMask::ResetLayerNames();  // the project's names are filled in again by its settings
    StaticResets::ResetAll();
    m_World = std::make_unique<detail::World>();
    s_World = m_World.get();
    g_Current = this;
    m_Epoch = ++g_LastEpoch;
    g_LiveEpoch.store(m_Epoch);
}

Application::~Application() {
    g_LiveEpoch.store(0);  // from here on, work posted for this run is dropped
    m_World->QuitNow();
    // Objects made after an earlier quit hear their destroy callbacks while
    // the engine they may call still stands.
    m_World->DestroyEverything();
    m_World->modules.Run(detail::ModulePosition::EndOfFrame);
    // What that last run made goes too, while its modules still hear it.
    m_World->DestroyEverything();
    // The modules go while the world still exists: what they hold by Ref
    // tests false, and memory of the objects they named is not freed yet.
    m_World->modules.Close();
    s_World = nullptr;
    m_World.reset();
    g_Current = nullptr;
    StaticResets::ResetAll();
    MainThreadQueue::Clear();
    MainThread::Clear();
}

Application* Application::Current() { return g_Current; }

uint64_t Application::CurrentEpoch() { return g_LiveEpoch.load(); }

void Application::NoApplication() { throw std::logic_error("no engine::Application exists"); }

namespace {

// A frame run from inside a frame would re-enter the callback lists being
// walked, and one run from a callback of an engine call would free objects
// that call still uses: both are refused, before the clock moves.
bool RefusedInsideAFrame(const detail::World& world, const char* what) {
    if (!world.runningFrame && world.callDepth == 0) return false;
    Log::Error(std::string("Application::") + what +
               " was called inside a frame or an engine callback; it is ignored");
    return true;
}

}  // namespace

bool Application::StepFrame(double seconds) {
    MainThread::Check("Application::StepFrame");
    detail::World& world = World();
    if (world.hasQuit) return false;
    if (RefusedInsideAFrame(world, "StepFrame")) return false;
    double dt = seconds;
    if (Clock::GetMode() == Clock::Mode::Simulated) {
        if (!std::isfinite(dt) || dt < 0) dt = 0;
        Clock::Advance(dt);
    } else {
        const double now = Clock::ElapsedSeconds();
        dt = now - g_LastFrameReal;
        g_LastFrameReal = now;
    }
    if (world.paused && !world.runInBackground) {
        world.runningFrame = true;  // posted work may not step a frame either
        MainThreadQueue::Drain();
        world.runningFrame = false;
        return true;
    }
    world.RunFrame(dt);
    return !world.hasQuit;
}

void Application::RunFor(double seconds, double frameSeconds) {
    MainThread::Check("Application::RunFor");
    detail::World& world = World();
    if (RefusedInsideAFrame(world, "RunFor")) return;
    if (frameSeconds <= 0 || !std::isfinite(frameSeconds))
        frameSeconds = 1.0 / (world.targetFrameRate > 0 ? world.targetFrameRate : 60);
    const double start = Clock::ElapsedSeconds();
    const double end = start + seconds;
    while (Clock::ElapsedSeconds() + 1e-9 < end && !world.hasQuit) {
        if (Clock::GetMode() == Clock::Mode::Simulated) {
            StepFrame(std::min(frameSeconds, end - Clock::ElapsedSeconds()));
        } else {
            const double frameStart = Clock::ElapsedSeconds();
            StepFrame(0);
            const double left = frameSeconds - (Clock::ElapsedSeconds() - frameStart);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
}

void Application::Quit() { World().RequestQuit(); }
bool Application::isQuitting() { return Current() && (World().quitRequested || World().quitting); }
bool Application::hasQuit() { return Current() && World().hasQuit; }

void Application::SetPaused(bool paused) {
    MainThread::Check("Application::SetPaused");
    World().SetPaused(paused);
}
bool Application::isPaused() { return World().paused; }
bool Application::runInBackground() { return World().runInBackground; }
void Application::SetRunInBackground(bool value) { World().runInBackground = value; }

int Application::targetFrameRate() { return World().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { World().targetFrameRate = fps; }

RuntimePlatform Application::platform() { return World().platform; }
void Application::SetPlatform(RuntimePlatform platform) { World().platform = platform; }
const char* Application::platformName() {
    switch (platform()) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::Editor: return "Editor";
        default: return "Headless";
    }
}

void Application::PressBackKey() { World().backKeyPressed = true; }
bool Application::backKeyDown() { return World().backKeyDown; }

NetworkReachability Application::internetReachability() {
    MainThread::Check("Application::internetReachability");
    if (!g_Current) return NetworkReachability::NotReachable;
    return g_Current->m_World->reachability;
}

void Application::SetInternetReachability(NetworkReachability value) {
    MainThread::Check("Application::SetInternetReachability");
    if (!g_Current) {
        Log::Warning("Application::SetInternetReachability without an Application is ignored");
        return;
    }
    g_Current->m_World->reachability = value;
}

namespace {

// Control characters: C0 (below 32), DEL, and C1 (U+0080..U+009F, in UTF-8
// the byte 0xC2 followed by 0x80..0x9F).
bool HoldsControlCharacter(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c == 127) return true;
        if (c == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F) return true;
        }
    }
    return false;
}

}  // namespace

bool Application::OpenURL(const std::string& url) {
    MainThread::Check("Application::OpenURL");
    if (!g_Current) {
        Log::Warning("Application::OpenURL without an Application is refused");
        return false;
    }
    if (url.empty()) {
        Log::Warning("Application::OpenURL refused an empty address");
        return false;
    }
    if (HoldsControlCharacter(url)) {
        Log::Warning("Application::OpenURL refused an address holding a control character: " +
                     Log::EscapeForLine(url));
        return false;
    }
    g_Current->m_World->openedURLs.push_back(url);
    return true;
}

std::vector<std::string> Application::openedURLs() {
    MainThread::Check("Application::openedURLs");
    if (!g_Current) return {};
    return g_Current->m_World->openedURLs;
}

EngineModule& Application::AddModule(std::unique_ptr<EngineModule> module) {
    MainThread::Check("Application::AddModule");
    return m_World->modules.Add(std::move(module));
}

EngineModule* Application::FindModule(bool (*matches)(const EngineModule&)) {
    MainThread::Check("Application::GetModule");
    return g_Current ? g_Current->m_World->modules.Find(matches) : nullptr;
}

}  // namespace engine
