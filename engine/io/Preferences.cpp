#include "engine/io/Preferences.h"

#include <charconv>
#include <cstring>
#include <map>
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

struct PreferenceState {
    bool loaded = false;                               // the file has been read
    bool dirty = false;                                // changed since the last successful write
    bool failureReported = false;                      // the current run of failed writes was logged
    std::filesystem::path file;                        // where the store was loaded from
    std::map<std::string, Value, std::less<>> values;  // key -> value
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
            Preferences::FlushIfDirty();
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

PreferenceState& Loaded() {
    PreferenceState& s = State();
    if (s.loaded) return s;
    HookIntoTheFrameLoop();
    s.loaded = true;
    s.dirty = false;
    s.file = Folders::PersistentDataPath() / Preferences::kFileName;
    s.values.clear();

    std::vector<KeyValueText::Entry> entries;
    if (!KeyValueText::ReadStore(s.file, kHeader, "preferences", entries)) return s;
    std::string error;
    if (!Decode(entries, s.values, error)) {
        s.values.clear();
        KeyValueText::SetAside(s.file, "preferences", s.file.string() + " is malformed (" + error + ")");
    }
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
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    s.dirty = true;
}

void Preferences::DeleteAll() {
    PreferenceState& s = Loaded();
    if (!s.values.empty()) s.dirty = true;
    s.values.clear();
    CredentialStore::DeleteAll();
}

bool Preferences::IsDirty() { return State().loaded && State().dirty; }

bool Preferences::FlushIfDirty() {
    PreferenceState& s = State();
    if (!s.loaded || !s.dirty) return true;
    return Write(s);
}

bool Preferences::Flush() { return Write(Loaded()); }

std::filesystem::path Preferences::FilePath() { return Loaded().file; }

void Preferences::Reset() { State() = PreferenceState{}; }

}  // namespace engine
