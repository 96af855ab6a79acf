/*
 * Keeps the engine thread's id in one atomic and ends the process on a violation.
 */
#include "engine/core/app/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/app/Log.h"

namespace engine {

void MainThread::Set() { s_Main.store(std::this_thread::get_id()); }

void MainThread::Clear() { s_Main.store(std::thread::id{}); }

void MainThread::Violation(const char* what) {
    const std::string text = std::string(what) + " called off the main thread";
    Log::Error(text);
    // An installed sink or capture may consume the logged entry, so stderr gets the text directly
    // before the abort.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

}  // namespace engine
