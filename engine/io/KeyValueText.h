#pragma once
// engine::KeyValueText — the text form shared by the preference file and the
// credential file: a header line naming the file's kind and version, then one
// line per entry.
//
//   brawlden-preferences 1
//   i<TAB>HighScore<TAB>1200
//   f<TAB>Volume<TAB>0.75
//   s<TAB>Player name<TAB>Ann\tMarie
//
// Each entry line is a one-letter type, a tab, the key, a tab, the value and
// a line feed. In keys and values a backslash, a tab, a line feed, a carriage
// return and a NUL byte are written as \\, \t, \n, \r and \0; every other byte
// stands for itself. Any key or value therefore round-trips, whatever bytes it
// holds. A text that breaks these rules (wrong header, unknown escape, a line
// without its two tabs) is rejected as a whole.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/ReadFile.h"

namespace engine {

class KeyValueText {
public:
    struct Entry {
        char type = 's';    // one letter telling the reader how to read the value
        std::string key;    // the entry's key, any bytes
        std::string value;  // the value in text form, any bytes
    };

    // header is the first line without its line feed, e.g. "brawlden-preferences 1".
    static std::string Encode(std::string_view header, const std::vector<Entry>& entries);
    // False (with a reason, never quoting values) when the text is not in the form.
    static bool Decode(std::string_view text, std::string_view header, std::vector<Entry>& entries,
                       std::string* error = nullptr);

    // What reading a store file gave.
    enum class StoreRead {
        Read,        // entries hold the file's entries
        Missing,     // there is no file yet: no entries
        SetAside,    // the text was not in the form: moved aside (and logged); no entries
        Unreadable,  // the file could not be read (I/O error, no descriptors, a folder in its
                     // place): nothing was touched, nothing logged; `error` tells why
    };
    // Reads a store file in this form into entries, then hands them to
    // `check` (when given), which may reject them with a reason (an entry of
    // a type the store does not know). Only a text that is not in the form
    // is set aside: a read that fails says nothing about the file, which may
    // hold valid data that the next read gets. A malformed file that cannot
    // be moved aside counts as unreadable, so that no write replaces it.
    using EntryCheck = std::function<bool(std::vector<Entry>& entries, std::string& why)>;
    static StoreRead ReadStore(const std::filesystem::path& file, std::string_view header, std::string_view storeName,
                               std::vector<Entry>& entries, std::string* error = nullptr,
                               const EntryCheck& check = {});
    // Moves an unusable store file aside and logs why, so the next write of
    // the store cannot destroy what was in it. The copy gets the first free
    // name of "<file>.corrupt", "<file>.corrupt-2", "<file>.corrupt-3", ...:
    // an earlier copy is never replaced. storeName starts the log line
    // ("preferences", "credential store"). False (nothing logged, `error`
    // telling why) when the file could not be moved.
    static bool SetAside(const std::filesystem::path& file, std::string_view storeName, const std::string& why,
                         std::string* error = nullptr);

    // How ReadStore reads files: ReadFile, unless a test installs another
    // reader to make a read fail as a disk or a full descriptor table makes
    // it fail (no permission does that for root). Returns the reader it
    // replaces; an empty reader restores ReadFile.
    using FileReader = std::function<ReadStatus(const std::filesystem::path&, std::string&, std::string*)>;
    static FileReader SetFileReader(FileReader reader);

    static void AppendEscaped(std::string& out, std::string_view raw);
    static bool Unescape(std::string_view escaped, std::string& out);
};

}  // namespace engine
