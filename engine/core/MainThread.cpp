/*
 * Keeps one thread id in an atomic, so that other threads can compare themselves with it while it
 * is set or cleared.
 */
#include "engine/core/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::atomic<std::thread::id> g_MainThread{};

}  // namespace

void MainThread::Set() { g_MainThread.store(std::this_thread::get_id()); }

void MainThread::Clear() { g_MainThread.store(std::thread::id{}); }

bool MainThread::IsCurrent() {
    // A default id equals no running thread and means none is set: before Set and after Clear,
    // every caller passes.
    const std::thread::id main = g_MainThread.load();
    return main == std::thread::id{} || main == std::this_thread::get_id();
}

void MainThread::Violation(const char* what) {
    const std::string text = std::string(what) + " called off the main thread";
    Log::Error(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    std::abort();
}

}  // namespace engine
