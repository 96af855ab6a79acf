#pragma once
// engine::Application — the running game: owns the object world, the frame
// loop and the clocks.
//
// One Application exists at a time. Creating it resets the clock, the
// class-wide statics (Static<T>) and the object world, and makes the
// calling thread the main thread; destroying it quits (OnAppQuit, then
// every object destroyed) and resets the statics again.
//
// Each frame (StepFrame), with the positions at which the Application's
// engine modules are called (EngineModule.h; at one position in module
// order):
//   1. work posted by other threads for this Application (MainThreadQueue)
//   2. modules: OnFrameStart (input injected for this frame, HTTP driven)
//   3. the due physics steps, each: pending starts; OnPhysicsStep; modules:
//      OnPhysicsStep (the physics world and its contact notices); routines
//      waiting for the physics step
//   4. pending starts
//   5. OnFrame
//   6. routines waiting for the next frame, for time, a condition or an operation
//   7. delayed calls (Invoke)
//   8. modules: OnBeforeLateFrame (animation)
//   9. OnLateFrame
//  10. modules: OnAfterLateFrame (canvas update and layout, then cameras)
//  11. routines waiting for the end of the frame
//  12. pending destroys
//  13. scene load requests; for each scene loaded, once its tree is
//      complete: modules: OnSceneLoaded (navmesh builds, event systems),
//      then the scene-loaded listeners, then its OnCreated / OnEnabled
//  14. a requested quit
//  15. modules: OnEndOfFrame (changed preferences written, last)
// Within one callback kind the order is (class order, scene order,
// creation order).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/app/EngineModule.h"
#include "engine/core/time/Clock.h"

namespace engine {

namespace detail {
class World;
}

enum class RuntimePlatform : int { Headless = 0, Android = 1, Editor = 2 };

// How the device reaches the internet.
enum class NetworkReachability : int {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Application {
public:
    explicit Application(Clock::Mode mode = Clock::Mode::Simulated);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The living Application, or null.
    static Application* Current();

    // This run's number: unique in the process, never 0, larger for each
    // later Application. Work a worker thread posts carries it
    // (MainThreadQueue::Post), so that what arrives after this Application
    // ended is dropped instead of running in the next one.
    uint64_t epoch() const { return m_Epoch; }
    // The living Application's epoch; 0 while none lives or it is being
    // destroyed. Any thread may ask.
    static uint64_t CurrentEpoch();

    // Advances the clock by `seconds` (simulated mode; real-time mode
    // measures the time since the last frame instead) and runs one frame.
    // False once the application has quit. Called inside a frame (or from
    // a callback of an engine call) it logs an error, runs nothing, leaves
    // the clock alone and returns false.
    static bool StepFrame(double seconds);
    // Steps frames until `seconds` of real time have passed. Frames last
    // `frameSeconds` (0: one frame at the target frame rate, 60 when unset);
    // real-time mode paces them with the wall clock. Refused like StepFrame
    // inside a frame.
    static void RunFor(double seconds, double frameSeconds = 0);

    // Requests quitting: at the end of the current frame (at once outside a
    // frame) every component gets OnAppQuit, then every object is destroyed.
    // Outside a frame the whole quit (OnAppQuit, the destroy callbacks, the
    // modules' end-of-frame run that writes preferences) is done when Quit
    // returns; only the objects' memory waits until the outermost engine
    // call on the stack returns (a Quit from OnCreated inside AddComponent,
    // say), or the Application ends.
    static void Quit();
    static bool isQuitting();
    static bool hasQuit();

    // Pausing delivers OnAppPause(true), resuming OnAppPause(false). While
    // paused, frames run only with runInBackground.
    static void SetPaused(bool paused);
    static bool isPaused();
    static bool runInBackground();
    static void SetRunInBackground(bool value);

    // Frames per second asked for (-1: the platform's default).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);

    static RuntimePlatform platform();
    // "Headless", "Android" or "Editor".
    static const char* platformName();
    static void SetPlatform(RuntimePlatform platform);
    static bool isEditor() { return platform() == RuntimePlatform::Editor; }
    // The engine's version text; bundles stored for this engine sit in a
    // folder of this name ("Android/<engineVersion>/...").
    static const char* engineVersion() { return "1.0"; }

    // The device back key: a press takes effect in the next frame, during
    // which backKeyDown() is true.
    static void PressBackKey();
    static bool backKeyDown();

    // --- platform services ---------------------------------------------------
    // Both are fresh with each Application and main thread only. Without a
    // living Application (before it, after it ended) reachability reads
    // NotReachable, setting it is ignored and OpenURL is refused, each
    // with a warning.
    //
    // How the device reaches the internet; ReachableViaLocalAreaNetwork
    // until set (tests and the game's --offline switch set it).
    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability value);
    // Asks the platform to open an address (web page, "tel://" dialler).
    // Headless, nothing is opened: the address is recorded, in order, and
    // true returned. An empty address or one holding a control character
    // (below 32, 127, or U+0080..U+009F) is refused with a warning and
    // false returned. Callable from any engine callback.
    static bool OpenURL(const std::string& url);
    // The addresses OpenURL accepted in this Application, oldest first.
    static std::vector<std::string> openedURLs();

    // --- platform permissions ------------------------------------------------
    // Asks the platform for the use of the camera. The operation is done
    // once the platform answers (the test or platform side answers through
    // CameraDeviceDriver; until then it stays pending); HasCameraPermission
    // then tells the answer. A request that outlives its Application ends
    // refused. Main thread only.
    static std::shared_ptr<class AsyncOperation> RequestCameraPermission();
    // Whether the camera may be used: the last answer given was a grant.
    static bool HasCameraPermission();

    // --- engine modules (EngineModule.h) -------------------------------------
    // Adds a module made from `args`; it is called at its positions (a run
    // in progress takes it when its place is still ahead) and destroyed
    // when this Application ends. Throws InvalidOperationException when the
    // Application already has a module of that type or at that module
    // order, or is ending.
    template <class T, class... Args>
    T& AddModule(Args&&... args) {
        static_assert(std::is_base_of_v<EngineModule, T>, "a module derives from engine::EngineModule");
        return static_cast<T&>(AddModule(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    EngineModule& AddModule(std::unique_ptr<EngineModule> module);
    // The current Application's module of type T (or derived from it); null
    // when it has none or no Application exists. The answer is kept until a
    // module is added, so asking in every frame costs no type tests.
    template <class T>
    static T* GetModule() {
        return static_cast<T*>(
            FindModule([](const EngineModule& m) { return dynamic_cast<const T*>(&m) != nullptr; }));
    }
    // The first module `matches` accepts; `matches` answers by the module's
    // type alone (its answer for a module is kept, see ModuleSet::Find).
    static EngineModule* FindModule(bool (*matches)(const EngineModule&));

    // Engine-internal: the object world of the current Application (inline:
    // every object, component and routine call asks for it).
    static detail::World& World() {
        if (!s_World) NoApplication();
        return *s_World;
    }

private:
    [[noreturn]] static void NoApplication();
    // The current Application's world; null when none exists, and already
    // while the world is being torn down.
    static inline detail::World* s_World = nullptr;
    std::unique_ptr<detail::World> m_World;  // objects, scenes, routines and the loop
    uint64_t m_Epoch = 0;                    // this run's number (see epoch())
};

}  // namespace engine
