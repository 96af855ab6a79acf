// HTTP GETs against the local delivery server and file: URLs: bodies,
// error statuses, several transfers at once, cut and oversized bodies,
// redirects, stalls, aborts and the end of the Application mid-transfer;
// https against a certificate made at run time, and a connect that times
// out.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <strings.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/net/HttpRequest.h"
#include "tests/engine/net/StepUntil.h"
#include "tests/servers/http/DeliveryServer.h"
#include "tests/servers/http/TestCertificate.h"

using engine::HttpRequest;
namespace fs = std::filesystem;

namespace {

using nettest::StepUntil;

// Gives each test a fresh Application, a directory of its own and a started server. TearDown has
// already stopped the server and deleted the files when app is destroyed, so requests still held
// by the Application end after their peer is gone.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes that run side by side
        // out of each other's files.
        m_Root = fs::temp_directory_path() / ("bd_http_" + std::to_string(getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_Root / "sub");
        Write("hello.txt", "hello, robots");
        // Later tests depend on this size: the caps of 100000 and 1000 lie below it, and so do the
        // cuts at 50000 and 150000.
        Write("sub/big.bin", std::string(200000, 'x'));
        server = std::make_unique<httppeer::DeliveryServer>(m_Root);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(m_Root);
    }
    // Binary mode writes the bytes as given. The stream does not create directories, so SetUp has
    // to make sub before it writes sub/big.bin.
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_Root / name, std::ios::binary) << bytes;
    }
    std::string Url(const std::string& path) const { return server->BaseUrl() + path; }
    std::string FileUrl(const std::string& path) const { return "file://" + (m_Root / path).string(); }

    // Sends and then steps frames, since a request completes at a frame start. The local pointer
    // keeps the request alive meanwhile, as dropping the last one would abort it. Running out of
    // time is recorded with EXPECT, so the caller gets the request back even when it is not done.
    std::shared_ptr<HttpRequest> Fetch(const std::string& url) {
        auto request = HttpRequest::Get(url)->Send();
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); })) << url;
        return request;
    }

    engine::Application app;
    fs::path m_Root;
    std::unique_ptr<httppeer::DeliveryServer> server;
};

TEST_F(HttpRequestTest, AGetFinishesWithTheBodyAndItsLength) {
    auto request = HttpRequest::Get(Url("hello.txt"));
    EXPECT_FALSE(request->isDone());
    EXPECT_TRUE(server->Log().empty()) << "nothing moves before Send";
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello, robots");
    // "hello, robots" is 13 bytes: five letters, a comma, a space and six letters.
    EXPECT_EQ(request->downloadedBytes(), 13);
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
}

TEST_F(HttpRequestTest, APostFormSendsItsFieldsEscapedOnceAndOnlyOverHttp) {
    // The values cover what form encoding can damage: the separators & and =, the space and + that
    // stand for each other, a bare %, a two-byte UTF-8 character and an empty value. Escaped
    // twice, % would become %25 and then %2525, and the server's single decoding would give back
    // %25 instead of %.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"c", "Keycode"}, {"d", R"({"Keycode":"a b&c=d+e%"})"}, {"n", "\xC3\xA9"}, {"empty", ""}};
    auto request = HttpRequest::PostForm(Url("hello.txt"), fields);
    EXPECT_TRUE(server->Log().empty()) << "nothing moves before Send";
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->text(), "hello, robots");
    const std::vector<httppeer::LoggedRequest> log = server->Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "POST");
    // The fields travel in the body, so nothing of them may show up in the address.
    EXPECT_EQ(log[0].query, "");
    auto sorted = [](std::vector<std::pair<std::string, std::string>> pairs) {
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };
    // Sorting both sides compares the fields without regard to their order, while a lost or
    // doubled field still shows.
    EXPECT_EQ(sorted(log[0].form), sorted(fields));
    bool formType = false;
    for (const auto& [name, value] : log[0].headers)
        formType |= strcasecmp(name.c_str(), "Content-Type") == 0 && value == "application/x-www-form-urlencoded";
    EXPECT_TRUE(formType);

    // The same file can be read with a GET, so the failure here comes from posting to a file: URL
    // and not from the file.
    auto file = HttpRequest::PostForm(FileUrl("hello.txt"), fields)->Send();
    ASSERT_TRUE(StepUntil([&] { return file->isDone(); }));
    EXPECT_TRUE(file->isNetworkError());
    EXPECT_TRUE(file->data().empty());
}

