#include "engine/net/NetworkModule.h"

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/net/HttpCore.h"
#include "engine/net/NetCore.h"

namespace engine {

NetworkModule::NetworkModule() : EngineModule(ModuleOrder::Network), m_Core(std::make_unique<detail::NetCore>()) {
    m_Core->work.emplace(asio::make_work_guard(m_Core->io));
    detail::NetCore* core = m_Core.get();
    m_Core->thread = std::thread([core] {
        // A handler that throws would end run(); log it and keep serving.
        for (;;) {
            try {
                core->io.run();
                return;
            } catch (const std::exception& e) {
                Log::Error(std::string("network thread: ") + e.what());
            }
        }
    });
}

NetworkModule::~NetworkModule() {
    // Transfers first: their requests are told the run has ended.
    m_Http.reset();
    // Close every socket still open, then let the thread finish what is
    // queued (the aborted receives) and end.
    for (auto& weak : m_Core->sockets) {
        if (auto state = weak.lock()) state->CloseAndWait();
    }
    detail::CloseWebSocketsOf(*m_Core);
    m_Core->work.reset();
    m_Core->thread.join();
    detail::ReleaseWebSocketsOf(*m_Core);
    // The thread is gone: the sockets' Asio objects can go before the
    // io_context they belong to, whoever still holds their state.
    for (auto& weak : m_Core->sockets) {
        if (auto state = weak.lock()) {
            state->socket.reset();
            state->core = nullptr;
        }
    }
}

detail::HttpCore& NetworkModule::Http() {
    if (!m_Http) m_Http = std::make_unique<detail::HttpCore>();
    return *m_Http;
}

void NetworkModule::OnFrameStart() {
    if (m_Http) m_Http->Drive();
}

NetworkModule& NetworkModule::Current() {
    Application* app = Application::Current();
    if (app == nullptr) throw InvalidOperationException("no Application is running");
    if (auto* module = Application::GetModule<NetworkModule>()) return *module;
    return app->AddModule<NetworkModule>();
}

}  // namespace engine
