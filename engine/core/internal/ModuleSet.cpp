/*
 * Keeps an Application's modules sorted, unique both by type and by order value, and calls their
 * hooks one frame position at a time. Run picks the hook for a position and passes it to RunEach,
 * which steps through the modules by way of Next and sends caught exceptions to Report. Find
 * remembers its answers in m_Found as raw pointers, so Add and Close must empty it whenever the
 * list changes.
 */
#include "engine/core/internal/ModuleSet.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "engine/core/app/Log.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/core/reflect/Reflection.h"

namespace engine {

const char* ModuleOrderName(ModuleOrder order) {
    switch (order) {
        case ModuleOrder::Input: return "Input";
        case ModuleOrder::Network: return "Network";
        case ModuleOrder::Physics: return "Physics";
        case ModuleOrder::Navigation: return "Navigation";
        case ModuleOrder::Animation: return "Animation";
        case ModuleOrder::UI: return "UI";
        case ModuleOrder::Render: return "Render";
        case ModuleOrder::Audio: return "Audio";
        case ModuleOrder::Platform: return "Platform";
        case ModuleOrder::Preferences: return "Preferences";
    }
    // Reached by a value that has no case above.
    return "?";
}

}  // namespace engine

namespace engine::detail {
namespace {

bool Before(const std::unique_ptr<EngineModule>& a, const std::unique_ptr<EngineModule>& b) {
    return a->order() < b->order();
}

std::string Describe(const EngineModule& m) {
    return std::string("the ") + ModuleOrderName(m.order()) + " module (" + Reflection::CppName(typeid(m)) + ")";
}

}  // namespace

EngineModule& ModuleSet::Add(std::unique_ptr<EngineModule> module) {
    if (!module) throw ArgumentException("AddModule: no module");
    if (m_Closed) throw InvalidOperationException("AddModule: the Application is ending; " + Describe(*module) +
                                                  " cannot be added");
    EngineModule& adding = *module;
    for (const auto& m : m_Modules) {
        const EngineModule& held = *m;
        // typeid on a reference gives the dynamic type, so a module and one derived from it count
        // as different types; they can both be held if their order values differ.
        if (typeid(held) == typeid(adding))
            throw InvalidOperationException("AddModule: the Application already has " + Describe(held));
        if (held.order() == adding.order())
            throw InvalidOperationException("AddModule: " + Describe(adding) + " takes the place of " +
                                            Describe(held));
    }
    // std::move is only a cast here and the pointer is emptied inside insert, so upper_bound still
    // reads a full one. Adding order 2 to modules at 1 and 3 places it between them.
    m_Modules.insert(std::upper_bound(m_Modules.begin(), m_Modules.end(), module, Before), std::move(module));
    // A remembered null may now have a match, and the new module may come before a remembered one.
    m_Found.clear();
    return adding;
}

EngineModule* ModuleSet::Find(bool (*matches)(const EngineModule&)) const {
    // The function pointer itself is the key, so the same test passed again is answered without
    // calling it.
    for (const Found& f : m_Found)
        if (f.matches == matches) return f.module;
    EngineModule* found = nullptr;
    for (const auto& m : m_Modules)
        if (matches(*m)) {
            found = m.get();
            break;
        }
    // A null answer is stored as well, which spares repeated searches for a module that is not
    // there.
    m_Found.push_back({matches, found});
    return found;
}

// Searching by value keeps a run correct while the list changes: with modules at 2 and 5, Next(2)
// gives 5, but gives 4 if a module at 4 has joined meanwhile. Since order values are unique, the
// strict comparison skips no module.
EngineModule* ModuleSet::Next(int order) const {
    for (const auto& m : m_Modules)
        if (static_cast<int>(m->order()) > order) return m.get();
    return nullptr;
}

void ModuleSet::Run(ModulePosition position) {
    switch (position) {
        case ModulePosition::FrameStart:
            RunEach(position, "OnFrameStart", [](EngineModule& m) { m.OnFrameStart(); });
            break;
        case ModulePosition::PhysicsStep:
            RunEach(position, "OnPhysicsStep", [](EngineModule& m) { m.OnPhysicsStep(); });
            break;
        case ModulePosition::SceneLoaded: break;  // passes the scene: RunEach
        case ModulePosition::BeforeLateFrame:
            RunEach(position, "OnBeforeLateFrame", [](EngineModule& m) { m.OnBeforeLateFrame(); });
            break;
        case ModulePosition::AfterLateFrame:
            RunEach(position, "OnAfterLateFrame", [](EngineModule& m) { m.OnAfterLateFrame(); });
            break;
        case ModulePosition::EndOfFrame:
            RunEach(position, "OnEndOfFrame", [](EngineModule& m) { m.OnEndOfFrame(); });
            break;
        case ModulePosition::Count: break;
    }
}

void ModuleSet::Close() {
    // Set before the first module is destroyed, so that no destructor can add to a set being
    // emptied.
    m_Closed = true;
    // One at a time from the back, so that a destructor that looks for a
    // module finds the ones still alive and never one half destroyed.
    while (!m_Modules.empty()) {
        m_Found.clear();  // a destructor's lookup finds only the modules still there
        std::unique_ptr<EngineModule> last = std::move(m_Modules.back());
        m_Modules.pop_back();
        last.reset();
    }
    m_Found.clear();
}

void ModuleSet::Report(const EngineModule& m, const char* hook, const char* message) {
    Log::Error(std::string("Exception in ") + hook + " of " + Describe(m) + ": " + message);
}

}  // namespace engine::detail
