#pragma once
// NewsMarkup — the line markup of news messages, shared by the campaign's
// and the arena's news agents. A message becomes at most one piece per line:
//
// - "\n" written as the two characters backslash and n counts as a line
//   feed; the message splits at every line feed (code 10) and keeps empty
//   lines, so a message ending in a line break ends with an empty line and
//   an empty message is one empty line. A carriage return stays in its line.
// - A line the image pattern matches anywhere is an image piece: address =
//   the first tag's value, text = its enclosed text; the words around the
//   markup are dropped.
// - Otherwise a line with exactly one match of the link pattern is a link
//   piece: address = the tag's value, text = the words before, inside and
//   after the markup joined with nothing between; two or more links give no
//   piece for the line.
// - Any other line is a text piece holding the line unchanged (its bytes as
//   given, also when they are not well-formed UTF-8).
//
// The patterns (ImagePattern, LinkPattern; case-sensitive, no options) run
// on ICU's regular expressions, compiled once on first use and shared by
// every conversion: ICU's matcher keeps its backtracking state on the heap,
// so a long line cannot exhaust the call stack. Where a match can start is
// found in one pass over the line (the patterns leave no choice), so lines
// of many unclosed tags cost linear time; ICU matches at those places. Lines are matched in UTF-16;
// matched parts come back as UTF-8 (ill-formed input reads as U+FFFD).
// Thread-safe: the compiled patterns are immutable, and each thread keeps
// its own matcher of each (building one allocates).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

class NewsMarkup {
public:
    enum class Kind : int32_t { Text = 0, HyperLink = 1, Image = 2 };
    // "Text", "HyperLink" or "Image".
    static const char* KindName(Kind kind);

    // One display piece, neutral form; each agent copies it into its own type.
    struct Piece {
        Kind kind = Kind::Text;
        std::string text;     // words of a text or link piece; the press action of an image
        std::string address;  // link target or picture address; empty for a text piece

        bool operator==(const Piece&) const = default;
    };

    static constexpr const char* ImagePattern = R"((\[img#([^\]]+)\])([^\[]*)(\[/img\]))";
    static constexpr const char* LinkPattern = R"((\[url#([^\]]+)\])([^\[]*)(\[/url\]))";

    // The compiled patterns (built on first use).
    static const icu::RegexPattern& ImageRegex();
    static const icu::RegexPattern& LinkRegex();

    // The lines of a message after the backslash-n replacement.
    static std::vector<std::string> Lines(std::string_view message);
    // The piece of one line; none for a line with two or more links.
    static std::optional<Piece> LinePiece(std::string_view line);
    // The pieces of a whole message, in line order.
    static std::vector<Piece> Pieces(std::string_view message);

    // The line split at every match of `pattern`, keeping each match's
    // captured groups between the texts around it: k matches of a pattern of
    // g groups give k * (g + 1) + 1 parts; no match gives the line itself.
    static std::vector<std::string> Split(const icu::RegexPattern& pattern, std::string_view line);
};
