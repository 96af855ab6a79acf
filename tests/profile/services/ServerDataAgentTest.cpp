/*
 * Feeds server replies to an agent through file URLs, a one-shot loopback HTTP server or ReadReply
 * directly, and checks the callback value and the date kept. A good reply is a bar, the lower-case
 * MD5 hex of the document plus a salt, another bar and the JSON document. Signed builds that
 * envelope, so a signed case that is refused must fail on its content. A refused reply leaves
 * ServerDate at MinValue. The last tests check how long a running routine and its agent live.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/core/app/Log.h"
#include "engine/core/time/DateTime.h"
#include "foundation/crypto/Hash.h"
#include "foundation/util/Util.h"
#include "profile/services/agents/ServerDataAgent.h"
#include "tests/profile/services/AgentFixture.h"

namespace {

using agents_test::AgentFixture;

// Answers one HTTP request on 127.0.0.1 (a port the OS picks) with a fixed
// status line and body, then closes; gives up after five seconds.
class OneAnswer {
public:
    // Binding and listening finish before the thread starts, so Url() is usable on return and a
    // client that connects early waits in the backlog. If any socket call fails, no thread is
    // started and the port stays 0.
    OneAnswer(const std::string& statusLine, const std::string& body) {
        m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the OS picks one; getsockname writes the picked port back
        // into this same struct.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_Socket < 0 || ::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_Socket, 1) != 0 || ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_Port = ntohs(address.sin_port);
        const std::string answer = statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
                                   "\r\nConnection: close\r\n\r\n" + body;
        // The answer is captured by value because the constructor's locals are gone while the
        // thread runs; the object itself is captured by pointer and must outlive the thread, which
        // the destructor's join ensures.
        m_Thread = std::thread([this, answer] {
            pollfd waiting{m_Socket, POLLIN, 0};
            // Without this limit, a test whose client never connects would block in accept, and
            // the destructor's join would hang with it.
            if (::poll(&waiting, 1, 5000) != 1) return;
            const int client = ::accept(m_Socket, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[1024];
            pollfd reading{client, POLLIN, 0};
            // A request may arrive in pieces, so reading goes on to the blank line that ends its
            // headers. Closing with unread input can reset the connection and lose the answer. The
            // five seconds apply to each wait, not to the whole request.
            while (request.find("\r\n\r\n") == std::string::npos && ::poll(&reading, 1, 5000) == 1) {
                const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
                if (got <= 0) break;
                request.append(buffer, static_cast<size_t>(got));
            }
            (void)!::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            ::close(client);
        });
    }
    ~OneAnswer() {
        // Joined before the socket is closed, since the thread still polls and accepts on it.
        if (m_Thread.joinable()) m_Thread.join();
        if (m_Socket >= 0) ::close(m_Socket);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_Port) + "/loadserverdata.php"; }

private:
    int m_Socket = -1;
    int m_Port = 0;
    std::thread m_Thread;
};

class ServerDataAgentTest : public AgentFixture {
protected:
    // Runs a fresh agent on a file: URL holding the reply bytes.
    std::shared_ptr<ServerDataAgent> RunOn(const std::string& reply, std::optional<bool>& result) {
        auto agent = std::make_shared<ServerDataAgent>();
        // The counter gives each run in a test its own file, reply0.txt, then reply1.txt.
        result = Run(agent, FileUrl("reply" + std::to_string(m_Files++) + ".txt", reply));
        return agent;
    }
    int m_Files = 0;
};

TEST_F(ServerDataAgentTest, AGoodReplyGivesTheServersLocalDate) {
    const double seconds = 1700000000.75;
    // The expected date goes through the same local-time conversion, so the test holds in any time
    // zone; Date() then drops the time of day, including the .75 s.
    const engine::DateTime expected = Util::UnixTimeStampToDateTime(seconds).Date();
    // The time is accepted both as JSON text and as a bare number.
    for (const std::string& time : {std::string("\"1700000000.75\""), std::string("1700000000.75")}) {
        SCOPED_TRACE(time);
        std::optional<bool> result;
        auto agent = RunOn(Signed(R"({"status":"ok","time":)" + time + R"(,"news":{"status":"ok"}})"), result);
        ASSERT_EQ(result, std::optional<bool>(true));
        EXPECT_EQ(agent->ServerDate, expected);
        EXPECT_EQ(agent->ServerDate.TimeOfDay().Ticks(), 0);
        ASSERT_NE(agent->JsonObject, nullptr);  // kept for the dispatch
        EXPECT_TRUE(agent->JsonObject->HasField("news"));
    }
}

TEST_F(ServerDataAgentTest, EveryRefusedReplyCallsBackFalseAndKeepsNoDate) {
    const std::string good = R"({"status":"ok","time":"1700000000"})";
    struct Case {
        const char* what;
        std::string reply;
    } cases[] = {
        {"not signed", good},
        {"signed in upper case", "|" + [&] {
             // The digest is the right one with only its letter case changed, so the comparison
             // must be case-sensitive.
             std::string d = Hash::md5(good + Salt());
             for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             return d;
         }() + "|" + good},
        {"one bar", "|" + Hash::md5(good + Salt()) + good},
        {"empty", ""},
        {"not JSON", Signed(R"({"status" "ok"})")},
        {"an empty document", Signed("")},
        {"an array", Signed(R"([["status","ok"]])")},
        {"no status", Signed(R"({"time":"1700000000"})")},
        {"status in capitals", Signed(R"({"status":"OK","time":"1700000000"})")},
        {"status with a blank", Signed(R"({"status":"ok ","time":"1700000000"})")},
        {"status not a text", Signed(R"({"status":["ok"],"time":"1700000000"})")},
        {"no time", Signed(R"({"status":"ok"})")},
        {"time not a number", Signed(R"({"status":"ok","time":"soon"})")},
        {"time empty", Signed(R"({"status":"ok","time":""})")},
        {"time not finite", Signed(R"({"status":"ok","time":"Infinity"})")},
        {"time not a number value", Signed(R"({"status":"ok","time":"NaN"})")},
        {"time past the calendar", Signed(R"({"status":"ok","time":"1e300"})")},
        {"time before the calendar", Signed(R"({"status":"ok","time":-1e12})")},
        {"time an object", Signed(R"({"status":"ok","time":{}})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<bool> result;
        auto agent = RunOn(c.reply, result);
        // An empty optional would not equal false, so a missing result fails here too.
        EXPECT_EQ(result, std::optional<bool>(false));
        EXPECT_EQ(agent->ServerDate, engine::DateTime::MinValue());
    }
}

TEST_F(ServerDataAgentTest, TransportErrorsAndBadParamsCallBackFalse) {
    engine::LogCapture log;
    // Three ways to fail before any reply is read: a file that does not exist, a port where no
    // listener is expected, and an int where the URL text belongs.
    auto missing = std::make_shared<ServerDataAgent>();
    EXPECT_EQ(Run(missing, "file://" + (m_Dir / "nothing.txt").string()), std::optional<bool>(false));
    auto refused = std::make_shared<ServerDataAgent>();
    EXPECT_EQ(Run(refused, std::string("http://127.0.0.1:1/loadserverdata.php")), std::optional<bool>(false));
    auto notAUrl = std::make_shared<ServerDataAgent>();
    EXPECT_EQ(Run(notAUrl, 42), std::optional<bool>(false));
    // These failures are reported through the callback alone, without an error in the log.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// An error status is a failed transfer even when its page reads as a reply.
TEST_F(ServerDataAgentTest, AnErrorStatusIsNoReply) {
    const std::string reply = Signed(R"({"status":"ok","time":"1700000000"})");
    for (const char* status : {"HTTP/1.1 200 OK", "HTTP/1.1 500 Internal Server Error", "HTTP/1.1 404 Not Found"}) {
        SCOPED_TRACE(status);
        // One server per status, because each answers a single request; the body stays the same,
        // so only the status line can change the result.
        OneAnswer server(status, reply);
        auto agent = std::make_shared<ServerDataAgent>();
        EXPECT_EQ(Run(agent, server.Url()), std::optional<bool>(std::string(status).find(" 200 ") != std::string::npos));
    }
}

// Replies are outside input: bytes of any kind give false and leave the
// agent without a date, never a crash.
TEST_F(ServerDataAgentTest, OutsideBytesAreRefusedWhole) {
    // 5000 nested arrays: a parser that recursed without a depth limit could exhaust the stack.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // The NUL is added as a char because a string built from a literal would stop at it; it lands
    // between the two fields.
    const std::string withNul = std::string(R"({"status":"ok")") + '\0' + R"(,"time":"1"})";
    const std::string cases[] = {
        Signed(deep),
        Signed(R"({"status":"ok","time":")" + std::string(100000, '9') + R"("})"),
        Signed("{\"status\":\"o\xFFk\",\"time\":\"1\"}"),
        Signed(R"({"status":"ok","time":"1","status":"ok")"),  // cut before its end
        "|" + std::string(32, '\0') + "|{}",
        Signed(withNul),
        std::string("\xEF\xBB\xBF") + Signed(R"({"status":"ok","time":"1"})"),
    };
    for (const std::string& reply : cases) {
        SCOPED_TRACE(reply.substr(0, 60));
        ServerDataAgent agent;
        EXPECT_FALSE(agent.ReadReply(reply));
        EXPECT_EQ(agent.ServerDate, engine::DateTime::MinValue());
    }
}

// A routine whose owner goes first stops without calling back.
TEST_F(ServerDataAgentTest, AnAgentWhoseOwnerIsDestroyedNeverCallsBack) {
    auto agent = std::make_shared<ServerDataAgent>();
    int calls = 0;
    // The reply is a good one, so a routine left running would call back and raise the count.
    m_Host->StartRoutine(agent->DoWork(FileUrl("reply.txt", Signed(R"({"status":"ok","time":"0"})")),
                                       [&](bool) { ++calls; }));
    engine::Object::Destroy(m_Owner.Get());
    for (int i = 0; i < 50; ++i) engine::Application::StepFrame(0.002);
    EXPECT_EQ(calls, 0);
}

// The base routine only waits a frame; an agent made by make_shared outlives
// its caller's last reference while it runs.
TEST_F(ServerDataAgentTest, TheBaseRoutineEndsWithoutCallingBack) {
    int calls = 0;
    std::weak_ptr<DownloadDataAgentBase> watch;
    {
        auto agent = std::make_shared<DownloadDataAgentBase>();
        watch = agent;
        m_Host->StartRoutine(agent->DoWork(std::any(), [&](bool) { ++calls; }));
    }
    // The test's own reference is gone, so only the running routine can be keeping the agent
    // alive; it must let go when it ends.
    EXPECT_FALSE(watch.expired());
    for (int i = 0; i < 3; ++i) engine::Application::StepFrame(0.002);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(calls, 0);
    DownloadDataAgentBase sync;
    sync.DoWorkSync(std::any(), [&](bool) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
