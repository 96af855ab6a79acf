/*
 * Keeps the enabled event systems in one shared list and lets only the latest of them drive input.
 * A frame updates the modules, picks one, switches to it if it differs from the active one, and
 * then lets the active one process. Modules and the selection are held through Refs, and liveness
 * is tested again after calls that may run foreign code. Selection changes send a deselect and
 * then a select, with a flag barring nested changes.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/app/Log.h"
#include "engine/core/app/Static.h"
#include "engine/core/events/IDeselectHandler.h"
#include "engine/core/events/ISelectHandler.h"
#include "engine/ui/BaseInputModule.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UIModule.h"

BD_REGISTER_TYPE(engine::EventSystem)

namespace engine {

namespace {
// Enabled event systems, the most recently enabled last (it is `current`).
Static<std::vector<Ref<EventSystem>>> s_Systems;
}  // namespace

void EventSystem::Reflect(TypeBuilder<EventSystem>& type) {
    type.Base<Component>()
        .Field("m_FirstSelected", &EventSystem::m_FirstSelected)
        .Field("m_SendNavigationEvents", &EventSystem::m_SendNavigationEvents)
        .Field("m_DragThreshold", &EventSystem::m_DragThreshold);
}

EventSystem* EventSystem::current() {
    auto& systems = *s_Systems;
    // Searched from the back, skipping entries whose object is gone, since those stay listed until
    // some system is disabled.
    for (auto it = systems.rbegin(); it != systems.rend(); ++it)
        if (EventSystem* es = it->Get()) return es;
    return nullptr;
}

void EventSystem::OnEnabled() {
    UIModule::Obtain();
    // Enabling again appends at the end: with A then B enabled, disabling and enabling A makes it
    // current.
    s_Systems->emplace_back(this);
    UpdateModules();
}

void EventSystem::OnDisabled() {
    auto& systems = *s_Systems;
    // This system leaves the list before its module is deactivated, so code run by
    // DeactivateModule no longer finds it through current().
    systems.erase(std::remove_if(systems.begin(), systems.end(),
                                 [&](const Ref<EventSystem>& r) { return !r || r.Get() == this; }),
                  systems.end());
    if (BaseInputModule* m = m_CurrentModule.Get()) m->DeactivateModule();
    m_CurrentModule = Ref<BaseInputModule>();
}

void EventSystem::OnStarted() {
    // A selection already made before the start is kept.
    if (GameObject* first = m_FirstSelected.Get(); first && !m_Selected) SetSelectedGameObject(first);
}

void EventSystem::UpdateModules() {
    m_Modules.clear();
    if (!gameObject()) return;
    // A module disabled at this moment is left out and can be chosen only after a later call lists
    // it.
    for (BaseInputModule* m : gameObject()->GetComponents<BaseInputModule>())
        if (m->isActiveAndEnabled()) m_Modules.emplace_back(m);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData* data) {
    if (m_Selecting) {
        Log::Error("EventSystem: the selection cannot change while a select or deselect is being sent (" +
                   DescribeForLog() + ")");
        return;
    }
    // Selecting the same object again sends no events. The nested-change test comes first, so even
    // that is refused from inside a handler.
    if (go == m_Selected.Get()) return;
    m_Selecting = true;
    BaseEventData own(this);
    BaseEventData& sent = data ? *data : own;
    GameObject* old = m_Selected.Get();
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(sent); });
    // Stored between the two events: deselect handlers still see the old object as selected,
    // select handlers already see the new one.
    m_Selected = Ref<GameObject>(go);
    sent.selectedObject = m_Selected;
    ExecuteEvents::Execute<ISelectHandler>(m_Selected.Get(), [&](ISelectHandler& h) { h.OnSelect(sent); });
    m_Selecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    if (const UIModule* ui = UIModule::Current()) ui->RaycastAll(data.position, results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const BaseInputModule* m = m_CurrentModule.Get();
    return m && m->IsPointerOverGameObject(pointerId);
}

void EventSystem::TickModules() {
    // A module may destroy objects; the list holds Refs.
    const std::vector<Ref<BaseInputModule>> modules = m_Modules;
    // Walking the copy also keeps the iteration valid if a module's update leads to UpdateModules,
    // which clears the member list.
    for (const Ref<BaseInputModule>& m : modules)
        if (BaseInputModule* module = m.Get(); module && module->isActiveAndEnabled()) module->UpdateModule();
}

void EventSystem::OnFrame() {
    if (current() != this) return;  // only the current system routes input
    TickModules();
    // A module's update may have destroyed or disabled this system, in which case the rest of the
    // frame is dropped.
    if (!IsAlive() || !isActiveAndEnabled()) return;
    BaseInputModule* chosen = nullptr;
    for (const Ref<BaseInputModule>& m : m_Modules) {
        BaseInputModule* module = m.Get();
        if (module && module->isActiveAndEnabled() && module->IsModuleSupported() && module->ShouldActivateModule()) {
            chosen = module;
            break;
        }
    }
    // Keep the active module while nothing asks to change; the first
    // supported one is taken when there is none.
    BaseInputModule* active = m_CurrentModule.Get();
    // This fallback does not ask ShouldActivateModule, so a supported module can become active
    // without requesting it.
    if (!chosen && (!active || !active->isActiveAndEnabled())) {
        for (const Ref<BaseInputModule>& m : m_Modules)
            if (BaseInputModule* module = m.Get(); module && module->isActiveAndEnabled() && module->IsModuleSupported()) {
                chosen = module;
                break;
            }
    }
    if (chosen && chosen != active) {
        if (active) active->DeactivateModule();
        // Set before ActivateModule, so code run from there already sees the new module as
        // current.
        m_CurrentModule = Ref<BaseInputModule>(chosen);
        chosen->ActivateModule();
        if (!IsAlive() || !chosen->IsAlive()) return;
    }
    // Read again from the Ref, because activation may have changed the current module. A newly
    // chosen one processes in the same frame.
    if (BaseInputModule* m = m_CurrentModule.Get(); m && m->isActiveAndEnabled()) m->Process();
}

}  // namespace engine
