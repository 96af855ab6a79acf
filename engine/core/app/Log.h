#pragma once
// engine::Log — the engine's one log, at three levels.
//
// Thread-safe: any thread may write. By default lines go to stderr; a test
// installs a capture to read back what was logged. Game code logs short
// English texts; the level tells how bad it is.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // A sink receives every entry instead of stderr; an empty sink restores stderr.
    using Sink = std::function<void(const LogEntry&)>;
    static void SetSink(Sink sink);

    // Lowest level written to stderr (captures always see every entry).
    static void SetEchoLevel(LogLevel level);

    static const char* LevelName(LogLevel level);
};

// Records every entry while alive; restores the previous sink on destruction.
// Tests use it to assert what was (or was not) logged.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Number of entries at this level whose text contains the fragment.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex m_Mutex;   // entries may arrive from worker threads
    std::vector<LogEntry> m_Entries;
    Log::Sink m_Previous;         // sink to restore
};

}  // namespace engine
