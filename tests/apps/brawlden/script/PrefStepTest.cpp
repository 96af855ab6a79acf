// The walk's pref step: it reads one preference of one kind, refuses other
// shapes naming the value at fault, and stores the preference when it runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "apps/brawlden/script/ScriptStep.h"
#include "apps/brawlden/script/UIScript.h"
#include "engine/core/app/Application.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"

namespace {

TEST(PrefStepTest, ReadsOneKindAndRefusesOtherShapes) {
    // The cases cover a value that is no object, a missing key or kind, an empty key, values of
    // the wrong type and unknown keys inside and beside the step. 4294967296 is 2 to the power of
    // 32, one more than even an unsigned 32-bit number holds.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"steps": [{"pref": "GoldCoin"}]})", "/steps/0/pref: an object"},
        {R"({"steps": [{"pref": {"key": "GoldCoin"}}]})", "/steps/0/pref: an object"},
        {R"({"steps": [{"pref": {"int": 1, "float": 2}}]})", "/steps/0/pref: an object"},
        {R"({"steps": [{"pref": {"key": "", "int": 1}}]})", "/steps/0/pref/key: a preference key"},
        {R"({"steps": [{"pref": {"key": "K", "int": 1.5}}]})", "/steps/0/pref/int: a 32-bit whole number"},
        {R"({"steps": [{"pref": {"key": "K", "int": 4294967296}}]})", "/steps/0/pref/int: a 32-bit whole number"},
        {R"({"steps": [{"pref": {"key": "K", "float": "x"}}]})", "/steps/0/pref/float: a finite number"},
        {R"({"steps": [{"pref": {"key": "K", "string": 3}}]})", "/steps/0/pref/string: a string"},
        {R"({"steps": [{"pref": {"key": "K", "bool": true}}]})", "/steps/0/pref/bool: unknown key"},
        {R"({"steps": [{"pref": {"key": "K", "int": 1}, "timeout": 2}]})", "/steps/0/timeout: unknown key"},
    };
    for (const auto& [json, error] : refused) {
        const ScriptParse r = ParseScript(json);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the error may continue after it.
        EXPECT_EQ(r.error.rfind(error, 0), 0u) << json << " -> " << r.error;
    }
}

TEST(PrefStepTest, StoresEachKindWhenItRuns) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const auto data = std::filesystem::temp_directory_path() / ("bd_pref_step_" + std::to_string(::getpid()));
    engine::Folders::SetPersistentDataPath(data);
    // A destructor does the cleanup so that it also happens when an ASSERT returns early. As the
    // object is declared before the application, it is destroyed after it, and the folder goes
    // once the application is gone.
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() {
            engine::Folders::Reset();
            std::filesystem::remove_all(path);
        }
    } cleanup{data};
    engine::Application app;
    const ScriptParse p = ParseScript(R"({"steps": [{"pref": {"key": "GoldCoin", "int": -7}},
        {"pref": {"key": "BGM_LEVEL", "float": 0.25}}, {"pref": {"key": "NickName", "string": "Rin \u2605"}}]})");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.steps.size(), 3u);
    EXPECT_EQ(p.steps[0].action, ScriptAction::Pref);
    std::vector<std::string> lines;
    UIScript::StartWalk(p.steps, [&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 5; ++i) engine::Application::StepFrame(1.0 / 60.0);
    EXPECT_EQ(engine::Preferences::GetInt("GoldCoin", 0), -7);
    EXPECT_FLOAT_EQ(engine::Preferences::GetFloat("BGM_LEVEL", 0), 0.25f);
    EXPECT_EQ(engine::Preferences::GetString("NickName"), "Rin \xE2\x98\x85");
    // Reading the key as another kind gives the default passed in, 99, and not -7 converted to a
    // float.
    EXPECT_EQ(engine::Preferences::GetFloat("GoldCoin", 99.0f), 99.0f) << "stored as an int, not a float";
}

}  // namespace
