/*
 * Runs the credential store against a real file in a temporary folder and checks what ends up on
 * disk, in memory and in the log. Set and Delete write the file as they are called, while Reset
 * drops the memory copy, so the next read has to load the file as a new run would. Around that
 * cycle the tests widen the file's permissions, damage its contents, block its folder or make
 * reads fail. Captured log text is searched for the stored secrets, which must not appear there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "FailingReads.h"
#include "TempFolder.h"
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

class CredentialStoreTest : public ::testing::Test {
protected:
    // The store and the preferences are static and outlive a test, so both are reset once the
    // folder points at this test's own directory.
    void SetUp() override {
        Folders::SetPersistentDataPath(m_Temp.Path());
        CredentialStore::Reset();
        engine::Preferences::Reset();
    }
    // Runs before the fixture's members are destroyed, so the stores let go of their state while
    // the temporary folder still exists.
    void TearDown() override {
        CredentialStore::Reset();
        engine::Preferences::Reset();
        Folders::Reset();
    }
    fs::path File() const { return m_Temp / CredentialStore::kFileName; }
    // Keeps just the permission bits, dropping the file type. The struct starts zeroed, so a
    // missing file gives 0 and cannot pass for 0600.
    static mode_t Mode(const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }
    // Every log text written during the test, to check no secret appears.
    std::string AllLogText() const {
        // Takes entries of every level, since a secret in a plain info line would be as much a
        // leak as one in an error.
        std::string all;
        for (const auto& entry : m_Log.Entries()) all += entry.text + "\n";
        return all;
    }

    engine::testing::TempFolder m_Temp;
    engine::LogCapture m_Log;
};

TEST_F(CredentialStoreTest, SecretsAreKeptOwnerOnlyAndWrittenAtOnce) {
    // Tab, newline and backslash are the characters that would break up a line of tab-separated
    // text, so a value holding them must come back unchanged after a reload.
    const std::string secret = "pa\tss\nword\\with-every-escape";
    ASSERT_TRUE(CredentialStore::Set("playerUniquePw", secret));
    ASSERT_TRUE(CredentialStore::Set("LoginCredential", "token-1"));
    EXPECT_EQ(Mode(File()), 0600u);

    CredentialStore::Reset();  // a new run
    EXPECT_EQ(CredentialStore::Get("playerUniquePw"), secret);
    EXPECT_EQ(CredentialStore::Get("LoginCredential"), "token-1");
    EXPECT_FALSE(CredentialStore::Get("missing").has_value());

    ASSERT_TRUE(CredentialStore::Delete("LoginCredential"));
    // Deleting a key that was never stored counts as success, because the key is absent afterwards
    // either way.
    EXPECT_TRUE(CredentialStore::Delete("never stored"));
    CredentialStore::Reset();
    EXPECT_FALSE(CredentialStore::Has("LoginCredential"));
    EXPECT_TRUE(CredentialStore::Has("playerUniquePw"));

    // Secrets never reach the plain preference file.
    engine::Preferences::SetInt("other", 1);
    // Forces the preference file onto disk, so the search below reads real contents.
    ASSERT_TRUE(engine::Preferences::Flush());
    std::string preferences;
    engine::ReadFile(m_Temp / engine::Preferences::kFileName, preferences);
    EXPECT_EQ(preferences.find("token-1"), std::string::npos);
    // "word" is a stretch of the secret with no special characters, so it would be found even if
    // the log had escaped the rest.
    EXPECT_EQ(AllLogText().find("word"), std::string::npos);
}

TEST_F(CredentialStoreTest, AFileOthersCanReadIsNarrowedOnLoad) {
    ASSERT_TRUE(CredentialStore::Set("k", "hidden-value"));
    // Widening has to follow Set(), which leaves the file at 0600, and precede the Reset() that
    // makes Get() load it again. The load must return the value, restore 0600 and log one warning.
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("k"), "hidden-value");
    EXPECT_EQ(Mode(File()), 0600u);
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Warning, "credential"), 1);
    EXPECT_EQ(AllLogText().find("hidden-value"), std::string::npos);
}

TEST_F(CredentialStoreTest, CorruptFileIsSetAsideWithoutShowingItsContents) {
    // The value ends in the escape \q, which the loader refuses. Writing the file owner-only lets
    // the later check show that moving it aside keeps that mode.
    ASSERT_TRUE(engine::AtomicWrite(File(), "brawlden-credentials 1\ns\tk\tleaky-secret\\q\n", nullptr,
                                    engine::FileAccess::OwnerOnly));
    // Loading is lazy, so this first use is what reads the file, reports it and moves it away.
    EXPECT_FALSE(CredentialStore::Has("k"));
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error, "credential"), 1);
    EXPECT_EQ(AllLogText().find("leaky-secret"), std::string::npos);
    fs::path aside = File();
    // += appends to the file name itself, where / would add a new path component.
    aside += ".corrupt";
    EXPECT_TRUE(fs::exists(aside));
    EXPECT_EQ(Mode(aside), 0600u);  // still owner-only where it was moved

    // A malformed file that something widened is narrowed before it is moved aside.
    ASSERT_TRUE(engine::AtomicWrite(File(), "not a credential file\nleaky-secret-2"));
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    CredentialStore::Reset();
    EXPECT_FALSE(CredentialStore::Has("k"));
    // The first damaged file still occupies ".corrupt", so this one gets a numbered name and
    // neither is overwritten.
    fs::path second = File();
    second += ".corrupt-2";
    ASSERT_TRUE(fs::exists(second));
    EXPECT_EQ(Mode(second), 0600u);
    // This text is also the start of the second secret, so one search covers both files.
    EXPECT_EQ(AllLogText().find("leaky-secret"), std::string::npos);
    CredentialStore::Reset();

    ASSERT_TRUE(CredentialStore::Set("k", "new"));
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("k"), "new");
}

TEST_F(CredentialStoreTest, FailedWriteIsReportedWithoutTheSecret) {
    // A regular file in the middle of the path stops the data folder from being created, even when
    // the tests run as root.
    ASSERT_TRUE(engine::AtomicWrite(m_Temp / "blocker", "a file where a folder should be"));
    Folders::SetPersistentDataPath(m_Temp / "blocker" / "data");
    CredentialStore::Reset();
    EXPECT_FALSE(CredentialStore::Set("k", "unsaved-secret"));
    EXPECT_EQ(CredentialStore::Get("k"), "unsaved-secret");  // still usable in this run
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error, "credential"), 1);
    EXPECT_EQ(AllLogText().find("unsaved-secret"), std::string::npos);
}

// An unreadable file is treated differently from a corrupt one: it stays where it is, changes are
// held in memory, and they are merged with its contents once a read succeeds.
TEST_F(CredentialStoreTest, AFileThatCannotBeReadKeepsItsSecretsAndTakesNewOnesOnceReadable) {
    ASSERT_TRUE(CredentialStore::Set("LoginCredential", "token-1"));
    ASSERT_TRUE(CredentialStore::Set("playerUniquePw", "pw-1"));
    ASSERT_TRUE(CredentialStore::Set("other", "x-1"));
    std::string original;
    ASSERT_EQ(engine::ReadFile(File(), original), engine::ReadStatus::Ok);
    CredentialStore::Reset();

    // Affects reads made through the store's file reader. The direct engine::ReadFile() calls
    // below bypass it, so the test can still inspect the file.
    engine::testing::FailingReads reads(EMFILE);
    EXPECT_FALSE(CredentialStore::Has("LoginCredential"));
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error, "credential store"), 1);
    // The game logs in again meanwhile: the new token stays in memory.
    EXPECT_FALSE(CredentialStore::Set("LoginCredential", "token-2")) << "not written";
    EXPECT_EQ(CredentialStore::Get("LoginCredential"), "token-2");
    // Returns false because nothing was written, yet the deletion is remembered: the key reads as
    // absent now and must stay so after the merge.
    EXPECT_FALSE(CredentialStore::Delete("other"));
    EXPECT_FALSE(CredentialStore::Has("other"));
    std::string now;
    ASSERT_EQ(engine::ReadFile(File(), now), engine::ReadStatus::Ok);
    EXPECT_EQ(now, original) << "a file that could not be read is never written over";
    EXPECT_FALSE(fs::exists(fs::path(File()) += ".corrupt"));
    EXPECT_EQ(m_Log.Count(engine::LogLevel::Error, "credential store"), 1) << "the same failure is logged once";

    reads.SetFailing(false);
    // This read triggers the merge. The file holds token-1, pw-1 and x-1; memory holds token-2 and
    // the deletion of "other". Untouched keys come from the file and changes in memory win,
    // leaving pw-1 and token-2.
    EXPECT_EQ(CredentialStore::Get("playerUniquePw"), "pw-1") << "read on the next use";
    EXPECT_EQ(CredentialStore::Get("LoginCredential"), "token-2");
    EXPECT_FALSE(CredentialStore::Has("other"));
    CredentialStore::Reset();  // the merged store was written at once
    EXPECT_EQ(CredentialStore::Get("playerUniquePw"), "pw-1");
    EXPECT_EQ(CredentialStore::Get("LoginCredential"), "token-2");
    EXPECT_FALSE(CredentialStore::Has("other"));
    EXPECT_EQ(Mode(File()), 0600u);
    const std::string logged = AllLogText();
    for (const char* secret : {"token-1", "token-2", "pw-1", "x-1"}) EXPECT_EQ(logged.find(secret), std::string::npos);
}

}  // namespace
