/*
 * Checks that AtomicWrite either puts a whole file in place or changes nothing and reports why,
 * and that ReadFile tells a missing file from an unreadable one. Each test works in a TempFolder
 * of its own, then looks at contents through Read, permission bits through Mode and folder
 * listings through Names. The listings are what reveal a leftover temporary file, which the
 * target's contents alone would not show.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/ReadFile.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicWrite;
using engine::FileAccess;
using engine::ReadFile;
using engine::ReadStatus;
using engine::testing::TempFolder;

// Sorted because directory_iterator gives entries in no specified order, while the tests compare
// whole lists.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string Read(const fs::path& path) {
    std::string contents;
    EXPECT_EQ(ReadFile(path, contents), ReadStatus::Ok) << path;
    return contents;
}

mode_t Mode(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    // The mask drops the file-type bits: a regular file with st_mode 0100644 gives 0644.
    return info.st_mode & 0777;
}

TEST(AtomicWrite, WritesReplacesAndLeavesNoTemporaryFiles) {
    TempFolder temp;
    const fs::path target = temp / "a" / "b" / "file.txt";  // parents do not exist yet
    std::string error;
    ASSERT_TRUE(AtomicWrite(target, "first", &error)) << error;
    EXPECT_EQ(Read(target), "first");

    std::string big(1 << 20, '\0');
    // 31 is odd, so the low byte takes all 256 values in every run of 256 positions (7, 38, 69,
    // ...), among them NUL and line feed, which text handling could damage.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    ASSERT_TRUE(AtomicWrite(target, big, &error)) << error;
    EXPECT_EQ(Read(target), big);
    // An empty write after a 1 MiB one shows that nothing of the longer contents remains.
    ASSERT_TRUE(AtomicWrite(target, "", &error)) << error;
    EXPECT_EQ(Read(target), "");
    EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"file.txt"});
}

// Syncing the folder only for a new file changes durability, not contents:
// a new file and each replacement read back whole, with no file left over.
TEST(AtomicWrite, EitherFolderSyncWritesAndReplacesWhole) {
    for (engine::FolderSync sync : {engine::FolderSync::Always, engine::FolderSync::WhenCreated}) {
        TempFolder temp;
        const fs::path target = temp / "save" / "file.sav";
        std::string error;
        ASSERT_TRUE(AtomicWrite(target, "first", &error, FileAccess::Shared, sync)) << error;
        EXPECT_EQ(Read(target), "first");
        // Asks for other access than the first write, so the 0600 below must come from the
        // replacement and not from the file it replaced.
        ASSERT_TRUE(AtomicWrite(target, "second, longer", &error, FileAccess::OwnerOnly, sync)) << error;
        EXPECT_EQ(Read(target), "second, longer");
        EXPECT_EQ(Mode(target), 0600u);
        EXPECT_EQ(Names(target.parent_path()), std::vector<std::string>{"file.sav"});
    }
}

TEST(AtomicWrite, PermissionsFollowTheAccessAsked) {
    TempFolder temp;
    const mode_t previous = ::umask(022);
    ASSERT_TRUE(AtomicWrite(temp / "shared", "x"));
    ::umask(0);  // even with nothing masked, a secret stays owner-only
    ASSERT_TRUE(AtomicWrite(temp / "secret", "x", nullptr, FileAccess::OwnerOnly));
    ::umask(previous);
    // 0644 is 0666 with the umask 022 taken out.
    EXPECT_EQ(Mode(temp / "shared"), 0644u);
    EXPECT_EQ(Mode(temp / "secret"), 0600u);

    // Replacing a wide file with an owner-only one narrows it.
    ASSERT_TRUE(AtomicWrite(temp / "shared", "y", nullptr, FileAccess::OwnerOnly));
    EXPECT_EQ(Mode(temp / "shared"), 0600u);
}

TEST(AtomicWrite, FailuresAreReportedAndLeaveEverythingAsItWas) {
    TempFolder temp;
    {
        std::ofstream(temp / "plain") << "keep";
    }
    fs::create_directories(temp / "folder" / "inside");
    {
        std::ofstream(temp / "folder" / "inside" / "kept") << "kept";
    }
    struct Case {
        fs::path target;
        const char* what;
    };
    // The last path ends in a separator, so its file name is empty although the folder exists.
    const std::vector<Case> cases = {
        {temp / "plain" / "child.txt", "a parent that is a file"},
        {temp / "folder", "a target that is a folder"},
        {temp / "folder" / "", "a path without a file name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AtomicWrite(c.target, "new", &error)) << c.what;
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << c.what << ": " << error;
    }
    EXPECT_EQ(Read(temp / "plain"), "keep");
    EXPECT_EQ(Read(temp / "folder" / "inside" / "kept"), "kept");
    // A temporary file left behind by a failed write would show up as an extra name here.
    EXPECT_EQ(Names(temp.Path()), (std::vector<std::string>{"folder", "plain"}));
    EXPECT_EQ(Names(temp / "folder"), std::vector<std::string>{"inside"});
}

TEST(ReadFile, TellsMissingFromUnreadable) {
    TempFolder temp;
    // Starts filled, so the empty check below proves that a failed read clears the caller's
    // string.
    std::string contents = "stale";
    EXPECT_EQ(ReadFile(temp / "missing", contents), ReadStatus::NotFound);
    EXPECT_TRUE(contents.empty());
    EXPECT_EQ(ReadFile(temp / "missing" / "deeper", contents), ReadStatus::NotFound);

    std::string error;
    EXPECT_EQ(ReadFile(temp.Path(), contents, &error), ReadStatus::Error);
    EXPECT_NE(error.find(temp.Path().string()), std::string::npos) << error;

    // A pipe in the file's place is unreadable too, at once: opening it
    // must not wait for a writer (the game would hang at start-up).
    ASSERT_EQ(::mkfifo((temp / "pipe").c_str(), 0600), 0);
    // Runs on another thread so that a blocking open is noticed after five seconds instead of
    // hanging the test. get() below waits for the reader before temp is destroyed.
    auto read = std::async(std::launch::async, [&] {
        std::string pipeContents;
        return ReadFile(temp / "pipe", pipeContents);
    });
    if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Opening the write end releases a reader stuck in open, and closing it gives that reader
        // end of file; otherwise get() would wait forever.
        ADD_FAILURE() << "ReadFile waits for a writer on a pipe";
        ::close(::open((temp / "pipe").c_str(), O_WRONLY | O_NONBLOCK));  // lets it go
    }
    EXPECT_EQ(read.get(), ReadStatus::Error);

    // The explicit length keeps the bytes after the NUL; without it the string would be just "a".
    const std::string binary("a\0b\r\n\xff", 6);
    ASSERT_TRUE(AtomicWrite(temp / "bin", binary));
    EXPECT_EQ(ReadFile(temp / "bin", contents), ReadStatus::Ok);
    EXPECT_EQ(contents, binary);
}

}  // namespace
