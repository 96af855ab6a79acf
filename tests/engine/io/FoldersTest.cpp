/*
 * Checks how Folders works out the content, streaming and persistent-data folders from its
 * defaults, its setters, the environment and the command line. Folders keeps its settings in state
 * shared by the whole process, so the fixture resets it around each test and the table tests reset
 * it again for each row. ScopedEnv does the same job for environment variables, which the process
 * also shares.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Folders.h"

namespace {

namespace fs = std::filesystem;
using engine::Folders;

// Sets an environment variable for the test and puts the old value back.
class ScopedEnv {
public:
    // A null value removes the variable, so a table row can say "not set". The name is kept as a
    // pointer and has to outlive the object; the callers here pass literals. The old value is
    // copied before setenv, which may overwrite the text that getenv returned.
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        if (const char* old = std::getenv(name)) m_Old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was set but empty is put back as set; it is removed only if it did not
        // exist before.
        if (m_Old) ::setenv(m_Name, m_Old->c_str(), 1);
        else ::unsetenv(m_Name);
    }

private:
    const char* m_Name;               // the variable
    std::optional<std::string> m_Old;  // its value before, if it had one
};

class FoldersTest : public ::testing::Test {
protected:
    void SetUp() override { Folders::Reset(); }
    void TearDown() override { Folders::Reset(); }
};

TEST_F(FoldersTest, ContentFoldersHangOffTheContentRoot) {
    EXPECT_EQ(Folders::ContentRoot(), fs::path("content"));
    EXPECT_EQ(Folders::ResourcesPath(), fs::path("content/resources"));
    EXPECT_EQ(Folders::StreamingAssetsPath(), fs::path("content/streaming"));
    // Only the root is changed, and both folders below must move with it.
    Folders::SetContentRoot("/opt/pack");
    EXPECT_EQ(Folders::ResourcesPath(), fs::path("/opt/pack/resources"));
    EXPECT_EQ(Folders::StreamingAssetsPath(), fs::path("/opt/pack/streaming"));
}

TEST_F(FoldersTest, PersistentDataFollowsOverrideThenXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* overridePath;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"/xdg", "/home/u", nullptr, "/xdg/brawlden"},
        {nullptr, "/home/u", nullptr, "/home/u/.local/share/brawlden"},
        {"relative/xdg", "/home/u", nullptr, "/home/u/.local/share/brawlden"},  // a relative XDG path is ignored
        {"", "/home/u", nullptr, "/home/u/.local/share/brawlden"},
        {"/xdg", "/home/u", "/tmp/data", "/tmp/data"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so one row's values are undone before the next row sets its
        // own.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        Folders::Reset();
        if (c.overridePath) Folders::SetPersistentDataPath(c.overridePath);
        EXPECT_EQ(Folders::PersistentDataPath(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(no XDG)");
    }
    ScopedEnv home("HOME", "/home/u");
    Folders::SetPersistentDataPath("/tmp/data");
    Folders::SetPersistentDataPath("");
    EXPECT_EQ(Folders::PersistentDataPath(), fs::path("/home/u/.local/share/brawlden"));
}

TEST_F(FoldersTest, CommandLineSetsTheFolders) {
    struct Case {
        std::vector<std::string> arguments;
        bool ok;
        const char* data;     // expected persistent-data folder when ok
        const char* content;  // expected content root when ok
    };
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
    // An option comes as two arguments or joined by '=', and arguments meant for others are passed
    // over. --data-directory begins with --data-dir and still must not match it.
    const std::vector<Case> cases = {
        {{"--scene", "Main", "--data-dir", "/d1"}, true, "/d1", "content"},
        {{"--data-dir=/d2", "--content-root=/c2"}, true, "/d2", "/c2"},
        {{"--content-root", "/c3", "--frames", "10"}, true, "/xdg/brawlden", "/c3"},
        {{"--data-directory", "/x"}, true, "/xdg/brawlden", "content"},  // not our option
        {{"--data-dir"}, false, nullptr, nullptr},
        {{"--data-dir="}, false, nullptr, nullptr},
        {{"--content-root", ""}, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        Folders::Reset();
        std::string error;
        // The first argument labels a failure, so no row may have an empty argument list.
        EXPECT_EQ(Folders::ApplyArguments(c.arguments, &error), c.ok) << c.arguments[0];
        // The expected folders are null in the failing rows, and a path must not be built from a
        // null pointer, so they are used only in this branch.
        if (c.ok) {
            EXPECT_EQ(Folders::StreamingAssetsPath(), Folders::ContentRoot() / "streaming") << c.arguments[0];
            EXPECT_EQ(Folders::PersistentDataPath(), fs::path(c.data)) << c.arguments[0];
            EXPECT_EQ(Folders::ContentRoot(), fs::path(c.content)) << c.arguments[0];
        } else {
            EXPECT_NE(error.find("needs a folder"), std::string::npos) << c.arguments[0];
        }
    }
    // A streaming root of its own (a delivery set built elsewhere).
    Folders::Reset();
    // --streaming-root replaces the streaming folder alone: resources still follow --content-root
    // to /c/resources.
    ASSERT_TRUE(Folders::ApplyArguments({"--content-root", "/c", "--streaming-root=/built/streaming"}));
    EXPECT_EQ(Folders::StreamingAssetsPath(), fs::path("/built/streaming"));
    EXPECT_EQ(Folders::ResourcesPath(), fs::path("/c/resources"));
    EXPECT_FALSE(Folders::ApplyArguments({"--streaming-root"}));
}

}  // namespace
