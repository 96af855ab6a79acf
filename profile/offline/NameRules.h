#pragma once
// The player-name rules shared by the rename screen and the friend rows:
// the banned-word test over "offline/bannames" and the width-cut name.
//
// Width: a character of code 127 or below counts 1, one above counts 2,
// and one above U+FFFF (two UTF-16 units of 2 each) counts 4. The text is
// walked by code point, so a cut never splits a character; bytes that are
// not UTF-8 count as one character of width 2 each.
//
// Banned words: a text fails when it contains a row's word, compared byte
// by byte with ASCII letters folded to one case (an ordinal comparison
// ignoring case; no normalisation). The failing text and the word are
// written to the information log: a name is no secret. Rows without a word
// are skipped.

#include <string>
#include <string_view>
#include <vector>

namespace NameRules {

constexpr int kMaxNameWidth = 10;

// Whitespace removed (Util::ReplaceWhitespace), then cut at the first
// character that would take the width past kMaxNameWidth.
std::string GetValidNameStr(std::string_view text);
// The width of a text as above.
int NameWidth(std::string_view text);
// False when the text contains a banned word of the offline table (a
// missing table bans nothing).
bool IsBanNamePass(std::string_view text);
// The same test against a given list of words.
bool IsBanNamePass(std::string_view text, const std::vector<std::string>& words);
// Not empty, its own GetValidNameStr and passing IsBanNamePass.
bool IsValidName(std::string_view text);

}  // namespace NameRules
