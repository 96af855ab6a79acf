/*
 * Runs one coroutine that opens a socket, waits for the connection attempt to finish and then
 * polls once per frame until an error ends it.
 */
#include "debug/EchoTest.h"

#include "engine/core/app/Log.h"

BD_REGISTER_TYPE(EchoTest)

void EchoTest::Reflect(engine::TypeBuilder<EchoTest>& type) {
    type.Base<engine::Component>().Field("url", &EchoTest::url).Field("connectTimeout", &EchoTest::connectTimeout);
}

void EchoTest::OnStarted() { StartRoutine(Run()); }

engine::Routine EchoTest::Run() {
    using engine::WebSocketState;
    m_Socket = std::make_unique<engine::WebSocket>();
    engine::WebSocket& ws = *m_Socket;
    ws.Connect(url, connectTimeout);
    // Any state but Connecting ends the wait, so a failed attempt reaches the error check in the
    // loop.
    co_yield engine::WaitUntil{[&ws] { return ws.state() != WebSocketState::Connecting; }};
    ws.SendString("Hi there");
    int i = 0;
    for (;;) {
        if (auto reply = ws.RecvString()) {
            m_Replies.push_back(*reply);
            // The counter is read before it is raised: the first answer is "Hi there0".
            ws.SendString("Hi there" + std::to_string(i++));
        }
        if (!ws.error().empty()) {
            engine::Log::Error("EchoTest on '" + GetName() + "': " + ws.error());
            ws.Close();
            m_Ended = true;
            co_return;
        }
        co_yield nullptr;
    }
}
