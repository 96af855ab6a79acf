#include "engine/io/CredentialStore.h"

#include <sys/stat.h>

#include <map>
#include <set>
#include <system_error>
#include <vector>

#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/Static.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/Folders.h"
#include "engine/io/KeyValueText.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "brawlden-credentials 1";

/*
 * Loaded once the file has been read, found missing, or found malformed and
 * set aside. While the file exists but cannot be read, the store stays
 * unloaded and never writes (the file may hold the saved login): `secrets`
 * then holds only what was set meanwhile and `deleted` what was deleted
 * meanwhile, and every use tries the read again. The first read that works
 * applies those changes over the file's secrets and writes the result.
 */
struct CredentialState {
    bool loaded = false;                                      // the file was read (or is missing, or was set aside)
    std::string readFailure;                                  // the read error last logged; empty after a read
    std::filesystem::path file;                               // where the store is loaded from (fixed at first use)
    std::map<std::string, std::string, std::less<>> secrets;  // key -> secret (unloaded: those set meanwhile)
    std::set<std::string, std::less<>> deleted;               // unloaded: keys deleted meanwhile
};

bool Write(CredentialState& s);

CredentialState& State() {
    MainThread::Check("engine::CredentialStore");
    static CredentialState s;
    // Each Application reads the store afresh (everything is on disk already,
    // unless the file could not be read: that loss is reported).
    static const int resetId = StaticResets::Register([] {
        CredentialState& state = State();
        if (!state.loaded && (!state.secrets.empty() || !state.deleted.empty()))
            Log::Error("credential store: " + std::to_string(state.secrets.size() + state.deleted.size()) +
                       " changes not saved to " + state.file.string() + " are lost (the file could not be read)");
        CredentialStore::Reset();
    });
    (void)resetId;
    return s;
}

// Reads the file unless the store is loaded; a failed read leaves it
// unloaded and is logged once (until a read succeeds or the cause changes).
// The store with its file chosen (the folder current at first use), read or not.
CredentialState& Located() {
    CredentialState& s = State();
    if (s.file.empty()) s.file = Folders::PersistentDataPath() / CredentialStore::kFileName;
    return s;
}

CredentialState& Loaded() {
    CredentialState& s = Located();
    if (s.loaded) return s;

    // The file must stay owner-only even if something widened it: narrowed
    // before it is read, so that a copy set aside keeps its secrets private too.
    struct stat info {};
    if (::stat(s.file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0) {
        if (::chmod(s.file.c_str(), 0600) == 0) Log::Warning("credential store: " + s.file.string() + " was readable by others; restricted to its owner");
        else Log::Error("credential store: " + s.file.string() + " is readable by others and could not be restricted");
    }

    std::vector<KeyValueText::Entry> entries;
    std::string error;
    const auto read = KeyValueText::ReadStore(s.file, kHeader, "credential store", entries, &error,
                                              [](std::vector<KeyValueText::Entry>& all, std::string& why) {
                                                  for (const auto& entry : all)
                                                      if (entry.type != 's') {
                                                          why = "an entry of unknown type";
                                                          return false;
                                                      }
                                                  return true;
                                              });
    if (read == KeyValueText::StoreRead::Unreadable) {
        // The cause only: a message never shows the file's contents.
        if (error != s.readFailure) {
            Log::Error("credential store: " + error + "; keeping the file as it is and trying again on next use");
            s.readFailure = error;
        }
        return s;
    }
    if (!s.readFailure.empty()) Log::Info("credential store: read " + s.file.string() + " again");
    s.readFailure.clear();
    const bool changedMeanwhile = !s.secrets.empty() || !s.deleted.empty();
    std::map<std::string, std::string, std::less<>> stored;
    for (auto& entry : entries) stored[std::move(entry.key)] = std::move(entry.value);
    for (const std::string& key : s.deleted) stored.erase(key);
    for (auto& [key, secret] : s.secrets) stored[key] = std::move(secret);
    s.secrets = std::move(stored);
    s.deleted.clear();
    s.loaded = true;
    if (changedMeanwhile) Write(s);  // changes are written at once, as soon as they can be
    return s;
}

bool Write(CredentialState& s) {
    std::vector<KeyValueText::Entry> entries;
    entries.reserve(s.secrets.size());
    for (const auto& [key, secret] : s.secrets) entries.push_back({'s', key, secret});
    std::string error;
    if (!AtomicWrite(s.file, KeyValueText::Encode(kHeader, entries), &error, FileAccess::OwnerOnly)) {
        Log::Error("credential store: " + error);
        return false;
    }
    return true;
}

}  // namespace

bool CredentialStore::Set(std::string_view key, std::string_view secret) {
    CredentialState& s = Loaded();
    s.secrets[std::string(key)] = std::string(secret);
    if (!s.loaded) {
        s.deleted.erase(std::string(key));
        return false;  // kept in memory; written once the file can be read
    }
    return Write(s);
}

std::optional<std::string> CredentialStore::Get(std::string_view key) {
    CredentialState& s = Loaded();
    const auto it = s.secrets.find(key);
    if (it == s.secrets.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Has(std::string_view key) {
    const CredentialState& s = Loaded();
    return s.secrets.find(key) != s.secrets.end();
}

bool CredentialStore::Delete(std::string_view key) {
    CredentialState& s = Loaded();
    if (!s.loaded) {
        s.secrets.erase(std::string(key));
        s.deleted.emplace(key);
        return false;  // deleted from the file once it can be read
    }
    const auto it = s.secrets.find(key);
    if (it == s.secrets.end()) return true;
    s.secrets.erase(it);
    return Write(s);
}

bool CredentialStore::DeleteAll() {
    CredentialState& s = Located();  // nothing of the file is wanted: no need to read it
    s.loaded = true;
    s.deleted.clear();
    s.secrets.clear();
    std::error_code ec;
    std::filesystem::remove(s.file, ec);
    if (ec) {
        Log::Error("credential store: cannot remove " + s.file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::filesystem::path CredentialStore::FilePath() { return Loaded().file; }

void CredentialStore::Reset() { State() = CredentialState{}; }

}  // namespace engine
