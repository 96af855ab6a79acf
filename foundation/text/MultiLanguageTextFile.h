#pragma once
// MultiLanguageTextFile — the text form of one language of the text table.
//
//   zh                 the language tag (first line)
//   [Attribute]        a group header: '[' name ']' (text after the last ']' is ignored)
//   HP                 one text per line, text id = position in its group
//   [Rare]
//   N
//   \[R] line\nbreak   escapes: \n LF, \r CR, \\ backslash, \x -> x
//
// A line ends at CR, LF or CR LF; U+001A ends the text. Lines before the
// first header are no texts. The codec works on UTF-8 bytes: every character
// it looks at is ASCII, so byte and UTF-16 unit positions give the same lines.

#include <string>
#include <string_view>
#include <vector>

class MultiLanguageTextFile {
public:
    MultiLanguageTextFile() = delete;

    static constexpr char charEscape = '\\';                   // starts an escape
    static constexpr const char* charEscapeStr = "\\";         // the same as a text
    static constexpr char charNeedEscape[3] = {'\n', '\r', '\\'};  // characters written escaped
    static constexpr char charReplaceEscape[3] = {'n', 'r', '\\'}; // their escape letters, by position
    static constexpr char EOL_CHARS[3] = {'\r', '\n', '\x1a'};     // line breaks; U+001A also ends the text

    // The lines of a file text: CR, LF and CR LF each end a line; U+001A ends
    // the text; a break that is the last character opens no further line.
    static std::vector<std::string> SplitFileLine(std::string_view text);

    // One stored line read back: \n, \r and \\ as above, a backslash before
    // any other character gives that character, a final backslash stays.
    static std::string FromEscapedString(std::string_view text);

    // One text made storable: LF, CR and backslash escaped. A leading '[' is
    // left alone here; the file writer puts a backslash before it.
    static std::string ToEscapedString(std::string_view text);

    // Whether the text starts with a UTF-8 byte-order mark (U+FEFF).
    static bool HasByteOrderMark(std::string_view text);
};
