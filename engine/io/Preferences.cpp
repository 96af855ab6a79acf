#include "engine/io/Preferences.h"

#include <charconv>
#include <cstring>
#include <map>
#include <set>
#include <system_error>
#include <variant>
#include <vector>

#include "engine/core/app/Application.h"
#include "engine/core/app/Log.h"
#include "engine/core/app/MainThread.h"
#include "engine/core/app/Static.h"
#include "engine/core/errors/Exceptions.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/KeyValueText.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "brawlden-preferences 1";

using Value = std::variant<float, int, std::string>;

/*
 * The store is loaded once its file has been read, found missing, or found
 * malformed and set aside. While the file exists but cannot be read (an I/O
 * error, no free descriptors, a folder in its place) the store stays
 * unloaded and nothing is written, since the file may hold valid values:
 * `values` then holds only the changes made meanwhile, `deleted` the keys
 * deleted meanwhile, and every use tries the read again. Once a read
 * succeeds, those changes are applied over the file's values and written.
 */
struct PreferenceState {
    bool loaded = false;                               // the file was read (or is missing, or was set aside)
    bool dirty = false;                                // changed since the last successful write
    bool failureReported = false;                      // the current run of failed writes was logged
    std::string readFailure;                           // the read error last logged; empty after a read
    std::filesystem::path file;                        // where the store is loaded from (fixed at first use)
    std::map<std::string, Value, std::less<>> values;  // key -> value (unloaded: the changes made meanwhile)
    std::set<std::string, std::less<>> deleted;        // unloaded: the keys deleted meanwhile
};

PreferenceState& State() {
    MainThread::Check("engine::Preferences");
    static PreferenceState s;
    return s;
}

/*
 * The writer of changed preferences is a module of each Application, added
 * when the store is first loaded in it: at the end of every frame (the last
 * module there, so what other modules change in that frame is written
 * too), and after quitting, it writes pending changes. The reset that every
 * Application runs at creation and destruction writes what is still pending
 * (changes made while its modules were destroyed, say) and then forgets the
 * store, so the next Application reads the file afresh.
 */
class PreferencesWriter final : public EngineModule {
public:
    PreferencesWriter() : EngineModule(ModuleOrder::Preferences) {}
    void OnEndOfFrame() override { Preferences::FlushIfDirty(); }
};

void HookIntoTheFrameLoop() {
    static const bool registered = [] {
        StaticResets::Register([] {
            if (!Preferences::FlushIfDirty())
                Log::Error("preferences: changes not saved to " + State().file.string() +
                           " are lost (the file could not be read or written)");
            Preferences::Reset();
        });
        return true;
    }();
    (void)registered;
    Application* app = Application::Current();
    if (!app || Application::GetModule<PreferencesWriter>()) return;
    try {
        app->AddModule<PreferencesWriter>();
    } catch (const InvalidOperationException&) {
        // The Application is tearing its modules down: its reset writes.
    }
}

bool SameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        // Bitwise, so that NaN equals NaN and -0 differs from 0: both read back as written.
        const float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool Decode(std::vector<KeyValueText::Entry>& entries, std::map<std::string, Value, std::less<>>& values,
            std::string& error) {
    for (auto& entry : entries) {
        Value value;
        switch (entry.type) {
            case 'f': {
                float f = 0;
                if (!ParseNumber(entry.value, f)) {
                    error = "a float entry that is not a number";
                    return false;
                }
                value = f;
                break;
            }
            case 'i': {
                int i = 0;
                if (!ParseNumber(entry.value, i)) {
                    error = "an int entry that is not a 32-bit integer";
                    return false;
                }
                value = i;
                break;
            }
            case 's': value = std::move(entry.value); break;
            default: error = "an entry of unknown type"; return false;
        }
        values[std::move(entry.key)] = std::move(value);
    }
    return true;
}

// Reads the file unless the store is loaded; a failed read leaves it
// unloaded and is logged once (until a read succeeds or the cause changes).
// The store with its file chosen (the folder current at first use) and
// hooked into the frame loop, read or not.
PreferenceState& Located() {
    PreferenceState& s = State();
    if (s.file.empty()) {
        HookIntoTheFrameLoop();
        s.file = Folders::PersistentDataPath() / Preferences::kFileName;
    }
    return s;
}