TEST_F(HttpRequestTest, AnErrorStatusIsAFinishedTransferWithTheServersPage) {
    // The three paths reach an error status in different ways: no such file, a file that exists
    // but is answered with 500, and a path that tries to leave the served directory. Each one is a
    // complete HTTP exchange, so isHttpError reports it and isNetworkError stays false.
    server->SetFault("hello.txt", httppeer::Fault::Status(500));
    for (const std::string path : {"missing.txt", "hello.txt", "../etc/passwd"}) {
        auto request = Fetch(Url(path));
        EXPECT_FALSE(request->isNetworkError()) << path << ": " << request->error();
        EXPECT_TRUE(request->isHttpError()) << path;
        EXPECT_GE(request->responseCode(), 400) << path;
        EXPECT_NE(request->text().find("<html>"), std::string::npos) << path;
    }
}

TEST_F(HttpRequestTest, FileUrlsReadTheFileAndAMissingOneIsANetworkError) {
    auto found = Fetch(FileUrl("sub/big.bin"));
    EXPECT_FALSE(found->isNetworkError()) << found->error();
    EXPECT_EQ(found->data().size(), 200000u);
    // No HTTP exchange takes place for a file, so there is no status to report. A caller that
    // tests for 200 would take this good read for a failure.
    EXPECT_EQ(found->responseCode(), 0);

    auto missing = Fetch(FileUrl("nothing.bin"));
    EXPECT_TRUE(missing->isNetworkError());
    EXPECT_FALSE(missing->error().empty());
    EXPECT_TRUE(missing->data().empty());
}

// A file: URL is read off the main thread, so no frame waits on it: while
// its thread is held before the read, Send and the frames return with the
// request pending, and it completes at a frame start once the thread goes
// on. Only a regular file is read: a FIFO without a writer or a device is a
// network error, as is a file above the cap.
TEST_F(HttpRequestTest, FileUrlsAreReadOffTheFrameAndOnlyRegularFilesAreRead) {
    // The gate the file thread waits at; shared, since a detached file
    // thread may outlive this test.
    struct Gate {
        std::mutex lock;
        std::condition_variable changed;
        bool open = false;
        int entered = 0;           // file threads that reached the gate
        bool onMainThread = false;  // one of them was the main thread
    };
    auto gate = std::make_shared<Gate>();
    const std::thread::id mainThread = std::this_thread::get_id();
    // The count goes up and the notice goes out before the wait, so the test can wait for the
    // thread's arrival instead of guessing with a sleep. The hook holds its own reference to the
    // gate, which keeps the gate alive for a thread still inside.
    engine::detail::SetFileReadHook([gate, mainThread] {
        std::unique_lock<std::mutex> lock(gate->lock);
        ++gate->entered;
        gate->changed.notify_all();
        // Held on the main thread, the test itself would hang: let it fail.
        if (std::this_thread::get_id() == mainThread) {
            gate->onMainThread = true;
            return;
        }
        gate->changed.wait(lock, [&] { return gate->open; });
    });
    // Opens the gate on the way out of the test, also after a failed ASSERT, which returns early;
    // a file thread held there would otherwise wait for good. The hook is removed first, so reads
    // started later do not come to the gate.
    struct Ungate {
        std::shared_ptr<Gate> gate;
        ~Ungate() {
            engine::detail::SetFileReadHook(nullptr);
            std::lock_guard<std::mutex> lock(gate->lock);
            gate->open = true;
            gate->changed.notify_all();
        }
    } ungate{gate};

    auto held = HttpRequest::Get(FileUrl("hello.txt"));
    held->Send();
    for (int frame = 0; frame < 3; ++frame) engine::Application::StepFrame(0.002);
    {
        // wait_for gives up the lock while it waits, which lets the file thread in to raise the
        // count. The condition is tested before waiting too, so a notice sent before this line is
        // not missed.
        std::unique_lock<std::mutex> lock(gate->lock);
        ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(5), [&] { return gate->entered == 1; }))
            << "the file was never read";
        EXPECT_FALSE(gate->onMainThread) << "the main thread read the file";
    }
    EXPECT_FALSE(held->isDone()) << "the request completed before its file was read";
    {
        std::lock_guard<std::mutex> lock(gate->lock);
        gate->open = true;
        gate->changed.notify_all();
    }
    ASSERT_TRUE(StepUntil([&] { return held->isDone(); }));
    EXPECT_FALSE(held->isNetworkError()) << held->error();
    EXPECT_EQ(held->text(), "hello, robots");
    engine::detail::SetFileReadHook(nullptr);

    // Opening a FIFO for reading normally blocks until a writer appears, so a request that just
    // opened the path would never finish.
    const fs::path fifo = m_Root / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string url;
        int64_t cap;
        const char* fragment;  // of the error; null for a good read
    };
    // The expected texts tell the reasons apart. The device gets a cap of 64 << 20 = 67108864
    // bytes, yet the error must name the kind of file, so reading up to the cap and stopping there
    // would fail the case. big.bin has 200000 bytes against a cap of 1000. In the last case %2E
    // has to be decoded to a dot for the file to be found.
    const Case cases[] = {
        {"a FIFO with no writer", "file://" + fifo.string(), HttpRequest::kMaxBodyBytes, "not a regular file"},
        {"an endless device", "file:///dev/zero", int64_t{64} << 20, "not a regular file"},
        {"a directory", "file://" + (m_Root / "sub").string(), HttpRequest::kMaxBodyBytes, "not a regular file"},
        {"a file above the cap", FileUrl("sub/big.bin"), 1000, "larger than 1000 bytes"},
        {"a regular file, its name escaped", "file://" + m_Root.string() + "/hello%2Etxt", HttpRequest::kMaxBodyBytes,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto request = HttpRequest::Get(c.url);
        request->SetMaxBodyBytes(c.cap);
        request->Send();
        ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
        if (!c.fragment) {
            EXPECT_FALSE(request->isNetworkError()) << request->error();
            EXPECT_EQ(request->text(), "hello, robots");
            continue;
        }
        EXPECT_TRUE(request->isNetworkError());
        EXPECT_NE(request->error().find(c.fragment), std::string::npos) << request->error();
        EXPECT_TRUE(request->data().empty());
    }
}

