/*
 * Turns calls on a component into work for the current Application's World or for the owning game
 * object. Enabled changes go to the World's activation code, routines to its scheduler and delayed
 * calls to its invoke list, each passed together with this component. Where a call can run routine
 * code, a CallScope is held so that a quit cannot free this component before the call returns.
 */
#include "engine/core/object/Component.h"

#include <cmath>

#include "engine/core/app/Application.h"
#include "engine/core/object/ComponentStamp.h"
#include "engine/core/object/GameObject.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/internal/World.h"

namespace engine {

namespace detail {
// Raised by the base per-step callbacks below, which tells the caller that the class has no
// override of its own.
extern bool g_BaseCallbackHit;
}

Component::Component() = default;
Component::~Component() = default;

// The object writes the new name back through Object::SetName, not through this override, so the
// two do not call each other forever.
void Component::SetName(std::string name) {
    if (m_GameObject) m_GameObject->SetName(std::move(name));
    else Object::SetName(std::move(name));
}

void Component::OnPhysicsStep() { detail::g_BaseCallbackHit = true; }
void Component::OnFrame() { detail::g_BaseCallbackHit = true; }
void Component::OnLateFrame() { detail::g_BaseCallbackHit = true; }

void Component::SetEnabled(bool value) {
    MainThread::Check("Component::SetEnabled");
    if (m_Enabled == value) return;
    m_Enabled = value;
    MarkComponentsChanged();
    if (m_GameObject && m_GameObject->transform()) m_GameObject->transform()->MarkChanged();
    // The flag is already stored at this point, so a component that is not yet added keeps the
    // value for its later activation.
    if (!IsAlive() || !m_GameObject || !Application::Current()) return;
    if (value) Application::World().EnableComponent(this);
    else Application::World().DisableComponent(this);
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && m_Enabled && m_GameObject && m_GameObject->activeInHierarchy();
}

std::string Component::DescribeForLog() const { return detail::World::Describe(this); }

RoutineHandle Component::StartRoutine(Routine routine) {
    MainThread::Check("Component::StartRoutine");
    if (!routine) return {};
    // The component's own enabled flag is not tested: a disabled component on an active object can
    // host routines.
    if (!IsAlive() || !m_GameObject || !m_GameObject->activeInHierarchy() || m_GameObject->m_Dormant) {
        Log::Error("A routine cannot be started on " + DescribeForLog() +
                   (IsAlive() ? ": its game object is inactive" : ": the component is destroyed"));
        return {};
    }
    detail::World& world = Application::World();
    detail::CallScope scope(world);
    return world.routines.Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    MainThread::Check("Component::StopRoutine");
    if (!Application::Current()) return;
    // The loop is left right after Stop, so it does not depend on m_Routines staying unchanged
    // during that call.
    for (uint32_t index : m_Routines)
        if (index == handle.Index()) {
            detail::CallScope scope(Application::World());  // the frame's destructors are game code
            Application::World().routines.Stop(handle);
            return;
        }
}

void Component::StopAllRoutines() {
    MainThread::Check("Component::StopAllRoutines");
    if (!Application::Current() || m_Routines.empty()) return;
    detail::CallScope scope(Application::World());
    Application::World().routines.StopAllOf(this);
}

bool RoutineHandle::IsRunning() const {
    MainThread::Check("RoutineHandle::IsRunning");
    return Application::Current() && Application::World().routines.IsRunning(*this);
}

}  // namespace engine

namespace engine {

void Component::Invoke(const std::string& name, float seconds) {
    MainThread::Check("Component::Invoke");
    if (!IsAlive()) return;
    detail::World& world = Application::World();
    // Zero, negative, infinite and NaN delays all become 0, which makes the call due at the
    // current time.
    const double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // Inside a physics step the delay counts from the step's clock: with fixedTime 1.98 and time
    // 2.0, a delay of 0.5 is due at 2.48, not 2.5.
    const double now = world.time.inPhysicsStep ? world.time.fixedTime : world.time.time;
    world.invokes.Add(this, name, now + delay);
}

void Component::CancelInvoke(const std::string& name) {
    MainThread::Check("Component::CancelInvoke");
    if (Application::Current()) Application::World().invokes.Cancel(this, &name);
}

void Component::CancelInvoke() {
    MainThread::Check("Component::CancelInvoke");
    if (Application::Current()) Application::World().invokes.Cancel(this, nullptr);
}

bool Component::IsInvoking(const std::string& name) const {
    MainThread::Check("Component::IsInvoking");
    return Application::Current() && Application::World().invokes.Has(this, &name);
}

bool Component::IsInvoking() const {
    MainThread::Check("Component::IsInvoking");
    return Application::Current() && Application::World().invokes.Has(this, nullptr);
}

// The message goes to the whole object, so sibling components can receive it too.
void Component::SendMessage(const std::string& name, const MethodArg& argument) {
    MainThread::Check("Component::SendMessage");
    if (m_GameObject) m_GameObject->SendMessage(name, argument);
}

}  // namespace engine
