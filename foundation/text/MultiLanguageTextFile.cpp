/*
 * Cuts a language file's text into lines and converts single lines between stored and in-memory
 * form. Splitting must come before unescaping, because FromEscapedString produces real line breaks
 * that SplitFileLine would cut at. The functions share only the constant character tables and keep
 * no state.
 */
#include "foundation/text/MultiLanguageTextFile.h"

std::vector<std::string> MultiLanguageTextFile::SplitFileLine(std::string_view text) {
    std::vector<std::string> lines;
    lines.reserve(text.size() / 40 + 4);
    size_t pos = 0;
    while (pos < text.size()) {
        // The length 3 is passed explicitly because EOL_CHARS is a plain array without a
        // terminating null.
        const size_t end = text.find_first_of(std::string_view(EOL_CHARS, 3), pos);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(pos));
            break;
        }
        lines.emplace_back(text.substr(pos, end - pos));
        if (text[end] == '\x1a') break;  // end-of-text mark: nothing after it is read
        pos = end + 1;
        // Skips the LF of a CR LF pair, which would otherwise add an empty line after each such
        // break.
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

std::string MultiLanguageTextFile::FromEscapedString(std::string_view text) {
    if (text.find(charEscape) == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != charEscape || i + 1 == text.size()) {
            out.push_back(c);
            continue;
        }
        // Consumes the escaped character too, so two backslashes followed by n give one backslash
        // and a plain n, not a line feed.
        const char next = text[++i];
        if (next == 'n') {
            out.push_back('\n');
        } else if (next == 'r') {
            out.push_back('\r');
        } else {
            out.push_back(next);  // covers the escaped backslash as well
        }
    }
    return out;
}

std::string MultiLanguageTextFile::ToEscapedString(std::string_view text) {
    if (text.find_first_of("\n\r\\") == std::string_view::npos) return std::string(text);
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        bool escaped = false;
        for (int k = 0; k < 3; ++k) {
            if (c == charNeedEscape[k]) {
                out.push_back(charEscape);
                out.push_back(charReplaceEscape[k]);
                escaped = true;
                break;
            }
        }
        if (!escaped) out.push_back(c);
    }
    return out;
}

bool MultiLanguageTextFile::HasByteOrderMark(std::string_view text) {
    return text.size() >= 3 && text.compare(0, 3, "\xef\xbb\xbf") == 0;
}