TEST_F(HttpRequestTest, SeveralTransfersRunAtOnceAndEachCompletesOnce) {
    server->SetFault("hello.txt", httppeer::Fault::Delay(150));
    std::vector<std::shared_ptr<HttpRequest>> requests;
    int completions = 0;
    for (int i = 0; i < 4; ++i) {
        // Requests 1 and 3 ask for the delayed file, 0 and 2 for the big one, so slow and quick
        // transfers are in flight together.
        auto request = HttpRequest::Get(Url(i % 2 ? "hello.txt" : "sub/big.bin"));
        // By the time its completion runs, a request already counts as done, so the handler may
        // read the result from it.
        request->SetCompletion([&completions](HttpRequest& r) {
            EXPECT_TRUE(r.isDone());
            ++completions;
        });
        requests.push_back(request->Send());
    }
    // Taken after all four are sent. Run side by side, the two delays of 150 ms overlap and end
    // well within the limit below.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(StepUntil([&] {
        for (auto& r : requests)
            if (!r->isDone()) return false;
        return true;
    }));
    // Two delayed answers in sequence would take 300 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
    EXPECT_EQ(completions, 4);
    for (auto& r : requests) EXPECT_FALSE(r->isNetworkError()) << r->error();
}

TEST_F(HttpRequestTest, CutOversizedAndStalledBodiesFailWithoutABody) {
    // big.bin has 200000 bytes, so a cap of 100000 is too small for it, and the cut at 150000 lies
    // beyond that cap, which is passed first. Only the stalled case lowers the stall timeout to 1;
    // the others keep 30, so that this timeout is not what ends them.
    struct Case {
        const char* what;
        httppeer::Fault fault;
        int64_t cap;
        double stallTimeout;
    } cases[] = {
        {"cut", httppeer::Fault::Cut(50000), HttpRequest::kMaxBodyBytes, 30},
        {"over the cap", httppeer::Fault(), 100000, 30},
        {"over the cap while streaming", httppeer::Fault::Cut(150000), 100000, 30},
        {"stalled", httppeer::Fault::Stall(1000, 3000), HttpRequest::kMaxBodyBytes, 1},
    };
    for (const Case& c : cases) {
        server->SetFault("sub/big.bin", c.fault);
        auto request = HttpRequest::Get(Url("sub/big.bin"));
        request->SetMaxBodyBytes(c.cap);
        request->SetStallTimeout(c.stallTimeout);
        request->Send();
        ASSERT_TRUE(StepUntil([&] { return request->isDone(); })) << c.what;
        EXPECT_TRUE(request->isNetworkError()) << c.what;
        // Bytes that came in before the failure are not handed out, so a caller cannot mistake
        // part of a file for the whole.
        EXPECT_TRUE(request->data().empty()) << c.what;
    }
}

