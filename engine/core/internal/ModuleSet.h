#pragma once
// The modules of one Application and the runs of their hooks at the frame's
// positions (rules in engine/core/app/EngineModule.h).
//
// Modules are kept sorted by module order. A run goes from order value to
// order value rather than by index, so a module added during a run (the
// list may grow and move; the modules themselves never move) joins that run
// when its place is still ahead, and hears from the next run otherwise. A
// position whose run is in progress is not entered again.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/app/EngineModule.h"

namespace engine::detail {

// The named positions of the frame at which modules are called. A position
// with an argument (the scene-loaded notice) is run through RunEach with a
// call that passes it.
enum class ModulePosition : uint8_t {
    FrameStart,       // after posted work, before the physics steps
    PhysicsStep,      // in each physics step, after OnPhysicsStep
    SceneLoaded,      // a scene's tree complete, before its listeners and OnCreated
    BeforeLateFrame,  // after routines and delayed calls
    AfterLateFrame,   // after OnLateFrame
    EndOfFrame,       // last in the frame, and after quitting
    Count
};

class ModuleSet {
public:
    ModuleSet() = default;
    ~ModuleSet() { Close(); }
    ModuleSet(const ModuleSet&) = delete;
    ModuleSet& operator=(const ModuleSet&) = delete;

    // Takes a module. Throws InvalidOperationException when one of the same
    // type or at the same module order is there, or the set is closed.
    EngineModule& Add(std::unique_ptr<EngineModule> module);
    // The first module (in module order) that `matches` accepts, or null.
    // The answer for each `matches` is kept until a module is added or the
    // set closes: `matches` answers by the module's type alone (as
    // Application::GetModule's tests do), so a lookup in every frame tests
    // no types.
    EngineModule* Find(bool (*matches)(const EngineModule&)) const;

    // Calls every module's hook of `position`, in module order.
    void Run(ModulePosition position);
    // The same with a call of one's own (positions that pass an argument);
    // `hook` names the hook in messages.
    template <class F>
    void RunEach(ModulePosition position, const char* hook, F&& call) {
        bool& running = m_Running[static_cast<int>(position)];
        if (running) return;
        running = true;
        for (EngineModule* m = Next(-1); m; m = Next(static_cast<int>(m->order()))) Guarded(*m, hook, call);
        running = false;
    }

    // Destroys every module in reverse module order; Add refuses from then on.
    void Close();

private:
    template <class F>
    static void Guarded(EngineModule& m, const char* hook, F& call) {
        try {
            call(m);
        } catch (const std::exception& e) {
            Report(m, hook, e.what());
        } catch (...) {
            Report(m, hook, "unknown exception");
        }
    }
    static void Report(const EngineModule& m, const char* hook, const char* message);
    // The first module whose order comes after `order`, or null.
    EngineModule* Next(int order) const;

    struct Found {
        bool (*matches)(const EngineModule&);
        EngineModule* module;  // null: none matched
    };
    std::vector<std::unique_ptr<EngineModule>> m_Modules;  // in module order
    mutable std::vector<Found> m_Found;                    // Find's answers since the last change
    bool m_Running[static_cast<int>(ModulePosition::Count)] = {};  // positions being run now
    bool m_Closed = false;                                 // the Application is ending
};

}  // namespace engine::detail
