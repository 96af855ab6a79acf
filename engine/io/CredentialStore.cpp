#include "engine/io/CredentialStore.h"

#include <sys/stat.h>

#include <map>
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

struct CredentialState {
    bool loaded = false;                                    // the file has been read
    std::filesystem::path file;                             // where the store was loaded from
    std::map<std::string, std::string, std::less<>> secrets;  // key -> secret
};

CredentialState& State() {
    MainThread::Check("engine::CredentialStore");
    static CredentialState s;
    // Each Application reads the store afresh (everything is on disk already).
    static const int resetId = StaticResets::Register([] { CredentialStore::Reset(); });
    (void)resetId;
    return s;
}

CredentialState& Loaded() {
    CredentialState& s = State();
    if (s.loaded) return s;
    s.loaded = true;
    s.file = Folders::PersistentDataPath() / CredentialStore::kFileName;
    s.secrets.clear();

    std::vector<KeyValueText::Entry> entries;
    if (!KeyValueText::ReadStore(s.file, kHeader, "credential store", entries)) return s;
    for (auto& entry : entries) {
        if (entry.type != 's') {
            s.secrets.clear();
            KeyValueText::SetAside(s.file, "credential store", s.file.string() + " has an entry of unknown type");
            return s;
        }
        s.secrets[std::move(entry.key)] = std::move(entry.value);
    }
    // The file must stay owner-only even if something widened it.
    struct stat info {};
    if (::stat(s.file.c_str(), &info) == 0 && (info.st_mode & 077) != 0) {
        if (::chmod(s.file.c_str(), 0600) == 0) Log::Warning("credential store: " + s.file.string() + " was readable by others; restricted to its owner");
        else Log::Error("credential store: " + s.file.string() + " is readable by others and could not be restricted");
    }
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
    const auto it = s.secrets.find(key);
    if (it == s.secrets.end()) return true;
    s.secrets.erase(it);
    return Write(s);
}

bool CredentialStore::DeleteAll() {
    CredentialState& s = Loaded();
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

void CredentialStore::Reset() {
    CredentialState& s = State();
    s.loaded = false;
    s.file.clear();
    s.secrets.clear();
}

}  // namespace engine