TEST_F(HttpRequestTest, RedirectsAreFollowedOnlyBetweenHttpAndHttpsAndAtMostFiveTimes) {
    server->SetFault("a", httppeer::Fault::Redirect(Url("hello.txt")));
    auto followed = Fetch(Url("a"));
    EXPECT_FALSE(followed->isNetworkError()) << followed->error();
    EXPECT_EQ(followed->text(), "hello, robots");

    // The target exists and can be fetched directly by the same URL, so only the change of scheme
    // can be the reason for the refusal.
    server->SetFault("tofile", httppeer::Fault::Redirect(FileUrl("hello.txt")));
    auto toFile = Fetch(Url("tofile"));
    EXPECT_TRUE(toFile->isNetworkError()) << "a redirect to file: is refused";
    EXPECT_TRUE(toFile->data().empty());

    // r0 -> r1 -> ... -> r6 -> hello.txt: six redirects.
    for (int i = 0; i < 7; ++i)
        server->SetFault("r" + std::to_string(i), httppeer::Fault::Redirect(Url(i == 6 ? "hello.txt" : "r" + std::to_string(i + 1))));
    auto tooMany = Fetch(Url("r0"));
    EXPECT_TRUE(tooMany->isNetworkError());
    // Starting at r2 leaves exactly five hops: r2 to r3, r3 to r4, r4 to r5, r5 to r6 and r6 to
    // hello.txt.
    auto five = Fetch(Url("r2"));
    EXPECT_FALSE(five->isNetworkError()) << "five redirects are followed: " << five->error();
}

TEST_F(HttpRequestTest, AbortStopsATransferMidWayAndSkipsTheCompletion) {
    server->SetFault("sub/big.bin", httppeer::Fault::Stall(1000, 600));
    bool completed = false;
    auto request = HttpRequest::Get(Url("sub/big.bin"));
    request->SetCompletion([&](HttpRequest&) { completed = true; });
    request->Send();
    // Waits for the first bytes, so the abort meets a transfer that is under way and has something
    // to throw away, not one that has yet to start.
    ASSERT_TRUE(StepUntil([&] { return request->downloadedBytes() > 0; }));
    request->Abort();
    // No frame is stepped in between: Abort itself finishes the request, sets the error and clears
    // the body.
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_TRUE(request->data().empty());
    // Completions run from frames, so these give a wrongly queued one the chance to show itself
    // before the flag is read.
    for (int i = 0; i < 5; ++i) engine::Application::StepFrame(0.01);
    EXPECT_FALSE(completed);
    request->Abort();  // once done, nothing
    EXPECT_EQ(request->error(), "aborted");
}

TEST_F(HttpRequestTest, CompletionsMayDropAndAbortOtherRequests) {
    std::shared_ptr<HttpRequest> slow = HttpRequest::Get(Url("sub/big.bin"));
    server->SetFault("sub/big.bin", httppeer::Fault::Delay(300));
    slow->Send();
    // Watches the request without keeping it alive. Once the test's own pointer is reset, a lock
    // that succeeds would mean something else still holds the request.
    std::weak_ptr<HttpRequest> slowWatch = slow;
    std::shared_ptr<HttpRequest> first = HttpRequest::Get(Url("hello.txt"));
    std::shared_ptr<HttpRequest> second = HttpRequest::Get(Url("hello.txt"));
    int calls = 0;
    // Whichever finishes first aborts the slow one and drops all three,
    // itself included.
    auto onDone = [&](HttpRequest&) {
        // Clearing first and second releases the test's reference to the very request whose
        // completion is running, so whoever calls the completion must hold one of its own until it
        // returns. The test of slow keeps a second call from using an empty pointer.
        ++calls;
        if (slow) slow->Abort();
        slow.reset();
        first.reset();
        second.reset();
    };
    first->SetCompletion(onDone);
    second->SetCompletion(onDone);
    first->Send();
    second->Send();
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    for (int i = 0; i < 5; ++i) engine::Application::StepFrame(0.01);
    // One call and not two: the first completion dropped the other request, and a dropped request
    // runs no completion, whether or not its answer has come.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(slowWatch.lock());
}

