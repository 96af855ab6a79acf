#pragma once
// engine::Preferences — the game's stored preferences: small float, int and
// text values by key that outlive the process (settings, top scores, input
// maps).
//
// Changes stay in memory; at the end of every frame and at quit the
// Application's preferences writer (an engine module, the last at the end of
// the frame) calls FlushIfDirty(), which writes the file only when something
// changed since the last write. Each Application starts with the store as
// the file holds it (pending changes are written first). Writes are atomic
// (AtomicWrite), so the file on disk is always a complete earlier state. A failed write is logged once, stays
// pending and is tried again at the next flush.
//
// Each key holds one value of one type; reading a key with a getter of
// another type gives the default, as does reading a missing key. Setting a
// key to the value (and type) it already holds is not a change.
//
// File: "preferences.txt" in the persistent-data folder, the KeyValueText
// form with header "brawlden-preferences 1" and types 'f' (float, shortest
// text that reads back to the same float), 'i' (32-bit int) and 's' (text),
// keys in byte order. The file is loaded on first use from the folder
// current at that moment; a missing file is an empty store; a malformed one
// is moved aside (to a new "<file>.corrupt…" name, see KeyValueText),
// logged, and the store starts empty.
//
// A file that exists but cannot be read (an I/O error, too many open files,
// a folder in its place) is not corruption: it is left as it is, the error
// is logged once, and the store stays unloaded and tries the read again at
// every use. Until a read succeeds, getters see only the values set since,
// and nothing is written, so the file's values cannot be lost; then the
// changes made meanwhile (sets and deletes) are applied over the file's
// values and written at the next flush. Changes still unsaved when the
// store is dropped (at quit) are reported as lost.
//
// DeleteAll also empties the credential store. Main-thread only (checked in
// debug builds).

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
public:
    static constexpr const char* kFileName = "preferences.txt";  // file name in the persistent-data folder

    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Empties the store; the file's values are no longer wanted, so this
    // holds (and is written) even while the file cannot be read.
    static void DeleteAll();

    // True when something changed since the last successful write.
    static bool IsDirty();
    // Writes now when something changed; true when nothing was pending or
    // the write succeeded (false while the file cannot be read).
    static bool FlushIfDirty();
    // Writes now whatever the state; true on success (false while the file cannot be read).
    static bool Flush();

    static std::filesystem::path FilePath();
    // Forgets everything in memory, unwritten changes included; the next use
    // loads the file again (from the persistent-data folder current then).
    static void Reset();
};

}  // namespace engine
