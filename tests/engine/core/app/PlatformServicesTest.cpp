/*
 * Tests the static Application calls for network reachability and for opening URLs. Both keep
 * their state in the current Application: a new one starts with the local network and an empty URL
 * list, and once it has ended the calls fall back to fixed answers. Accepted URLs are listed in
 * the order they were opened, refused ones only leave a warning. Debug builds also check that a
 * call from another thread stops the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/object/Component.h"
#include "engine/core/object/GameObject.h"

namespace {

using engine::Application;
using engine::NetworkReachability;

// Changes both pieces of state in a first Application, then expects a second one to show neither.
TEST(PlatformServices, ReachabilityDefaultsToTheLocalNetworkAndIsFreshWithEachApplication) {
    {
        Application app;
        EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
        Application::SetInternetReachability(NetworkReachability::NotReachable);
        EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
        Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
        EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
        EXPECT_TRUE(Application::OpenURL("https://example.invalid/a"));
    }
    Application next;
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Application::openedURLs().empty()) << "addresses of the last run do not carry over";
}

TEST(PlatformServices, OpenURLRecordsAcceptedAddressesInOrderAndRefusesUnsafeOnes) {
    Application app;
    engine::LogCapture log;
    struct Case {
        std::string url;
        bool accepted;
    };
    // The accepted \xC3\xA9 and the refused \xC2\x85 are both two-byte UTF-8 characters, so the
    // check has to judge characters, not bytes above 127. The NUL case gives its length, 9 visible
    // characters plus the NUL, because a plain literal would end there.
    const Case cases[] = {
        {"tel://555-0100", true},
        {"https://example.invalid/page?q=1", true},
        {"https://example.invalid/caf\xC3\xA9", true},  // é: a non-control character above 127
        {"", false},
        {"tel://555\n0100", false},
        {std::string("tel://555\0", 10) + "0100", false},
        {"https://example.invalid/\x7F", false},
        {"https://example.invalid/\xC2\x85", false},  // U+0085, a C1 control
        {"\t", false},
    };
    std::vector<std::string> expected;
    int refused = 0;
    for (const Case& c : cases) {
        // Some of these addresses hold control characters, so the trace shows them escaped.
        SCOPED_TRACE(engine::Log::EscapeForLine(c.url));
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted);
        if (c.accepted) expected.push_back(c.url);
        else ++refused;
    }
    EXPECT_EQ(Application::openedURLs(), expected);
    // One warning for each of the 6 refused cases, the empty address included.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "OpenURL refused"), refused);
}

// A component that opens addresses from its callbacks and reads the list
// while adding to it.
class Opener : public engine::Component {
public:
    void OnEnabled() override { Application::OpenURL("tel://enabled"); }
    // OpenURL adds to the list while this loop walks it. The added address differs from the one
    // compared with, so it cannot set off another add.
    void OnFrame() override {
        for (const std::string& url : Application::openedURLs())
            if (url == "tel://enabled") Application::OpenURL("tel://frame");
    }
    void OnDestroyed() override { Application::OpenURL("tel://destroyed"); }
};

TEST(PlatformServices, CallbacksMayOpenAddressesAndWhatFollowsTheApplicationIsRefused) {
    engine::LogCapture log;
    {
        Application app;
        engine::GameObject::Create("Opener")->AddComponent<Opener>();
        Application::StepFrame(0.02);
        EXPECT_EQ(Application::openedURLs(), (std::vector<std::string>{"tel://enabled", "tel://frame"}));
    }  // OnDestroyed runs while the Application ends: still recorded, nothing breaks
    // Not the local-network default of a live Application: with none there, the answer is "not
    // reachable".
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Application::OpenURL("tel://after"));
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Application::openedURLs().empty());
    // The four uses after the Application's end leave two warnings between them.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "without an Application"), 2);
}

#ifndef NDEBUG
TEST(PlatformServicesDeathTest, UsingThemOffTheMainThreadStopsTheProgram) {
    // This style runs the test binary anew for the dying child instead of only forking, which
    // suits a statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        // The lambdas capture nothing and so convert to plain function pointers.
        void (*call)();
    };
    const Case cases[] = {
        {"Application::internetReachability", [] { (void)Application::internetReachability(); }},
        {"Application::SetInternetReachability",
         [] { Application::SetInternetReachability(NetworkReachability::NotReachable); }},
        {"Application::OpenURL", [] { (void)Application::OpenURL("tel://1"); }},
        {"Application::openedURLs", [] { (void)Application::openedURLs(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Application is made inside the statement, so it exists only in the child process,
        // and the worker thread is not the one that made it.
        EXPECT_DEATH(
            {
                Application app;
                std::thread worker(c.call);
                worker.join();
            },
            std::string(c.what) + " called off the main thread");
    }
}
#endif

}  // namespace
