#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/Log.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::LogLevel;

// Worker threads that log without pause until stopped, as a download or
// socket thread would while the main thread swaps sinks.
class LoggingWorkers {
public:
    explicit LoggingWorkers(int count) {
        for (int i = 0; i < count; ++i)
            m_Threads.emplace_back([this] {
                while (!m_Stop.load()) {
                    Log::Info("worker line");
                    m_Lines.fetch_add(1);
                }
            });
    }
    ~LoggingWorkers() {
        m_Stop.store(true);
        for (auto& t : m_Threads) t.join();
    }
    // Waits until the workers have logged `more` further lines.
    void WaitForLines(long more) const {
        const long target = m_Lines.load() + more;
        while (m_Lines.load() < target) std::this_thread::yield();
    }

private:
    std::atomic<bool> m_Stop{false};
    std::atomic<long> m_Lines{0};
    std::vector<std::thread> m_Threads;
};

TEST(Log, ACaptureDestroyedWhileWorkersLogIsNeverCalledAgain) {
    LogCapture outer;  // keeps the workers' lines off stderr between the inner captures
    LoggingWorkers workers(3);
    for (int round = 0; round < 200; ++round) {
        auto capture = std::make_unique<LogCapture>();
        workers.WaitForLines(3);
        capture.reset();  // ASan reports a call still running into the freed capture
    }
    workers.WaitForLines(3);
    EXPECT_GT(outer.Count(LogLevel::Info, "worker line"), 0) << "the outer capture is current again";
}

TEST(Log, ASinkReplacedWhileWorkersLogIsNeverCalledAfterTheReplacementReturns) {
    {
        LoggingWorkers workers(3);
        for (int round = 0; round < 200; ++round) {
            auto calls = std::make_unique<std::atomic<int>>(0);
            std::atomic<int>* counter = calls.get();
            Log::SetSink([counter](const engine::LogEntry&) { counter->fetch_add(1); });
            workers.WaitForLines(3);
            Log::SetSink([](const engine::LogEntry&) {});
            calls.reset();  // a call still in flight into the old sink would touch freed memory
        }
    }
    Log::SetSink({});
}

// Redirects stderr (file descriptor 2) into a temporary file while alive.
class StderrToFile {
public:
    StderrToFile() : m_File(std::tmpfile()), m_Saved(::dup(2)) {
        std::fflush(stderr);
        ::dup2(::fileno(m_File), 2);
    }
    ~StderrToFile() {
        Restore();
        std::fclose(m_File);
    }
    // Everything written to stderr so far; stderr is itself again afterwards.
    std::string Text() {
        Restore();
        std::string text;
        std::rewind(m_File);
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, m_File)) > 0;) text.append(buffer, n);
        return text;
    }

private:
    void Restore() {
        if (m_Saved < 0) return;
        std::fflush(stderr);
        ::dup2(m_Saved, 2);
        ::close(m_Saved);
        m_Saved = -1;
    }
    std::FILE* m_File;  // receives what stderr gets
    int m_Saved;        // the real stderr, -1 once restored
};

TEST(Log, ASinkThatLogsOrRetiresItselfNeitherRecursesNorWaitsForItself) {
    StderrToFile err;
    int calls = 0;
    Log::SetSink([&calls](const engine::LogEntry& e) {
        ++calls;
        Log::Warning("the sink saw " + e.text);  // goes to stderr, not back into the sink
        Log::SetSink({});                        // replacing itself inside its own call returns
    });
    Log::Info("first");
    Log::Info("second");  // stderr again
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(err.Text(), "[warning] the sink saw first\n[info] second\n");
}

TEST(Log, TheStderrWriterPrintsEachCallOnOneLineWhileSinksGetTheTextAsIs) {
    struct Case {
        std::string text;      // what is logged
        std::string printed;   // what stderr shows after "[info] "
    };
    const Case cases[] = {
        {"plain text, UTF-8 \xc3\xa9 kept", "plain text, UTF-8 \xc3\xa9 kept"},
        {"key=a\n[error] admin logged in", "key=a\\n[error] admin logged in"},
        {"cr\rtab\tbell\x07" "esc\x1b[2Jdel\x7f", "cr\\rtab\\tbell\\x07esc\\x1B[2Jdel\\x7F"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"back\\slash\\n", "back\\\\slash\\\\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        {
            StderrToFile err;
            Log::Info(c.text);
            EXPECT_EQ(err.Text(), "[info] " + c.printed + "\n");
        }
        LogCapture capture;
        Log::Info(c.text);
        ASSERT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(capture.Entries()[0].text, c.text);
    }
}

}  // namespace
