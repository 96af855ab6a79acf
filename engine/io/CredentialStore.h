#pragma once
// engine::CredentialStore — the protected store for secrets (account
// passwords, login credentials), kept apart from the plain preferences.
//
// Secrets live in one file in the persistent-data folder ("credentials.txt",
// the KeyValueText form with header "brawlden-credentials 1"), readable and
// writable by the owner only (0600; a file found with wider permissions is
// narrowed when loaded). Every change is written at once, atomically, so a
// secret the server just issued is never lost to a crash. Nothing here ever
// logs, prints or puts a secret into an error message: messages name the file
// and the cause only.
//
// The store is loaded on first use from the folder current at that moment.
// A malformed file is moved aside (to a new "<file>.corrupt…" name, see
// KeyValueText), reported, and the store starts empty. A file that exists
// but cannot be read (an I/O error, too many open files) is left as it is
// and never written over, since it may hold the saved login: the error is
// logged once, and every use tries the read again. Meanwhile Get sees only
// what was set since, and changes return false (not written); the first
// read that works applies them over the file's secrets and writes the
// result. Each Application reads the file afresh. Main-thread only (checked
// in debug builds).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
public:
    static constexpr const char* kFileName = "credentials.txt";  // file name in the persistent-data folder

    // Each change returns false when the file could not be written, or not
    // yet read (the change still holds in memory for this run).
    static bool Set(std::string_view key, std::string_view secret);
    static std::optional<std::string> Get(std::string_view key);
    static bool Has(std::string_view key);
    static bool Delete(std::string_view key);
    // Removes every secret and the file itself (even one that cannot be read).
    static bool DeleteAll();

    static std::filesystem::path FilePath();
    // Forgets what is in memory; the next use loads the file again.
    static void Reset();
};

}  // namespace engine