PreferenceState& Loaded() {
    PreferenceState& s = Located();
    if (s.loaded) return s;

    std::map<std::string, Value, std::less<>> stored;
    std::vector<KeyValueText::Entry> entries;
    std::string error;
    const auto read = KeyValueText::ReadStore(
        s.file, kHeader, "preferences", entries, &error,
        [&stored](std::vector<KeyValueText::Entry>& all, std::string& why) {
            if (Decode(all, stored, why)) return true;
            stored.clear();
            return false;
        });
    if (read == KeyValueText::StoreRead::Unreadable) {
        if (error != s.readFailure) {
            Log::Error("preferences: " + error + "; keeping the file as it is and trying again on next use");
            s.readFailure = error;
        }
        return s;
    }
    if (!s.readFailure.empty()) Log::Info("preferences: read " + s.file.string() + " again");
    s.readFailure.clear();
    // What changed while the file could not be read goes over its values.
    for (const std::string& key : s.deleted) stored.erase(key);
    for (auto& [key, value] : s.values) stored[key] = std::move(value);
    s.values = std::move(stored);
    s.deleted.clear();
    s.loaded = true;
    return s;
}

void Put(std::string_view key, Value value) {
    PreferenceState& s = Loaded();
    const auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        s.values.emplace(std::string(key), std::move(value));
    }
    if (const auto d = s.deleted.find(key); d != s.deleted.end()) s.deleted.erase(d);
    s.dirty = true;
}

template <class T>
const T* Find(std::string_view key) {
    const PreferenceState& s = Loaded();
    const auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

bool Write(PreferenceState& s) {
    std::vector<KeyValueText::Entry> entries;
    entries.reserve(s.values.size());
    for (const auto& [key, value] : s.values) {
        if (const float* f = std::get_if<float>(&value)) entries.push_back({'f', key, FloatText(*f)});
        else if (const int* i = std::get_if<int>(&value)) entries.push_back({'i', key, std::to_string(*i)});
        else entries.push_back({'s', key, std::get<std::string>(value)});
    }
    std::string error;
    if (!AtomicWrite(s.file, KeyValueText::Encode(kHeader, entries), &error)) {
        if (!s.failureReported) Log::Error("preferences: " + error + " (will retry)");
        s.failureReported = true;
        return false;
    }
    if (s.failureReported) Log::Info("preferences: written again to " + s.file.string());
    s.failureReported = false;
    s.dirty = false;
    return true;
}

}  // namespace

void Preferences::SetFloat(std::string_view key, float value) { Put(key, value); }
void Preferences::SetInt(std::string_view key, int value) { Put(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    const float* f = Find<float>(key);
    return f ? *f : defaultValue;
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    const int* i = Find<int>(key);
    return i ? *i : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    const std::string* text = Find<std::string>(key);
    return text ? *text : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) {
    const PreferenceState& s = Loaded();
    return s.values.find(key) != s.values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    PreferenceState& s = Loaded();
    if (!s.loaded) {
        // The file may hold the key: remember to delete it there too.
        s.values.erase(std::string(key));
        s.deleted.emplace(key);
        s.dirty = true;
        return;
    }
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Preferences::DeleteAll() {
    PreferenceState& s = Located();  // nothing of the file is wanted: no need to read it
    if (!s.values.empty() || !s.loaded) s.dirty = true;
    s.values.clear();
    s.deleted.clear();
    s.loaded = true;
    CredentialStore::DeleteAll();
}

bool Preferences::IsDirty() { return State().dirty; }

bool Preferences::FlushIfDirty() {
    PreferenceState& s = State();
    if (!s.dirty) return true;
    if (!Loaded().loaded) return false;  // never written over a file that could not be read
    return Write(s);
}

bool Preferences::Flush() {
    PreferenceState& s = Loaded();
    return s.loaded && Write(s);
}

std::filesystem::path Preferences::FilePath() { return Loaded().file; }

void Preferences::Reset() { State() = PreferenceState{}; }

}  // namespace engine
