/*
 * Turns entries into escaped, tab-separated lines and back, and reads whole store files in that
 * form. ReadStore gets the text through the installed reader or ReadFile, passes it to Decode and
 * then to the caller's check, and calls SetAside when either rejects it. Escaping keeps raw tabs
 * and line feeds out of keys and values, which is what lets Decode split on them. The installed
 * reader is the only state kept between calls.
 */
#include "engine/io/KeyValueText.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "engine/core/app/Log.h"
#include "engine/io/AtomicWrite.h"
#include "engine/io/ReadFile.h"

namespace engine {
namespace {

KeyValueText::FileReader& Reader() {
    static KeyValueText::FileReader reader;
    return reader;
}

}  // namespace

KeyValueText::FileReader KeyValueText::SetFileReader(FileReader reader) { return std::exchange(Reader(), std::move(reader)); }

// Adds to the end of out without clearing it, so Encode can build the whole text in one string.
void KeyValueText::AppendEscaped(std::string& out, std::string_view raw) {
    for (char c : raw) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            default: out.push_back(c);
        }
    }
}

// Unlike AppendEscaped this replaces out; after a false return out holds only the part read so
// far.
bool KeyValueText::Unescape(std::string_view escaped, std::string& out) {
    out.clear();
    for (size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        // Also catches a third tab in a line, since Decode splits at the first two and leaves the
        // rest in the value.
        if (c == '\t' || c == '\n' || c == '\r') return false;  // must have been escaped
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        // Moves on to the letter after the backslash; a backslash at the very end has none and is
        // refused.
        if (++i >= escaped.size()) return false;
        switch (escaped[i]) {
            case '\\': out.push_back('\\'); break;
            case 't': out.push_back('\t'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case '0': out.push_back('\0'); break;
            default: return false;
        }
    }
    return true;
}

// The type is written unescaped, so it must not be a tab or a line feed, or Decode will refuse the
// text.
std::string KeyValueText::Encode(std::string_view header, const std::vector<Entry>& entries) {
    std::string out;
    out.append(header);
    out.push_back('\n');
    for (const Entry& e : entries) {
        out.push_back(e.type);
        out.push_back('\t');
        AppendEscaped(out, e.key);
        out.push_back('\t');
        AppendEscaped(out, e.value);
        out.push_back('\n');
    }
    return out;
}

bool KeyValueText::Decode(std::string_view text, std::string_view header, std::vector<Entry>& entries,
                          std::string* error) {
    entries.clear();
    // Every failure empties entries, so a caller never gets the first half of a bad file.
    auto fail = [&](const std::string& why) {
        entries.clear();
        if (error) *error = why;
        return false;
    };
    size_t lineStart = 0;
    int lineNumber = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();  // a last line may lack its line feed
        const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        // After a last line without a line feed this is size + 1, which also ends the loop. A
        // final line feed gives exactly size, so no empty extra line is read.
        lineStart = lineEnd + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != header) return fail("line 1: not a \"" + std::string(header) + "\" file");
            continue;
        }
        const size_t firstTab = line.find('\t');
        // A missing first tab is passed on as npos, because npos + 1 would wrap round to 0.
        const size_t secondTab = firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
        // The first tab at index 1 means a type of exactly one character. In
        // "i<TAB>HighScore<TAB>1200" the tabs are at 1 and 11, so the key is the 11 - 1 - 1 = 9
        // characters from index 2. An empty line fails here too.
        if (firstTab != 1 || secondTab == std::string_view::npos)
            return fail("line " + std::to_string(lineNumber) + ": not a type, key and value");
        Entry entry;
        entry.type = line[0];
        if (!Unescape(line.substr(firstTab + 1, secondTab - firstTab - 1), entry.key) ||
            !Unescape(line.substr(secondTab + 1), entry.value))
            return fail("line " + std::to_string(lineNumber) + ": bad escape");
        entries.push_back(std::move(entry));
    }
    if (lineNumber == 0) return fail("empty file");
    return true;
}

KeyValueText::StoreRead KeyValueText::ReadStore(const std::filesystem::path& file, std::string_view header,
                                                std::string_view storeName, std::vector<Entry>& entries,
                                                std::string* error, const EntryCheck& check) {
    entries.clear();
    std::string text, why;
    const ReadStatus status = Reader() ? Reader()(file, text, &why) : ReadFile(file, text, &why);
    if (status == ReadStatus::NotFound) return StoreRead::Missing;
    if (status == ReadStatus::Error) {
        if (error) *error = why;
        return StoreRead::Unreadable;
    }
    // check runs only on entries that decoded, and whichever step refuses leaves its reason in
    // why.
    if (Decode(text, header, entries, &why) && (!check || check(entries, why))) return StoreRead::Read;
    // After a refusal by check the entries are still filled, so they are dropped here.
    entries.clear();
    if (SetAside(file, storeName, file.string() + " is malformed (" + why + ")", error)) return StoreRead::SetAside;
    return StoreRead::Unreadable;
}


bool KeyValueText::SetAside(const std::filesystem::path& file, std::string_view storeName, const std::string& why,
                            std::string* error) {
    constexpr int kMaxCopies = 1000;  // a bound, so that a folder full of copies cannot loop for ever
    std::filesystem::path aside;
    int code = EEXIST;
    // Starting code at EEXIST lets the first pass run. Only a taken name leads to another try;
    // success or any other error ends the loop, and 1000 taken names leave EEXIST, reported as a
    // failure below.
    for (int n = 1; n <= kMaxCopies && code == EEXIST; ++n) {
        aside = file;
        // += extends the file name itself, where /= would add a folder level: "preferences.txt"
        // gives "preferences.txt.corrupt", then "preferences.txt.corrupt-2".
        aside += n == 1 ? std::string(".corrupt") : ".corrupt-" + std::to_string(n);
        code = RenameNoReplace(file, aside);
    }
    if (code != 0) {
        if (error) *error = why + "; could not move it aside (" + std::generic_category().message(code) + ")";
        return false;
    }
    Log::Error(std::string(storeName) + ": " + why + "; moved it to " + aside.string() + "; starting empty");
    return true;
}

}  // namespace engine