// The request's own log lines name its address without the query, which
// may carry a password or a session token.
TEST_F(HttpRequestTest, ItsLogLinesLeaveTheQueryOut) {
    // Starts before the first request is made, so the check at the end covers all that is logged
    // from here on.
    engine::LogCapture capture;
    auto throwing = HttpRequest::Get(Url("hello.txt?token=tkn-secret-1"));
    throwing->SetCompletion([](HttpRequest&) { throw std::runtime_error("handler broke"); });
    int others = 0;
    auto other = HttpRequest::Get(Url("hello.txt"));
    other->SetCompletion([&](HttpRequest&) { ++others; });
    throwing->Send();
    other->Send();
    ASSERT_TRUE(StepUntil([&] { return throwing->isDone() && other->isDone(); }));
    // One more frame lets a completion that is still due run before the counts are read.
    engine::Application::StepFrame(0.002);
    EXPECT_EQ(others, 1) << "a completion that throws stops no other";
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "hello.txt: the completion threw: handler broke"), 1);
    // This request is never sent. The refused header name makes it log a warning, which brings a
    // second kind of line with the address under the check below.
    EXPECT_FALSE(HttpRequest::Get(Url("hello.txt?token=tkn-secret-1"))->SetRequestHeader("Bad Name", "x"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning, "hello.txt: request header"), 1);
    for (const auto& entry : capture.Entries())
        EXPECT_EQ(entry.text.find("tkn-secret-1"), std::string::npos) << entry.text;
}

TEST_F(HttpRequestTest, DroppingARunningRequestAbortsIt) {
    server->SetFault("sub/big.bin", httppeer::Fault::Delay(300));
    {
        // The block's end releases the only pointer the test holds while the 300 ms delay still
        // keeps the answer back.
        auto dropped = HttpRequest::Get(Url("sub/big.bin"))->Send();
        engine::Application::StepFrame(0.01);
    }
    // A transfer that works afterwards shows that the abort left the machinery shared by requests
    // in order.
    auto next = Fetch(Url("hello.txt"));
    EXPECT_EQ(next->text(), "hello, robots");
}

TEST_F(HttpRequestTest, RequestHeadersGoOutAndResponseHeadersAreThoseOfTheLastResponse) {
    server->SetFault("a", httppeer::Fault::Redirect(Url("hello.txt")));
    auto request = HttpRequest::Get(Url("a"));
    EXPECT_TRUE(request->SetRequestHeader("X-Robot", "alpha"));
    EXPECT_TRUE(request->SetRequestHeader("x-robot", "beta")) << "a name set again replaces its value, in any case";
    struct Bad {
        const char* name;
        const char* value;
    };
    // The pairs are an empty name, a name with a space, a name with a colon, and two values with
    // line breaks. A line break ends a header on the wire, so the fourth value, if accepted, would
    // send X-Injected as a header of its own.
    engine::LogCapture log;
    for (const Bad& b : {Bad{"", "v"}, Bad{"Bad Name", "v"}, Bad{"Bad:Name", "v"}, Bad{"X-Split", "v\r\nX-Injected: 1"},
                         Bad{"X-Newline", "v\n"}})
        EXPECT_FALSE(request->SetRequestHeader(b.name, b.value)) << b.name;
    // One warning for each refused pair. The count is taken before the late header further down,
    // which is refused for another reason.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "header"), 5);
    EXPECT_EQ(request->GetRequestHeader("X-ROBOT"), "beta");
    request->Send();
    EXPECT_FALSE(request->SetRequestHeader("X-Late", "1")) << "headers are set before Send";
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    ASSERT_FALSE(request->isNetworkError()) << request->error();

    // The server logs the request for a as well as the one for hello.txt. Only the second is
    // looked at, since it is the one made after the redirect.
    std::vector<std::pair<std::string, std::string>> sent;
    for (const auto& r : server->Log())
        if (r.path == "hello.txt") sent = r.headers;
    auto sentValue = [&](const std::string& name) {
        std::string out = "<none>";
        for (const auto& [n, v] : sent)
            if (strcasecmp(n.c_str(), name.c_str()) == 0) out = v;
        return out;
    };
    EXPECT_EQ(sentValue("X-Robot"), "beta") << "the headers follow the redirect";
    EXPECT_EQ(sentValue("X-Injected"), "<none>");
    EXPECT_EQ(sentValue("X-Late"), "<none>");

    EXPECT_EQ(request->GetResponseHeader("content-type"), "application/octet-stream");
    EXPECT_EQ(request->GetResponseHeader("Content-Length"), "13");
    EXPECT_EQ(request->GetResponseHeader("Location"), "") << "the redirect's own headers are not the response's";
    EXPECT_FALSE(request->responseHeaders().empty());
    // Each header line must have been split cleanly: no colon or space left in the name, no line
    // end left on the value.
    for (const auto& [name, value] : request->responseHeaders()) {
        EXPECT_EQ(name.find_first_of(" :\r\n"), std::string::npos) << name;
        EXPECT_EQ(value.find_first_of("\r\n"), std::string::npos) << value;
    }
}

