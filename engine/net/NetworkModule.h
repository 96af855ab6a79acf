#pragma once
// engine::NetworkModule — the network part of one Application: the receive
// thread and the sockets it serves.
//
// Rules it keeps:
// - One module per Application (ModuleOrder::Network), made on first use by
//   NetworkModule::Current() and destroyed with the Application. Its thread
//   runs one Asio io_context; every operation on an open socket after it is
//   opened (receive, send, close) runs on that thread, so no Asio socket is
//   ever used from two threads at once.
// - Destroying the module closes every socket still open and joins the
//   thread before it returns: nothing of the network outlives its run, and
//   no receive callback of a socket runs once its Application has ended.
// - HTTP transfers (HttpRequest) run on one libcurl multi handle made on
//   the first Send, driven at each frame start on the main thread (no
//   thread of their own). Destroying the module ends every transfer still
//   running with an error.
// - Main thread only, like every engine object.

#include <memory>

#include "engine/core/app/EngineModule.h"

namespace engine {

namespace detail {
struct NetCore;
struct HttpCore;
}

class NetworkModule final : public EngineModule {
public:
    NetworkModule();
    ~NetworkModule() override;

    // The living Application's network module, added to it when it has
    // none. Throws InvalidOperationException when no Application lives.
    static NetworkModule& Current();

    // Engine-internal: the io_context, the thread and the open sockets.
    detail::NetCore& Core() { return *m_Core; }
    // Engine-internal: the HTTP transfers, made on first use.
    detail::HttpCore& Http();

    void OnFrameStart() override;

private:
    std::unique_ptr<detail::NetCore> m_Core;  // io_context, thread, open sockets
    std::unique_ptr<detail::HttpCore> m_Http; // running HTTP transfers, or none yet
};

}  // namespace engine
