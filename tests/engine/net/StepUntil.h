#pragma once
// Steps frames (each with the wall time it took, so the network's clocks and
// the game's agree) until `done` holds, for at most five seconds.

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/app/Application.h"

namespace nettest {

inline bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        engine::Application::StepFrame(0.002);
    }
    return true;
}

}  // namespace nettest