TEST_F(HttpRequestTest, AnOverallTimeOutEndsATransferThatTakesTooLong) {
    struct Case {
        const char* what;
        httppeer::Fault fault;
    } cases[] = {
        {"an answer that comes late", httppeer::Fault::Delay(1200)},
        {"a body that keeps coming slowly", httppeer::Fault::Stall(1000, 1200)},
    };
    for (const Case& c : cases) {
        server->SetFault("sub/big.bin", c.fault);
        auto request = HttpRequest::Get(Url("sub/big.bin"));
        request->SetTimeout(0.3);
        // Read before Send, so the measured time cannot come out shorter than the time the request
        // itself had.
        const auto start = std::chrono::steady_clock::now();
        request->Send();
        ASSERT_TRUE(StepUntil([&] { return request->isDone(); })) << c.what;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(request->isNetworkError()) << c.what;
        EXPECT_NE(request->error().find("longer than"), std::string::npos) << c.what << ": " << request->error();
        // The lower bound leaves 10 ms for differences between clocks. The upper one stays under
        // the 1.2 s of the late answer, so a request that merely waited for the server would fail
        // it.
        EXPECT_GE(seconds, 0.29) << c.what;
        EXPECT_LT(seconds, 1.1) << c.what;
        EXPECT_TRUE(request->data().empty()) << c.what;
    }
    server->ClearFaults();
    auto quick = HttpRequest::Get(Url("hello.txt"));
    // A limit that is not reached must leave the result alone.
    quick->SetTimeout(5);
    quick->Send();
    ASSERT_TRUE(StepUntil([&] { return quick->isDone(); }));
    EXPECT_EQ(quick->text(), "hello, robots") << quick->error();
}

// With frame starts waiting, a slow answer lands in the first frame after
// the send, for an http transfer and a file: read alike; a transfer slower
// than the budget stops holding frames back and ends later on its own; the
// setting is off in each new Application.
TEST_F(HttpRequestTest, FrameStartsWaitForTransfersInFlightUpToTheirBudget) {
    EXPECT_FALSE(HttpRequest::FrameStartWaits());
    HttpRequest::SetFrameStartWaits(true);
    server->SetFault("hello.txt", httppeer::Fault::Delay(300));
    auto slow = HttpRequest::Get(Url("hello.txt"))->Send();
    auto file = HttpRequest::Get(FileUrl("sub/big.bin"))->Send();
    // A single frame and no StepUntil: finding both requests done right after it shows that the
    // frame start itself waited out the 300 ms.
    engine::Application::StepFrame(1.0 / 60.0);
    ASSERT_TRUE(slow->isDone());
    EXPECT_FALSE(slow->isNetworkError()) << slow->error();
    EXPECT_EQ(slow->text(), "hello, robots");
    ASSERT_TRUE(file->isDone());
    EXPECT_EQ(file->data().size(), 200000u);

    // These 3.5 s have to stay above kFrameWaitBudget. With a larger budget the answer would
    // arrive within the frame, and the check that late is not done would fail.
    server->SetFault("hello.txt", httppeer::Fault::Delay(3500));
    auto late = HttpRequest::Get(Url("hello.txt"))->Send();
    const auto start = std::chrono::steady_clock::now();
    engine::Application::StepFrame(1.0 / 60.0);
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(late->isDone());
    EXPECT_GE(waited, HttpRequest::kFrameWaitBudget - 0.05);
    EXPECT_LT(waited, HttpRequest::kFrameWaitBudget + 1.0);
    const auto next = std::chrono::steady_clock::now();
    engine::Application::StepFrame(1.0 / 60.0);  // the budget is spent: no more waiting
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - next).count(), 0.5);
    EXPECT_TRUE(StepUntil([&] { return late->isDone(); }));
    EXPECT_EQ(late->text(), "hello, robots");
}

