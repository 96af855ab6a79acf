/*
 * Hands NetHelper::HandleResult command results as they arrive over the realtime connection and
 * checks which handler runs and with what. The text inside the message has the same signed form as
 * an HTTP reply. A message that cannot be unpacked, verified or parsed fails with -1, while a
 * verified reply whose status is not Ok passes on its own error code.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "backend/arena/NetHelper.h"
#include "backend/arena/SignedCommandReply.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "foundation/config/GameConfig.h"
#include "foundation/config/ZestrunGameConfig.h"
#include "realtime/pb.pb.h"

namespace {

using Zestrun::KeycodeResultData;

// A realtime message carrying a command result text.
Pb::RetInfo Message(const std::string& resultText) {
    // The text is wrapped twice: it becomes the result field of a JsonDataResult, whose serialized
    // bytes become the data of the RetInfo.
    Pb::JsonDataResult result;
    result.set_result(resultText);
    Pb::RetInfo info;
    info.set_data(result.SerializeAsString());
    return info;
}

TEST(NetHelperTest, RealtimeResultsAreCheckedThenReadOrFailed) {
    engine::Application app;
    GameConfig::Load(BD_CONTENT_DIR "/config/build.json");
    const std::string salt = Zestrun::GameConfig::MD5_SALT;
    const std::string ok = R"({"Status":"Ok","useKeycode":{"Resources":[["ResourceType","ResourceId"],["Char",10006]]}})";
    struct Case {
        const char* what;
        Pb::RetInfo info;
        // A reply with neither status nor code fails with 0, which keeps it apart from the -1 of a
        // failed check.
        std::optional<int> fail;  // the code the fail handler gets; none: the ok handler runs
    } cases[] = {
        {"a good result", Message(Zestrun::SignedCommandReply::Make(ok, salt, true)), std::nullopt},
        {"a wrong digest", Message(Zestrun::SignedCommandReply::Make(ok, "another-salt!", false)), -1},
        {"mismatched markers", Message("|" + std::string(32, 'a') + "^" + ok), -1},
        {"data that is no JsonDataResult", [] {
             Pb::RetInfo info;
             // Every byte has its continuation bit set and the data ends there, so protobuf cannot
             // read even the first field tag.
             info.set_data("\xff\xff\xff");
             return info;
         }(), -1},
        {"a signed text that is not JSON", Message(Zestrun::SignedCommandReply::Make("{\"Status\" 1", salt, false)), -1},
        {"status not Ok", Message(Zestrun::SignedCommandReply::Make(R"({"Status":"Fail","ErrorCode":"509"})", salt, false)), 509},
        {"no status and no code", Message(Zestrun::SignedCommandReply::Make(R"({"x":1})", salt, false)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture capture;
        std::shared_ptr<KeycodeResultData> read;
        std::optional<int> failed;
        Zestrun::NetHelper::HandleResult<KeycodeResultData>(
            c.info, "useKeycode", [&](std::shared_ptr<KeycodeResultData> data) { read = std::move(data); },
            [&](int code) { failed = code; });
        // Compares the optionals whole: a good result must leave the fail handler uncalled, and a
        // failed one must deliver exactly its code.
        EXPECT_EQ(failed, c.fail);
        EXPECT_EQ(read != nullptr, !c.fail.has_value());
        if (read) {
            ASSERT_EQ(read->Resources.size(), 1u);
            EXPECT_EQ(read->Resources[0].ResourceId, 10006);
        }
        // Only the -1 rows promise this log line. Codes 509 and 0 come from replies that passed
        // the check.
        if (c.fail == -1) EXPECT_EQ(capture.Count(engine::LogLevel::Error, "failed its check"), 1);
        // The method name must stay out of the log on success and on failure alike.
        for (const auto& entry : capture.Entries()) EXPECT_EQ(entry.text.find("useKeycode"), std::string::npos);
    }
    // Without handlers nothing is called and nothing breaks.
    Zestrun::NetHelper::HandleResult<KeycodeResultData>(cases[1].info, "useKeycode", {}, {});
}

}  // namespace
