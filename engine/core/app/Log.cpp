#include "engine/core/app/Log.h"

#include <cstdio>

namespace engine {
namespace {

std::mutex g_LogMutex;                    // guards the sink and the echo level
Log::Sink g_Sink;                         // empty: write to stderr
LogLevel g_EchoLevel = LogLevel::Info;

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    Sink sink;
    LogLevel echo;
    {
        std::lock_guard lock(g_LogMutex);
        sink = g_Sink;
        echo = g_EchoLevel;
    }
    if (sink) {
        sink(LogEntry{level, std::string(text)});
        return;
    }
    if (static_cast<int>(level) < static_cast<int>(echo)) return;
    std::lock_guard lock(g_LogMutex);
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(g_LogMutex);
    g_Sink = std::move(sink);
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(g_LogMutex);
    g_EchoLevel = level;
}

LogCapture::LogCapture() {
    {
        std::lock_guard lock(g_LogMutex);
        m_Previous = g_Sink;
    }
    Log::SetSink([this](const LogEntry& e) {
        std::lock_guard lock(m_Mutex);
        m_Entries.push_back(e);
    });
}

LogCapture::~LogCapture() { Log::SetSink(m_Previous); }

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(m_Mutex);
    return m_Entries;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    std::lock_guard lock(m_Mutex);
    int n = 0;
    for (const auto& e : m_Entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(m_Mutex);
    for (const auto& e : m_Entries)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Entries.clear();
}

}  // namespace engine
