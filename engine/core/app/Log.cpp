#include "engine/core/app/Log.h"

#include <condition_variable>
#include <cstdio>
#include <utility>

namespace engine {

namespace detail {

// One sink (SetSink's or a capture's) and the calls into it that are
// running now, so that whoever retires it can wait for them.
struct LogSinkRecord {
    explicit LogSinkRecord(Log::Sink s) : sink(std::move(s)) {}
    Log::Sink sink;    // receives the entries
    int inFlight = 0;  // calls running now, on any thread (guarded by the log's mutex)
};

}  // namespace detail

namespace {

using detail::LogSinkRecord;

struct LogState {
    std::mutex mutex;                                       // guards everything below
    std::condition_variable callEnded;                      // a call into a sink returned
    std::shared_ptr<LogSinkRecord> installed;               // SetSink's sink, or null
    std::vector<std::shared_ptr<LogSinkRecord>> captures;   // living captures, oldest first
    LogLevel echoLevel = LogLevel::Info;                    // lowest level written to stderr
    std::mutex stderrMutex;                                 // keeps stderr lines whole
};

// Never destroyed: worker threads may still log while the process exits.
LogState& S() {
    static LogState* state = new LogState;
    return *state;
}

// The sink this thread is inside a call to, or null. Calls never nest (a
// line logged inside a sink goes to stderr), so one pointer is enough; and
// it is trivially destructible, so logging from a thread's last destructors
// is safe.
thread_local const LogSinkRecord* t_InsideSink = nullptr;

void WriteLine(LogLevel level, std::string_view text) {
    std::string line = "[";
    line += Log::LevelName(level);
    line += "] ";
    line += Log::EscapeForLine(text);
    line += '\n';
    std::lock_guard lock(S().stderrMutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Waits (the lock held on entry and on return) until no other thread is
// inside a call to `record`; the call this thread may be inside of does not
// count, so a sink may retire itself.
void WaitForOtherCalls(std::unique_lock<std::mutex>& lock, const LogSinkRecord* record) {
    const int own = t_InsideSink == record ? 1 : 0;
    S().callEnded.wait(lock, [&] { return record->inFlight <= own; });
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

std::string Log::EscapeForLine(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    out += "\\x";
                    out += kHex[byte >> 4];
                    out += kHex[byte & 0xF];
                } else {
                    out += c;
                }
        }
    }
    return out;
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = S();
    std::shared_ptr<LogSinkRecord> record;
    LogLevel echo;
    {
        std::lock_guard lock(s.mutex);
        // A line logged from inside a sink goes to stderr: back into a sink
        // it could recurse for ever.
        if (!t_InsideSink) {
            record = !s.captures.empty() ? s.captures.back() : s.installed;
            if (record) ++record->inFlight;
        }
        echo = s.echoLevel;
    }
    if (record) {
        bool delivered = true;
        t_InsideSink = record.get();
        try {
            record->sink(LogEntry{level, std::string(text)});
        } catch (...) {
            delivered = false;  // a failing sink must not take the caller down; print the entry instead
        }
        t_InsideSink = nullptr;
        {
            std::lock_guard lock(s.mutex);
            --record->inFlight;
        }
        s.callEnded.notify_all();
        if (delivered) return;
    }
    if (static_cast<int>(level) < static_cast<int>(echo)) return;
    WriteLine(level, text);
}

void Log::SetSink(Sink sink) {
    LogState& s = S();
    auto fresh = sink ? std::make_shared<LogSinkRecord>(std::move(sink)) : nullptr;
    std::shared_ptr<LogSinkRecord> old;
    {
        std::unique_lock lock(s.mutex);
        old = std::exchange(s.installed, std::move(fresh));
        if (old) WaitForOtherCalls(lock, old.get());
    }
    // `old` (and what its sink holds) goes outside the lock: a destructor there may log.
}

void Log::SetEchoLevel(LogLevel level) {
    std::lock_guard lock(S().mutex);
    S().echoLevel = level;
}

LogCapture::LogCapture() {
    m_Record = std::make_shared<LogSinkRecord>([this](const LogEntry& e) {
        std::lock_guard lock(m_Mutex);
        m_Entries.push_back(e);
    });
    std::lock_guard lock(S().mutex);
    S().captures.push_back(m_Record);
}

LogCapture::~LogCapture() {
    LogState& s = S();
    std::unique_lock lock(s.mutex);
    std::erase(s.captures, m_Record);
    WaitForOtherCalls(lock, m_Record.get());
}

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
