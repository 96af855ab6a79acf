/*
 * Logs a fixed line each time the SDK's init event is raised, from creation until destruction.
 */
#include "PublisherReport.h"

#include "engine/core/app/Log.h"
#include "engine/core/events/Delegate.h"
#include "profile/services/pavik/PavikPluginMsgManager.h"

BD_REGISTER_TYPE(PublisherReport)

void PublisherReport::Reflect(engine::TypeBuilder<PublisherReport>& type) { type.Base<engine::Component>(); }

void PublisherReport::OnCreated() {
    PavikPluginMsgManager::initOKEvent->Add(engine::Delegate<void(const std::string&)>(this, &PublisherReport::OnInitOK));
}

void PublisherReport::OnDestroyed() {
    // The delegate is built again from the same object and method as in OnCreated, to name the
    // handler being removed.
    PavikPluginMsgManager::initOKEvent->Remove(
        engine::Delegate<void(const std::string&)>(this, &PublisherReport::OnInitOK));
}

void PublisherReport::OnInitOK(const std::string&) { engine::Log::Info("sdk: init ok"); }