TEST(HttpRequestAcrossRuns, FrameStartsWaitOnlyInTheRunThatAskedForIt) {
    {
        engine::Application app;
        // The setter is static, but the setting belongs to the running Application: it must be
        // gone with app at the end of this block.
        HttpRequest::SetFrameStartWaits(true);
        EXPECT_TRUE(HttpRequest::FrameStartWaits());
    }
    engine::Application next;
    EXPECT_FALSE(HttpRequest::FrameStartWaits());
}

TEST(HttpRequestAcrossRuns, ARunningRequestEndsWithItsApplication) {
    const fs::path root = fs::temp_directory_path() / ("bd_http_runs_" + std::to_string(getpid()));
    fs::create_directories(root);
    std::ofstream(root / "slow.bin", std::ios::binary) << std::string(1000, 'x');
    // The server is made outside the Application's block and so outlives it. The request therefore
    // ends because its Application does, not because its peer went away.
    httppeer::DeliveryServer server(root);
    ASSERT_TRUE(server.Start());
    server.SetFault("slow.bin", httppeer::Fault::Delay(400));
    // Both pointers live outside the block, so the requests survive the Application, and it is not
    // the dropping of a pointer that ends them.
    std::shared_ptr<HttpRequest> kept;
    std::shared_ptr<HttpRequest> sentFromTheCompletion;
    std::string completedWith;
    {
        engine::Application app;
        kept = HttpRequest::Get(server.BaseUrl() + "slow.bin");
        // Runs while the Application is being torn down and sends another request from there. That
        // one must be finished with an error too, since no later frame will come to complete it.
        kept->SetCompletion([&](HttpRequest& r) {
            completedWith = r.error();
            sentFromTheCompletion = HttpRequest::Get(server.BaseUrl() + "slow.bin")->Send();
        });
        kept->Send();
        engine::Application::StepFrame(0.01);
        EXPECT_FALSE(kept->isDone());
    }
    EXPECT_TRUE(kept->isDone());
    EXPECT_EQ(kept->error(), "the application ended");
    EXPECT_EQ(completedWith, "the application ended") << "the completion runs when the Application ends";
    ASSERT_NE(sentFromTheCompletion, nullptr);
    EXPECT_TRUE(sentFromTheCompletion->isDone());
    EXPECT_TRUE(sentFromTheCompletion->isNetworkError());
    // With no Application left, both aborting a finished request and releasing it still have to
    // work.
    kept->Abort();
    kept.reset();
    server.Stop();
    fs::remove_all(root);
}

// The local server speaking https with a fresh self-signed certificate for
// 127.0.0.1 (or for another host, to see the host name checked).
class HttpsRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("bd_https_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
        std::ofstream(root / "hello.txt", std::ios::binary) << "hello over tls";
        identity = httppeer::MakeSelfSignedIdentity("127.0.0.1");
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(root);
    }
    // Started by each test and not in SetUp, because the tests differ in the certificate the
    // server shows.
    void Serve(const httppeer::TlsIdentity& with) {
        server = std::make_unique<httppeer::DeliveryServer>(root, with);
        ASSERT_TRUE(server->Start());
        ASSERT_EQ(server->BaseUrl().rfind("https://", 0), 0u);
    }
    // An empty text leaves the request's trust settings untouched, which is how a test asks for a
    // peer that nobody has vouched for.
    std::shared_ptr<HttpRequest> Fetch(const std::string& trusted) {
        auto request = HttpRequest::Get(server->BaseUrl() + "hello.txt");
        if (!trusted.empty()) request->SetTrustedCertificates(trusted);
        request->Send();
        EXPECT_TRUE(StepUntil([&] { return request->isDone(); }));
        return request;
    }

    engine::Application app;
    fs::path root;
    httppeer::TlsIdentity identity;
    std::unique_ptr<httppeer::DeliveryServer> server;
};

