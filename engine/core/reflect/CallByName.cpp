/*
 * Runs a registered method on a live object inside the engine's guard and reports whether one was
 * called, refusing when no Application is current.
 */
#include "engine/core/reflect/CallByName.h"

#include "engine/core/app/Application.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/internal/MethodCalls.h"
#include "engine/core/internal/World.h"
#include "engine/core/object/Object.h"

namespace engine {

bool CallByName(Object* target, const std::string& method, const MethodArg& argument) {
    MainThread::Check("CallByName");
    if (!target || !target->IsAlive() || !Application::Current()) return false;
    detail::CallScope scope(Application::World());
    bool found = false;
    // Cleared only after CallMethod returns, so a throw that skips both assignments still reports
    // true.
    bool threw = true;  // only a found method's call can throw
    detail::World::Guarded(target, ("the method " + method).c_str(), [&] {
        found = detail::CallMethod(target, method, argument, true);
        threw = false;
    });
    return found || threw;
}

}  // namespace engine
