/*
 * Steps NetRequestManager frame by frame to pin down its deadline, resends, popups, queue and
 * blocking layer. Faults set on the server decide how it answers, and single long frames stand in
 * for waiting, so a time-out of 20 seconds does not cost 20 real seconds. Foreground requests
 * share one queue, in which a request waiting at a popup holds back those behind it, while
 * background requests run outside it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/app/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/backend/arena/ArenaFixture.h"

namespace {

using arena_test::ArenaFault;
using arena_test::ArenaFixture;
using arena_test::State;

class NetRequestManagerTest : public ArenaFixture {
protected:
    // Holds the reply, steps `seconds` of real time in one frame, lets the
    // reply go and settles.
    void HoldFor(double seconds) {
        // Order matters here. The silence is set first so that no reply can slip through, then
        // frames run until the server has counted a new request, and only then comes the long
        // frame, which therefore falls on a request in flight.
        server->SetArenaFault("useKeycode", ArenaFault::Silence);
        ASSERT_TRUE(StepUntil([this] { return server->CountOf(arena_test::BackendServer::kArenaCommands) > m_Seen; }));
        // Remembering the count lets the next HoldFor wait for a further request, such as the
        // resend, and not stop at the one just held.
        m_Seen = server->CountOf(arena_test::BackendServer::kArenaCommands);
        engine::Application::StepFrame(seconds);
        server->ClearFaults();
    }
    size_t m_Seen = 0;  // arena requests the server had when the hold began
};

TEST_F(NetRequestManagerTest, AReplyWithinTwentySecondsIsTakenALateOneIsResentOnceThenThePopup) {
    Outcome outcome;
    Send(outcome);
    HoldFor(19.0);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(outcome.oks, 1) << "19 s is within the deadline";
    EXPECT_EQ(Commands().size(), 1u);

    Outcome late;
    Send(late);
    HoldFor(20.1);  // first time-out: resent at the next frame
    HoldFor(20.1);  // second: the popup
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(PopupText(), Popup(8));
    auto commands = Commands();
    // One command from the first part, then the late one and its automatic resend.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[2].query, commands[1].query) << "a resend repeats the URL";
    // OK resends; a further time-out shows the popup again (the count stays).
    server->SetArenaFault("useKeycode", ArenaFault::Silence);  // before the resend can be answered
    ASSERT_TRUE(Press(true));
    FramesUntilHidden(confirm);
    HoldFor(20.1);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PopupShown());
    ASSERT_FALSE(manager->requests().empty());
    // Two time-outs led to the first popup and the third came after OK. Since the count is not
    // reset, that third one goes to the popup without another automatic resend.
    EXPECT_EQ(manager->requests().front()->retryCount, 3) << "one count per time-out";
    // Cancel drops it: no handler, the title scene.
    ASSERT_TRUE(Press(false));
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(manager->requests().empty());
    EXPECT_EQ(late.oks, 0);
    EXPECT_TRUE(late.fails.empty());
    EXPECT_EQ(titleLoads, 1);
}

TEST_F(NetRequestManagerTest, BadRepliesRaiseTheNetworkPopupAtOnceGoodFormsPass) {
    struct Case {
        const char* what;
        ArenaFault fault;
        bool ok;
    } cases[] = {
        {"a wrong digest", ArenaFault::WrongDigest, false},
        {"markers | and ^", ArenaFault::BrokenMarker, false},
        {"not JSON", ArenaFault::BadJson, false},
        {"the front-end salt", ArenaFault::FrontEndSalt, true},
        {"the ^ form", ArenaFault::Base64, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server->ClearFaults();
        // The counts below are per row: one command at first, and two after a resend.
        server->ClearLog();
        server->SetArenaFault("useKeycode", c.fault);
        Outcome outcome;
        Send(outcome);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(outcome.oks, c.ok ? 1 : 0);
        EXPECT_EQ(PopupShown(), !c.ok);
        // A reply that arrives but is bad goes straight to the popup. The automatic resend is for
        // time-outs only.
        EXPECT_EQ(Commands().size(), 1u) << "no automatic resend";
        if (!c.ok) {
            EXPECT_EQ(PopupText(), Popup(8));
            // The fault has to go before OK is pressed, or the resend would meet the same bad
            // reply.
            server->ClearFaults();
            ASSERT_TRUE(Press(true));  // OK resends, now answered well
            FramesUntilHidden(confirm);
            ASSERT_TRUE(Settle());
            EXPECT_EQ(outcome.oks, 1);
            EXPECT_EQ(Commands().size(), 2u);
        }
    }
}

TEST_F(NetRequestManagerTest, ATransportErrorRaisesThePopup) {
    Zestrun::GameConfig::HttpServerUrl = "http://127.0.0.1:1/Zestrun-CentreServer/IOCentre.php?";  // nothing listens
    Outcome outcome;
    Send(outcome);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PopupShown());
    ASSERT_FALSE(manager->requests().empty());
    // The request stays at the head of the queue in this state until a button decides whether it
    // is resent or dropped.
    EXPECT_EQ(manager->requests().front()->resultCode, State::NET_WAIT_CALLBACK);
}

TEST_F(NetRequestManagerTest, TheQueueWaitsBehindAPopup) {
    server->SetArenaDocument("useKeycode", R"({"Status":"Fail","ErrorCode":"250"})");
    Outcome first, second;
    Send(first);
    Send(second);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PopupShown());
    // Thirty frames give the manager ample chance to send the second request, so a count of one
    // shows that it is really held back.
    for (int i = 0; i < 30; ++i) engine::Application::StepFrame(0.01);
    EXPECT_EQ(Commands().size(), 1u) << "the second request is not sent while the first waits";
    server->SetArenaDocument("useKeycode", "");
    // Cancel drops the first request without a resend, so the final count of two is one command
    // from each Send.
    ASSERT_TRUE(Press(false));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Commands().size(), 2u);
    EXPECT_EQ(second.oks, 1);
}

TEST_F(NetRequestManagerTest, TheBlockingLayerShowsOnlyAfterTwoSeconds) {
    engine::GameObject* layerObject = Rect("BlockingLayer");
    auto* layer = layerObject->AddComponent<engine::CanvasGroup>();
    // Starts fully visible, so a reading of 0 shows that the manager itself hid the layer.
    layer->SetAlpha(1);
    manager->m_BlockingLayer = engine::Ref<engine::CanvasGroup>(layer);
    Outcome quick;
    Send(quick);
    EXPECT_TRUE(layerObject->activeSelf()) << "input is blocked at once";
    float most = 0;
    ASSERT_TRUE(StepUntil([&] {
        // Keeps the highest value over all frames, because a brief flash would not show in the
        // last one.
        most = std::max(most, layer->alpha());
        return manager->requests().empty();
    }));
    EXPECT_EQ(most, 0.0f) << "a request under 2 s never shows the layer";
    EXPECT_FALSE(layerObject->activeSelf());

    Outcome slow;
    Send(slow);
    // Past the 2 s after which the layer shows, and well short of the 20 s time-out.
    HoldFor(2.5);
    engine::Application::StepFrame(0.01);
    EXPECT_EQ(layer->alpha(), 1.0f);
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(layerObject->activeSelf());
}

TEST_F(NetRequestManagerTest, ABackgroundRequestCallsBackAlsoOnATransportError) {
    // The three values start out opposite to what is expected, so a callback that does not run or
    // reports nothing cannot pass.
    int calls = 0;
    State state = State::NET_OK;
    bool hadReply = true;
    manager->SendNetworkRequest("http://127.0.0.1:1/x?c=A", false, true,
                                [&](const Zestrun::NetRequestManager::RequestPtr& r) {
                                    ++calls;
                                    state = r->resultCode;
                                    // There is no reply object after a transport error, so a
                                    // callback has to test for null before reading it.
                                    hadReply = r->resultObj != nullptr;
                                });
    EXPECT_TRUE(manager->requests().empty()) << "background requests bypass the queue";
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    EXPECT_EQ(state, State::NET_NETWORK_ERROR);
    EXPECT_FALSE(hadReply);
    EXPECT_FALSE(PopupShown());
}

// A command sent as a form: the server matches the signature only when
// each value arrives escaped once.
class PostedKeycode : public Zestrun::CmdUseKeycode {
public:
    bool IsPostRequest() const override { return true; }
};

TEST_F(NetRequestManagerTest, APostSendsEachValueEscapedOnce) {
    Outcome outcome;
    auto command = std::make_shared<PostedKeycode>();
    // Contains a space, "&", "=" and "%". Escaped twice, "&" would reach the server as "%26" after
    // its one decoding, and the digest over "d" would no longer match.
    command->Data()->Keycode = "a b&c=d%";
    Zestrun::HttpCommandExecuter::ExcuteCmd(command, [&] { ++outcome.oks; }, [&](int c) { outcome.fails.push_back(c); });
    ASSERT_TRUE(Settle());
    // Success is the proof of the escaping, since the server answers a signature mismatch with an
    // error.
    EXPECT_EQ(outcome.oks, 1);
    const auto commands = Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(ValueOf(commands[0], "c"), "Keycode");
    EXPECT_EQ(ValueOf(commands[0], "m"), "useKeycode");
}

// A send routine that fails unexpectedly used to leave its request in
// NET_REQUESTING and the queue blocked for the run.
TEST_F(NetRequestManagerTest, ASendRoutineThatFailsOffersTheNetworkPopup) {
    int attempts = 0;
    // Throws on the first attempt only. On the second the hook returns normally and the request is
    // sent as usual, which is how OK can still lead to success.
    Zestrun::NetRequestManager::SetSendHook([&](Zestrun::NetRequestManager::NetRequest&) {
        if (++attempts == 1) throw std::runtime_error("out of sockets");
    });
    engine::LogCapture capture;
    Outcome outcome;
    Send(outcome);
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(capture.Count(engine::LogLevel::Error, "out of sockets"), 1);
    // OK runs the send routine again for the same request, so the queue is not left blocked by the
    // exception.
    ASSERT_TRUE(Press(true));
    FramesUntilHidden(confirm);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(outcome.oks, 1);
}

TEST_F(NetRequestManagerTest, TheManagerIsOnePerRunUntilDestroyInstance) {
    EXPECT_EQ(Zestrun::NetRequestManager::I(), manager);
    EXPECT_EQ(manager->gameObject()->GetName(), "Zestrun::NetRequestManager");
    engine::GameObject::Create("Second")->AddComponent<Zestrun::NetRequestManager>();
    // The extra component is gone only after a frame, so the frame has to run before the instance
    // is compared.
    engine::Application::StepFrame(0.01);
    EXPECT_EQ(Zestrun::NetRequestManager::I(), manager) << "a second copy destroys itself";
    // Destroying the object by hand does not make I() build a new one: it returns null until
    // DestoryInstance is called, and callers have to expect that.
    engine::Object::Destroy(manager->gameObject());
    engine::Application::StepFrame(0.01);
    EXPECT_EQ(Zestrun::NetRequestManager::I(), nullptr) << "gone for the run once destroyed by hand";
    Zestrun::NetRequestManager::DestoryInstance();
    EXPECT_NE(Zestrun::NetRequestManager::I(), nullptr);
}

}  // namespace
