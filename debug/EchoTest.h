#pragma once
// EchoTest — a WebSocket echo check: before the first frame it connects to
// `url` (5 s time-out), sends "Hi there" and then, once per frame, answers
// each reply with "Hi there" and a counter from 0. Any client error is
// logged, closes the connection and ends the test.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object/Component.h"
#include "engine/core/reflect/Reflection.h"
#include "engine/core/routine/Routine.h"
#include "engine/net/WebSocket.h"

class EchoTest : public engine::Component {
    BD_REFLECT_OBJECT(EchoTest)
public:
    void OnStarted() override;
    engine::Routine Run();

    std::string url = "ws://127.0.0.1:80/echo";  // the echo endpoint (a test setting)
    double connectTimeout = 5;                   // seconds
    std::vector<std::string> m_Replies;          // what came back, in order
    bool m_Ended = false;                        // an error closed the test
    std::unique_ptr<engine::WebSocket> m_Socket; // the client
};