TEST_F(HttpsRequestTest, ADownloadFromATrustedPeerFinishesWithTheBody) {
    Serve(identity);
    // A self-signed certificate is its own root, so trusting the certificate itself is enough for
    // the peer to be accepted.
    auto request = Fetch(identity.certificatePem);
    EXPECT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "hello over tls");
}

TEST_F(HttpsRequestTest, ACertificateThatIsNotTrustedOrNamesAnotherHostIsRefused) {
    // Each identity breaks one thing only. otherHost is served and trusted, so just its name is
    // wrong; stranger carries the right name, so just the trust in it is misplaced.
    const httppeer::TlsIdentity otherHost = httppeer::MakeSelfSignedIdentity("cdn.example.org");
    const httppeer::TlsIdentity stranger = httppeer::MakeSelfSignedIdentity("127.0.0.1");
    struct Case {
        const char* what;
        const httppeer::TlsIdentity* served;
        std::string trusted;
        const char* errorMentions;
    };
    const Case cases[] = {
        {"a self-signed peer nobody trusts", &identity, "", "certificate"},
        {"a peer signed by another root than the trusted one", &identity, stranger.certificatePem, "certificate"},
        {"a trusted certificate for another host name", &otherHost, otherHost.certificatePem, "127.0.0.1"},
    };
    for (const Case& c : cases) {
        Serve(*c.served);
        auto request = Fetch(c.trusted);
        EXPECT_TRUE(request->isNetworkError()) << c.what;
        EXPECT_NE(request->error().find(c.errorMentions), std::string::npos) << c.what << ": " << request->error();
        EXPECT_TRUE(request->data().empty()) << c.what;
        EXPECT_EQ(server->CountOf("hello.txt"), 0u) << c.what << ": no request reaches a refused peer";
        // Stops this round's server before the next one is built. Serve constructs the new server
        // before its assignment releases the old, so without this the two would overlap.
        server.reset();
    }
}

// A listening socket whose accept queue is full and never drained: the
// kernel drops further connection attempts, so a connect hangs.
class UnansweredListener {
public:
    UnansweredListener() {
        m_Listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // The port stays 0 from the zeroed struct, so the kernel picks a free one, and getsockname
        // then reads back which it was.
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // On failure m_Port keeps its 0, which is how the test learns of it. The destructor still
        // closes the socket.
        if (::bind(m_Listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(m_Listener, 0) != 0 ||
            ::getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_Port = ntohs(address.sin_port);
        // Fill the queue (backlog 0 holds one) and then some.
        for (int i = 0; i < 3; ++i) {
            // Non-blocking, so connect returns at once even when the queue is already full. Its
            // result does not matter; the sockets are kept open so that the places they take stay
            // taken.
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
            m_Fillers.push_back(filler);
        }
        // The loopback connections are set up in the background; this gives them time to fill the
        // queue before the test connects.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~UnansweredListener() {
        for (int fd : m_Fillers) ::close(fd);
        if (m_Listener >= 0) ::close(m_Listener);
    }
    uint16_t port() const { return m_Port; }

private:
    int m_Listener = -1;
    std::vector<int> m_Fillers;
    uint16_t m_Port = 0;
};

TEST(HttpRequestConnect, AConnectThatIsNeverAnsweredTimesOutWithinTheSetTime) {
    engine::Application app;
    UnansweredListener listener;
    ASSERT_NE(listener.port(), 0);
    auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(listener.port()) + "/hello.txt");
    request->SetConnectTimeout(0.4);
    const auto start = std::chrono::steady_clock::now();
    request->Send();
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_NE(request->error().find("Timeout"), std::string::npos) << request->error();
    // The lower bound shows that the connect hung and was not refused at once. The upper one shows
    // that the 0.4 s that were set ended it and not some longer default.
    EXPECT_GE(seconds, 0.35) << request->error();
    EXPECT_LT(seconds, 2.0) << request->error();
    EXPECT_TRUE(request->data().empty());
}

TEST(HttpRequestWithoutApplication, IsDoneAtOnceWithAnError) {
    // No frame is stepped, as there is no Application to step: Send itself has to finish the
    // request, or a caller would wait for it forever.
    auto request = HttpRequest::Get("http://127.0.0.1:1/")->Send();
    EXPECT_TRUE(request->isDone());
    EXPECT_TRUE(request->isNetworkError());
}

}  // namespace
