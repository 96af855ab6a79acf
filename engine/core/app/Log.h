#pragma once
// engine::Log — the engine's one log, at three levels.
//
// Thread-safe: any thread may write. By default lines go to stderr; a test
// installs a capture to read back what was logged. Game code logs short
// English texts; the level tells how bad it is.
//
// Where an entry goes: to the newest living LogCapture, else to the sink set
// with SetSink, else to stderr. Sinks and captures receive the text exactly
// as logged. The stderr writer prints one line per call: texts may carry
// outside input (a key, a server's reply), so it shows control characters
// as visible escapes (\n, \r, \t, \\, and \xHH for the other bytes below
// 0x20 and DEL) and a text can never forge a line of its own.
//
// Sink lifetime: entries are handed to a sink outside every lock, so a slow
// sink holds up no other thread. Replacing a sink (SetSink) or destroying a
// capture waits until no other thread is still inside a call to it; once it
// returns, the old sink is never called again and whatever it refers to may
// be freed. A line logged from inside a sink call goes to stderr instead of
// back into a sink, so a sink that logs neither recurses nor waits on itself;
// a sink may replace itself or end its capture from inside its own call.

#include <functional>
#include <memory>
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

namespace detail {
struct LogSinkRecord;
}

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // A sink receives every entry instead of stderr (while no capture
    // lives); an empty sink restores stderr. Returns once no other thread
    // is inside a call to the sink it replaces.
    using Sink = std::function<void(const LogEntry&)>;
    static void SetSink(Sink sink);

    // Lowest level written to stderr (sinks and captures see every entry).
    static void SetEchoLevel(LogLevel level);

    static const char* LevelName(LogLevel level);

    // The text as the stderr writer prints it: control characters, DEL and
    // the backslash escaped, so that it fits on one line and reads back
    // unambiguously. For sinks that write lines of their own.
    static std::string EscapeForLine(std::string_view text);
};

// Records every entry while alive; the sink or capture that was current
// before is current again once it is destroyed (captures need not end in
// the order they began). Tests use it to assert what was (or was not)
// logged.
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
    mutable std::mutex m_Mutex;                       // entries may arrive from worker threads
    std::vector<LogEntry> m_Entries;                  // what was logged, in order
    std::shared_ptr<detail::LogSinkRecord> m_Record;  // this capture's place among the sinks
};

}  // namespace engine
