/*
 * Checks the life of the Preferences store: typed values in memory, loading on first use, writing
 * by a flush, and what happens when the file is corrupt, unreadable or cannot be written. Most
 * tests change values, flush, call Restart and look again, so that the second look has to come
 * from disk. Others run an Application, whose frames and shutdown do the flushing. The rule behind
 * the failure tests is that a file whose contents were not taken in is never overwritten, unless
 * everything was deleted on purpose. CredentialStore comes in because DeleteAll empties it too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "FailingReads.h"
#include "TempFolder.h"
#include "engine/core/app/Application.h"
#include "engine/core/app/EngineModule.h"
#include "engine/core/app/Log.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "engine/io/ReadFile.h"

namespace {

namespace fs = std::filesystem;
using engine::CredentialStore;
using engine::Folders;
using engine::LogLevel;
using engine::Preferences;

// Each test gets an empty persistent-data folder and a store that has not
// been loaded yet; "Restart" simulates quitting and starting the game again.
class PreferencesTest : public ::testing::Test {
protected:
    // The folder is set before the reset, so the first use of either store looks in the temporary
    // folder.
    void SetUp() override {
        Folders::SetPersistentDataPath(m_Temp.Path());
        Restart();
    }
    // The stores and the folder settings are static and would otherwise carry over into the next
    // test.
    void TearDown() override {
        Preferences::Reset();
        CredentialStore::Reset();
        Folders::Reset();
    }
    // Drops what the stores hold in memory without flushing it, so the next use has to load from
    // disk.
    static void Restart() {
        Preferences::Reset();
        CredentialStore::Reset();
    }
    fs::path File() const { return m_Temp / Preferences::kFileName; }
    // The read status is ignored, so a missing file simply gives empty text.
    std::string FileText() const {
        std::string text;
        engine::ReadFile(File(), text);
        return text;
    }

    // Being a member, it is made before SetUp runs and outlives TearDown, so the stores are
    // dropped while it still exists.
    engine::testing::TempFolder m_Temp;
};

TEST_F(PreferencesTest, ValuesByTypeWithDefaults) {
    Preferences::SetFloat("volume", 0.75f);
    Preferences::SetInt("score", -42);
    Preferences::SetString("name", "Ann");
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Preferences::GetInt("score"), -42);
    EXPECT_EQ(Preferences::GetString("name"), "Ann");

    // Missing keys and keys of another type give the default.
    EXPECT_EQ(Preferences::GetFloat("missing", 3.5f), 3.5f);
    // The key exists as the float 0.75, and the lookup must give 7 rather than a converted 0.
    EXPECT_EQ(Preferences::GetInt("volume", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("name", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::GetString("score", "none"), "none");
    EXPECT_EQ(Preferences::GetInt("missing"), 0);

    // A key holds one value: setting another type replaces it.
    Preferences::SetString("score", "text now");
    EXPECT_EQ(Preferences::GetInt("score", 1), 1);
    EXPECT_EQ(Preferences::GetString("score"), "text now");

    EXPECT_TRUE(Preferences::HasKey("name"));
    Preferences::DeleteKey("name");
    EXPECT_FALSE(Preferences::HasKey("name"));
    EXPECT_EQ(Preferences::GetString("name", "gone"), "gone");
}

TEST_F(PreferencesTest, ChangesAreWrittenOnlyByAFlushAndOnlyWhenDirty) {
    EXPECT_FALSE(Preferences::IsDirty());
    Preferences::SetInt("a", 1);
    EXPECT_TRUE(Preferences::IsDirty());
    EXPECT_FALSE(fs::exists(File()));  // nothing on disk before the end of the frame

    ASSERT_TRUE(Preferences::FlushIfDirty());
    EXPECT_FALSE(Preferences::IsDirty());
    ASSERT_TRUE(fs::exists(File()));

    // Setting the value it already has, or deleting a missing key, is not a change.
    Preferences::SetInt("a", 1);
    Preferences::DeleteKey("never there");
    EXPECT_FALSE(Preferences::IsDirty());
    // With the file gone, a needless write would be visible, because it would bring the file back.
    fs::remove(File());
    ASSERT_TRUE(Preferences::FlushIfDirty());
    EXPECT_FALSE(fs::exists(File()));  // nothing pending, nothing written

    Preferences::SetInt("a", 2);
    EXPECT_TRUE(Preferences::IsDirty());
    Preferences::DeleteKey("a");
    EXPECT_TRUE(Preferences::IsDirty());
    ASSERT_TRUE(Preferences::FlushIfDirty());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("a"));

    // A change not flushed before the store is dropped is not on disk.
    Preferences::SetInt("lost", 5);
    Restart();
    EXPECT_FALSE(Preferences::HasKey("lost"));
}

TEST_F(PreferencesTest, EverythingSurvivesARestartExactly) {
    struct FloatCase {
        const char* key;
        float value;
    };
    // These values fail if the stored text is cut short or parsed loosely. Nine significant
    // decimal digits bring any finite float back exactly, while six would turn 1/3 into 0.333333,
    // which is a different float.
    const std::vector<FloatCase> floats = {
        {"zero", 0.0f},
        {"negative zero", -0.0f},
        {"third", 1.0f / 3.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", std::numeric_limits<float>::max()},
        {"infinite", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
    };
    // The length 10 in the backslash row keeps the NUL and what follows it. That value ends in a
    // backslash and the letter n, not in a line feed, so unescaping it twice would be caught.
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"InputMapper_button", "Fire=Button0;Jump=Button1"},
        {"key\twith\ttabs", "value\nwith\nlines"},
        {"", "empty key"},
        {"empty value", ""},
        {"backslash\\", std::string("nul\0byte\\n", 10)},
        {"\xe5\x90\x8d", "\xe5\x80\xbc"},
    };
    for (const auto& f : floats) Preferences::SetFloat(f.key, f.value);
    for (const auto& [key, value] : texts) Preferences::SetString(key, value);
    Preferences::SetInt("min", std::numeric_limits<int>::min());
    Preferences::SetInt("max", std::numeric_limits<int>::max());
    ASSERT_TRUE(Preferences::FlushIfDirty());

    Restart();
    for (const auto& f : floats) {
        // 123 is none of the stored values, so a lost key cannot pass as a match.
        const float back = Preferences::GetFloat(f.key, 123.0f);
        // Compared by bytes because == cannot tell -0.0 from 0.0 and is false for two NaNs.
        EXPECT_EQ(std::memcmp(&back, &f.value, sizeof back), 0) << f.key << " read back as " << back;
    }
    for (const auto& [key, value] : texts) EXPECT_EQ(Preferences::GetString(key, "missing"), value) << key;
    EXPECT_EQ(Preferences::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Preferences::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_FALSE(Preferences::IsDirty());  // loading is not a change
}

TEST_F(PreferencesTest, CorruptFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string h = "brawlden-preferences 1\n";
    // Some rows break the line format; others have well-formed lines with a value that does not
    // fit its type, such as 12x, or 99999999999, which is above the 32-bit maximum of 2147483647.
    // The last row starts with a good entry for "a", which must not be loaded either.
    const std::vector<std::string> corrupt = {
        "garbage \x01\x02",
        "",
        "brawlden-preferences 9\ni\ta\t1\n",
        h + "i\ta\t12x\n",
        h + "i\ta\t99999999999\n",
        h + "f\ta\tabc\n",
        h + "f\ta\t\n",
        h + "x\ta\tv\n",
        h + "s\ta\tv\ns\tbroken\n",
    };
    for (const std::string& text : corrupt) {
        ASSERT_TRUE(engine::AtomicWrite(File(), text));
        Restart();
        // In place before HasKey, because that first use after the restart is what loads the file
        // and logs the error.
        engine::LogCapture log;
        EXPECT_FALSE(Preferences::HasKey("a")) << text;
        EXPECT_EQ(log.Count(LogLevel::Error, "preferences"), 1) << text;
        // The bad file is kept for inspection, not overwritten.
        fs::path aside = File();
        // += extends the file name itself, where / would make a path below the file.
        aside += ".corrupt";
        std::string kept;
        ASSERT_EQ(engine::ReadFile(aside, kept), engine::ReadStatus::Ok) << text;
        EXPECT_EQ(kept, text);
        // The store works on.
        Preferences::SetInt("fresh", 1);
        ASSERT_TRUE(Preferences::FlushIfDirty());
        Restart();
        EXPECT_EQ(Preferences::GetInt("fresh"), 1) << text;
        // Frees the plain .corrupt name. If it stayed taken, the next row's file would get another
        // name and the read above would find the old copy.
        fs::remove(aside);
    }
}

// Names in the data folder that mark a file set aside.
std::vector<std::string> SetAsideNames(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".corrupt") != std::string::npos)
            names.push_back(entry.path().filename().string());
    // The plain .corrupt name is a prefix of the numbered ones and so sorts ahead of them, which
    // EachFileSetAsideKeepsItsOwnName relies on.
    std::sort(names.begin(), names.end());
    return names;
}

// Two ways a valid file becomes unreadable for a while: the disk fails the
// read (injected), or something else sits at its path (a folder: a real
// failure that no permission bypasses, whereas root reads a chmod 000 file).
struct ReadFailure {
    const char* name;
    void (*begin)(const fs::path& file, engine::testing::FailingReads& reads);  // makes reads of the file fail
    void (*end)(const fs::path& file, engine::testing::FailingReads& reads);    // makes it readable again
    // GoogleTest finds this by argument-dependent lookup and prints the name; without it the
    // parameter would be shown as raw bytes.
    friend void PrintTo(const ReadFailure& failure, std::ostream* out) { *out << failure.name; }
};

// Uses WithParamInterface instead of TestWithParam, which would bring in a second ::testing::Test
// base beside the one from PreferencesTest.
class UnreadablePreferencesTest : public PreferencesTest, public ::testing::WithParamInterface<ReadFailure> {
protected:
    engine::testing::FailingReads m_Reads;
};

TEST_P(UnreadablePreferencesTest, TheFileIsKeptAndRetriedWhileChangesWaitInMemory) {
    // The injector fails reads from the moment it exists, so it is switched off while the original
    // file is made.
    m_Reads.SetFailing(false);
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::SetString("name", "Ann");
    ASSERT_TRUE(Preferences::Flush());
    const std::string original = FileText();
    Restart();

    GetParam().begin(File(), m_Reads);
    engine::LogCapture log;
    EXPECT_EQ(Preferences::GetInt("a", 9), 9) << "nothing read yet";
    EXPECT_EQ(log.Count(LogLevel::Error, "preferences"), 1);
    // The file holds a=1, b=2 and name=Ann. Setting a=3 and c=4 and deleting name must later
    // combine with it into a=3, b=2, c=4. The deletion has to be remembered as well, or name would
    // come back with the file.
    Preferences::SetInt("a", 3);
    Preferences::SetInt("c", 4);
    Preferences::DeleteKey("name");
    EXPECT_EQ(Preferences::GetInt("a"), 3);
    // b is still in the file, but the store has not been able to read it.
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_TRUE(Preferences::IsDirty());
    EXPECT_FALSE(Preferences::FlushIfDirty()) << "the file could not be read, so it is not written over";
    // An outright Flush is refused just like FlushIfDirty, so neither call can replace contents
    // that were never loaded.
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_EQ(log.Count(LogLevel::Error, "preferences"), 1) << "the same failure is logged once";
    EXPECT_EQ(SetAsideNames(m_Temp.Path()), std::vector<std::string>{}) << "a read error is not corruption";

    GetParam().end(File(), m_Reads);
    // Compared before the flush further down, which rewrites the file with the combined values.
    EXPECT_EQ(FileText(), original);
    EXPECT_EQ(Preferences::GetInt("b"), 2) << "read on the next use";
    EXPECT_EQ(Preferences::GetInt("a"), 3) << "changes made meanwhile win over the file";
    EXPECT_EQ(Preferences::GetInt("c"), 4);
    EXPECT_FALSE(Preferences::HasKey("name"));
    EXPECT_TRUE(Preferences::FlushIfDirty());
    Restart();
    EXPECT_EQ(Preferences::GetInt("a"), 3);
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    EXPECT_EQ(Preferences::GetInt("c"), 4);
    EXPECT_FALSE(Preferences::HasKey("name"));
    // Still one: reading the file late and writing it afterwards add no error of their own.
    EXPECT_EQ(log.Count(LogLevel::Error, "preferences"), 1);
}

// The lambdas capture nothing, so they convert to the plain function pointers in ReadFailure. The
// last argument makes the test name suffix, for which GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, UnreadablePreferencesTest,
    ::testing::Values(
        ReadFailure{"InputOutputError",
                    [](const fs::path&, engine::testing::FailingReads& reads) { reads.SetFailing(true); },
                    [](const fs::path&, engine::testing::FailingReads& reads) { reads.SetFailing(false); }},
        ReadFailure{"FolderInItsPlace",
                    [](const fs::path& file, engine::testing::FailingReads&) {
                        // fs::path(file) makes a copy to extend, since += changes its left side
                        // and file is const. The .saved name does not contain .corrupt, so
                        // SetAsideNames passes over it.
                        fs::rename(file, fs::path(file) += ".saved");
                        fs::create_directory(file);
                    },
                    [](const fs::path& file, engine::testing::FailingReads&) {
                        // The folder has to go first, because a file cannot be renamed onto a
                        // folder. remove throws if anything was written inside it.
                        fs::remove(file);
                        fs::rename(fs::path(file) += ".saved", file);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, ChangesAtQuitWhileTheFileCannotBeReadNeverReplaceIt) {
    Preferences::SetString("kept", "yes");
    ASSERT_TRUE(Preferences::Flush());
    const std::string original = FileText();
    Restart();
    {
        // The error number picks the failure that reads report; "Too many open files", looked for
        // below, is the system's text for EMFILE.
        engine::testing::FailingReads reads(EMFILE);
        engine::LogCapture log;
        {
            // This block ends the Application while the injector is still active, so the flush at
            // quit meets the same failure as the two frames before it.
            engine::Application app;
            EXPECT_FALSE(Preferences::HasKey("kept"));
            Preferences::SetInt("volume", 5);
            engine::Application::StepFrame(0.02);
            engine::Application::StepFrame(0.02);
            Preferences::SetInt("at quit", 1);
        }
        EXPECT_EQ(FileText(), original);
        EXPECT_EQ(SetAsideNames(m_Temp.Path()), std::vector<std::string>{});
        EXPECT_TRUE(log.Contains("Too many open files"));
        EXPECT_EQ(log.Count(LogLevel::Error, "not saved"), 1) << "the loss is reported when the store is dropped";
    }
    // The injector is gone by now, and the new Application loads the untouched file.
    engine::Application app;
    EXPECT_EQ(Preferences::GetString("kept"), "yes");
}

TEST_F(PreferencesTest, EachFileSetAsideKeepsItsOwnName) {
    const std::vector<std::string> texts = {"first broken file", "second broken file", "third"};
    for (const std::string& text : texts) {
        // Puts a new broken file at the path from which the previous one was moved away.
        ASSERT_TRUE(engine::AtomicWrite(File(), text));
        Restart();
        engine::LogCapture log;
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_EQ(log.Count(LogLevel::Error, "preferences"), 1);
    }
    const std::vector<std::string> names = SetAsideNames(m_Temp.Path());
    ASSERT_EQ(names.size(), texts.size());
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        std::string text;
        engine::ReadFile(m_Temp / name, text);
        kept.push_back(text);
    }
    // Both lists are sorted, so the comparison does not depend on which text ended up under which
    // name.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = texts;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected) << "no event destroyed an earlier copy";
    // The first copy takes the plain name; later copies need a longer one because that name is
    // then taken.
    EXPECT_EQ(names.front(), std::string(Preferences::kFileName) + ".corrupt");
}

TEST_F(PreferencesTest, FailedWritesStayPendingAndAreLoggedOnce) {
    const fs::path blocker = m_Temp / "blocker";
    {
        std::ofstream(blocker) << "a file where a folder should be";
    }
    // The parent is a plain file, so the data folder cannot be created and writing fails with a
    // real system error.
    Folders::SetPersistentDataPath(blocker / "data");
    Restart();
    engine::LogCapture log;
    Preferences::SetInt("score", 10);
    EXPECT_FALSE(Preferences::FlushIfDirty());
    // The second attempt fails for the same reason; it must keep the change pending and add
    // nothing to the log.
    EXPECT_FALSE(Preferences::FlushIfDirty());
    EXPECT_TRUE(Preferences::IsDirty());
    EXPECT_EQ(log.Count(LogLevel::Error, "preferences"), 1);

    fs::remove(blocker);  // the folder can be made now
    EXPECT_TRUE(Preferences::FlushIfDirty());
    EXPECT_FALSE(Preferences::IsDirty());
    Restart();
    EXPECT_EQ(Preferences::GetInt("score"), 10);
}

TEST_F(PreferencesTest, DeleteAllAlsoEmptiesTheCredentialStore) {
    Preferences::SetString("kept?", "no");
    ASSERT_TRUE(Preferences::FlushIfDirty());
    // Unlike a preference, a credential is on disk once Set returns: no flush stands between this
    // call and the check for its file.
    ASSERT_TRUE(CredentialStore::Set("LoginCredential", "s3cret"));
    ASSERT_TRUE(fs::exists(CredentialStore::FilePath()));

    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("kept?"));
    EXPECT_FALSE(CredentialStore::Has("LoginCredential"));
    EXPECT_FALSE(fs::exists(m_Temp / CredentialStore::kFileName));
    // The credential file is gone at once, while the removal of the preferences still waits for a
    // flush.
    EXPECT_TRUE(Preferences::IsDirty());
    ASSERT_TRUE(Preferences::FlushIfDirty());
    Restart();
    EXPECT_FALSE(Preferences::HasKey("kept?"));
    EXPECT_FALSE(CredentialStore::Get("LoginCredential").has_value());
}

TEST_F(PreferencesTest, DeleteAllHoldsEvenWhileTheFilesCannotBeRead) {
    Preferences::SetString("kept?", "no");
    ASSERT_TRUE(Preferences::Flush());
    ASSERT_TRUE(CredentialStore::Set("LoginCredential", "s3cret"));
    Restart();
    {
        engine::testing::FailingReads reads;
        engine::LogCapture log;
        Preferences::DeleteAll();  // wants nothing of either file, so reads neither
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(fs::exists(m_Temp / CredentialStore::kFileName));
        // After DeleteAll the old contents no longer matter, so this flush may replace a file that
        // was never read. Ordinary changes do not allow that, as the tests with unreadable files
        // show.
        EXPECT_TRUE(Preferences::FlushIfDirty());
        EXPECT_EQ(reads.Attempts(), 0);
    }
    // Loads from disk again, so a deletion that had happened only in memory would show up here.
    Restart();
    EXPECT_FALSE(Preferences::HasKey("kept?"));
    EXPECT_FALSE(CredentialStore::Has("LoginCredential"));
}

TEST_F(PreferencesTest, TheFrameLoopWritesChangesAndQuittingWritesTheRest) {
    {
        engine::Application app;
        Preferences::SetInt("frame", 1);
        EXPECT_FALSE(fs::exists(File()));
        // The flush comes at the end of the frame, so one step is enough to bring the change to
        // disk.
        engine::Application::StepFrame(0.02);
        EXPECT_FALSE(Preferences::IsDirty());
        std::string text = FileText();
        EXPECT_NE(text.find("frame"), std::string::npos);

        // Nothing changed: the next frame leaves the file alone.
        fs::remove(File());
        engine::Application::StepFrame(0.02);
        EXPECT_FALSE(fs::exists(File()));

        Preferences::SetInt("at quit", 2);  // no frame runs after this
    }
    // The store was written at quit and is read afresh by the next Application.
    EXPECT_FALSE(Preferences::IsDirty());
    {
        engine::Application app;
        // Both keys are there although the file was removed above: the flush at quit writes the
        // whole store and not just the latest change.
        EXPECT_EQ(Preferences::GetInt("at quit"), 2);
        EXPECT_EQ(Preferences::GetInt("frame"), 1);
    }
}

// A module ahead of the writer that changes a preference at the end of each frame.
class CountingModule : public engine::EngineModule {
public:
    CountingModule() : EngineModule(engine::ModuleOrder::Audio) {}
    // The count grows with each call, so each end of frame leaves a real change for the writer. A
    // missing key counts as 0, which makes the first value 1.
    void OnEndOfFrame() override { Preferences::SetInt("frames", Preferences::GetInt("frames") + 1); }
};

TEST_F(PreferencesTest, EachApplicationWritesWhatItsModulesChangeAtTheEndOfTheSameFrame) {
    // The second run shows that a later Application in the same process gets a working writer too.
    for (int run = 1; run <= 2; ++run) {
        engine::Application app;
        app.AddModule<CountingModule>();
        engine::Application::StepFrame(0.02);
        // The writer runs last at the end of the frame: nothing is left pending for the next one.
        EXPECT_FALSE(Preferences::IsDirty()) << "run " << run;
        EXPECT_NE(FileText().find("frames"), std::string::npos) << "run " << run;
        // Removing the file makes the next frame prove its own write. The count is not lost, as
        // the loaded store still holds it.
        fs::remove(File());
        engine::Application::StepFrame(0.02);
        EXPECT_TRUE(fs::exists(File())) << "run " << run;
        EXPECT_FALSE(Preferences::IsDirty()) << "run " << run;
    }
    // Two frames and the ending's last end of frame in each run.
    Restart();
    // Run 1 counts 1 and 2 in its frames and 3 at its end; run 2 loads 3 and goes on to 4, 5 and
    // 6.
    EXPECT_EQ(Preferences::GetInt("frames"), 6);
}

TEST_F(PreferencesTest, AMalformedFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    // Every name for a copy is taken, so the bad file has to stay where it is.
    ASSERT_TRUE(engine::AtomicWrite(File(), "not a preference file"));
    std::ofstream(fs::path(File()) += ".corrupt") << "an earlier copy";
    // Creates an empty file for each number. Together with the plain .corrupt this fills 1000
    // names, up to .corrupt-1000.
    for (int n = 2; n <= 1000; ++n) std::ofstream(fs::path(File()) += ".corrupt-" + std::to_string(n));
    Restart();
    engine::LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("a"));
    // Stays in memory, because the malformed file still sits at the path the flush would write to.
    Preferences::SetInt("a", 1);
    EXPECT_FALSE(Preferences::FlushIfDirty());
    EXPECT_EQ(FileText(), "not a preference file");
    EXPECT_EQ(log.Count(LogLevel::Error, "could not move it aside"), 1);

    fs::remove(fs::path(File()) += ".corrupt-1000");  // room for one more copy
    // The next use tries the move again, so freeing one name is enough and no restart is needed.
    // The change made meanwhile is still there.
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_TRUE(Preferences::FlushIfDirty());
    std::string aside;
    ASSERT_EQ(engine::ReadFile(fs::path(File()) += ".corrupt-1000", aside), engine::ReadStatus::Ok);
    EXPECT_EQ(aside, "not a preference file");
    Restart();
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

#ifndef NDEBUG
// Built only where NDEBUG is not defined. GoogleTest runs suites whose names end in DeathTest
// ahead of the others, before ordinary tests can leave threads behind.
TEST(PreferencesDeathTest, TheStoresOffTheMainThreadStopTheProgram) {
    // This style runs the statement in a freshly started copy of the test program instead of going
    // on from a bare fork, which suits a statement that starts threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;  // the store named in the message
        void (*call)();    // uses it from a worker thread
    };
    // For Preferences a lookup, a change and a flush are each tried, since a check in just one of
    // them would let the others through. The lambdas capture nothing and so convert to function
    // pointers.
    const Case cases[] = {
        {"engine::Preferences", [] { (void)Preferences::GetInt("score"); }},
        {"engine::Preferences", [] { Preferences::SetInt("score", 1); }},
        {"engine::Preferences", [] { (void)Preferences::FlushIfDirty(); }},
        {"engine::CredentialStore", [] { (void)CredentialStore::Has("LoginCredential"); }},
        {"engine::CredentialStore", [] { (void)CredentialStore::Set("LoginCredential", "token"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Application is made on the thread that runs the statement, so the worker is certain
        // to be another one. If the call simply returned, join would let the statement finish and
        // the check would fail. The second argument is matched against what the dying process
        // writes to stderr.
        EXPECT_DEATH(
            {
                engine::Application app;
                std::thread worker(c.call);
                worker.join();
            },
            std::string(c.what) + " called off the main thread");
    }
}
#endif

}  // namespace
