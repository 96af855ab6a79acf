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
#include <string>
#include <string_view>
#include <vector>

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

    // Reads a store file in this form into entries. A missing file gives no
    // entries and true; a file that cannot be read or is not in the form is
    // moved aside (SetAside) and gives no entries and false.
    static bool ReadStore(const std::filesystem::path& file, std::string_view header, std::string_view storeName,
                          std::vector<Entry>& entries);
    // Moves an unusable store file to "<file>.corrupt" and logs why, so the
    // next write of the store cannot destroy what was in it. storeName starts
    // the log line ("preferences", "credential store").
    static void SetAside(const std::filesystem::path& file, std::string_view storeName, const std::string& why);

    static void AppendEscaped(std::string& out, std::string_view raw);
    static bool Unescape(std::string_view escaped, std::string& out);
};

}  // namespace engine
