// The walk's lobby step: it encodes its payload as the named schema message
// and raises it in a Pb::RetInfo on the arena event hub under its code, as
// a lobby channel would; what it cannot encode is refused when read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "engine/core/app/Application.h"
#include "foundation/events/EventManager.h"
#include "realtime/messages/PbMessages.h"
#include "realtime/pb.pb.h"

namespace {

// Runs each JSON through the parser alone, with no application or walk. An accepted text has to
// give one Lobby step, a refused one an error and no steps at all.
TEST(LobbyStepTest, ReadsTheCodeAndEncodesThePayloadOrRefusesItWithItsPointer) {
    struct Case {
        const char* json;
        std::string error;  // "" when read
    };
    // A code alone is enough; type and payload are optional but come as a pair, and the code
    // itself is required and not negative. The pointer goes as deep as the fault: a bad code names
    // /code, a missing one the whole lobby object.
    const Case cases[] = {
        {R"({"steps":[{"lobby":{"code":15}}]})", ""},
        {R"({"steps":[{"lobby":{"code":10,"type":"JoinWaitingRoom","payload":{"WaitingRoomId":56,"Others":[{"Id":9002}]}}}]})", ""},
        {R"({"steps":[{"lobby":{"code":-1}}]})", "/steps/0/lobby/code: a result code (a whole number >= 0)"},
        {R"({"steps":[{"lobby":{"type":"OfflineInfo","payload":{}}}]})", "/steps/0/lobby: an object"},
        {R"({"steps":[{"lobby":{"code":7,"type":"OfflineInfo"}}]})", "/steps/0/lobby: \"type\" and \"payload\" go together"},
        {R"({"steps":[{"lobby":{"code":7,"type":"NoSuchMessage","payload":{}}}]})", "/steps/0/lobby/type: a message name of the arena schema"},
        {R"({"steps":[{"lobby":{"code":7,"type":"OfflineInfo","payload":{"Nickname":"x"}}}]})", "/steps/0/lobby/payload: not a OfflineInfo"},
        {R"({"steps":[{"lobby":{"code":7,"extra":1}}]})", "/steps/0/lobby/extra: unknown key for a lobby result"},
    };
    for (const Case& c : cases) {
        const ScriptParse p = ParseScript(c.json);
        if (c.error.empty()) {
            EXPECT_EQ(p.error, "") << c.json;
            // Fatal, because the next line indexes the first step.
            ASSERT_EQ(p.steps.size(), 1u);
            EXPECT_EQ(p.steps[0].action, ScriptAction::Lobby);
        } else {
            // Only the start of the error is compared, so the parser may go on with detail after
            // the expected text.
            EXPECT_EQ(p.error.compare(0, c.error.size(), c.error), 0) << p.error;
            EXPECT_TRUE(p.steps.empty());
        }
    }
}

// Keeps a copy of each result, since On gets only a reference. The hub is given this object's
// address, so it has to live as long as the handler may be called.
struct Received {
    std::vector<pb::RetInfo> results;
    void On(const pb::RetInfo& info) { results.push_back(info); }
};

TEST(LobbyStepTest, TheResultReachesTheHandlersOfItsCodeEncodedAsItsMessage) {
    engine::Application app;
    Received seen;
    // Registered before the walk starts, or the first result could pass unheard. The constant
    // stands for code 10, as the retcode check below shows.
    Zestrun::EventManager::I()->AddHandler(Zestrun::RetCode::JOIN_WAITING_ROOM_ACK,
                                           Zestrun::EventManager::RetInfoCallback(&seen, &Received::On));
    // The second step raises code 8, for which nothing is registered here; a single gathered
    // result therefore shows that handlers are picked by code.
    const ScriptParse p = ParseScript(
        R"({"steps":[{"lobby":{"code":10,"type":"JoinWaitingRoom","payload":{"WaitingRoomId":56,"Others":[{"Id":9002,"Nickname":"Bo"}]}}},)"
        R"({"lobby":{"code":8}}]})");
    ASSERT_EQ(p.error, "");
    std::vector<std::string> lines;
    UIScript* walk = UIScript::StartWalk(p.steps, [&](const std::string& line) { lines.push_back(line); });
    // Ten frames at most, so a walk that never ends fails the check below and does not hang the
    // test.
    for (int i = 0; i < 10 && !walk->WalkEnded(); ++i) engine::Application::StepFrame(1.0 / 60.0);
    ASSERT_EQ(walk->WalkCode(), 0);
    ASSERT_EQ(seen.results.size(), 1u) << "only the handler of its code";
    EXPECT_EQ(seen.results[0].retcode(), 10u);
    pb::JoinWaitingRoom join;
    // The data field holds the encoded message, so it is copied into a byte vector and decoded to
    // compare the fields.
    ASSERT_TRUE(Zestrun::PbMessages::Decode(std::vector<uint8_t>(seen.results[0].data().begin(), seen.results[0].data().end()), join));
    EXPECT_EQ(join.waitingroomid(), 56u);
    ASSERT_EQ(join.others_size(), 1);
    EXPECT_EQ(join.others(0).id(), 9002u);
    EXPECT_EQ(join.others(0).nickname(), "Bo");
}

}  // namespace
