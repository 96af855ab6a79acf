#include "foundation/text/NewsMarkup.h"

#include <memory>
#include <stdexcept>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace {

std::unique_ptr<icu::RegexPattern> Compile(const char* text) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexPattern> pattern(
        icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(text), 0, where, status));
    if (U_FAILURE(status) || !pattern) throw std::logic_error(std::string("news markup pattern: ") + u_errorName(status));
    return pattern;
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// The values of the first match of a pattern in a line: enough for the
// image rule, which never needs the whole split.
struct FirstMatch {
    bool found = false;
    std::string value;    // group 2
    std::string enclosed; // group 3
};

// The matcher of one of the two markup patterns for this thread, reset to
// the line (building a matcher allocates, so each thread keeps one of each);
// any other pattern gets a new one, held by `own`.
icu::RegexMatcher* MatcherFor(const icu::RegexPattern& pattern, const icu::UnicodeString& line,
                              std::unique_ptr<icu::RegexMatcher>& own) {
    thread_local std::unique_ptr<icu::RegexMatcher> image, link;
    std::unique_ptr<icu::RegexMatcher>* slot = &own;
    if (&pattern == &NewsMarkup::ImageRegex()) slot = &image;
    if (&pattern == &NewsMarkup::LinkRegex()) slot = &link;
    if (!*slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot->reset(pattern.matcher(status));
        if (U_FAILURE(status)) slot->reset();
        if (!*slot) return nullptr;
    }
    (*slot)->reset(line);
    return slot->get();
}

FirstMatch FindFirst(const icu::RegexPattern& pattern, const icu::UnicodeString& line) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> own;
    icu::RegexMatcher* matcher = MatcherFor(pattern, line, own);
    FirstMatch first;
    if (!matcher || !matcher->find(status) || U_FAILURE(status)) return first;
    first.found = true;
    first.value = ToUtf8(matcher->group(2, status));
    first.enclosed = ToUtf8(matcher->group(3, status));
    return first;
}

std::vector<std::string> SplitUnicode(const icu::RegexPattern& pattern, const icu::UnicodeString& line) {
    std::vector<std::string> parts;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> own;
    icu::RegexMatcher* matcher = MatcherFor(pattern, line, own);
    if (!matcher) return {ToUtf8(line)};
    const int32_t groups = matcher->groupCount();
    int32_t last = 0;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        parts.push_back(ToUtf8(icu::UnicodeString(line, last, start - last)));
        for (int32_t g = 1; g <= groups; ++g) parts.push_back(ToUtf8(matcher->group(g, status)));
        last = end;
    }
    parts.push_back(ToUtf8(icu::UnicodeString(line, last)));
    return parts;
}

}  // namespace

const char* NewsMarkup::KindName(Kind kind) {
    switch (kind) {
        case Kind::Text: return "Text";
        case Kind::HyperLink: return "HyperLink";
        case Kind::Image: return "Image";
    }
    return "Unknown";
}

const icu::RegexPattern& NewsMarkup::ImageRegex() {
    static const std::unique_ptr<icu::RegexPattern> pattern = Compile(ImagePattern);
    return *pattern;
}

const icu::RegexPattern& NewsMarkup::LinkRegex() {
    static const std::unique_ptr<icu::RegexPattern> pattern = Compile(LinkPattern);
    return *pattern;
}

std::vector<std::string> NewsMarkup::Split(const icu::RegexPattern& pattern, std::string_view line) {
    return SplitUnicode(pattern, icu::UnicodeString::fromUTF8(icu::StringPiece(line.data(), static_cast<int32_t>(line.size()))));
}

std::vector<std::string> NewsMarkup::Lines(std::string_view message) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\\' && i + 1 < message.size() && message[i + 1] == 'n') {
            lines.emplace_back();
            ++i;
        } else if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

std::optional<NewsMarkup::Piece> NewsMarkup::LinePiece(std::string_view line) {
    // Lines without an opening square bracket match neither pattern: most
    // lines are plain words and skip the conversion.
    if (line.find('[') == std::string_view::npos) return Piece{Kind::Text, std::string(line), {}};
    const icu::UnicodeString text =
        icu::UnicodeString::fromUTF8(icu::StringPiece(line.data(), static_cast<int32_t>(line.size())));
    if (FirstMatch image = FindFirst(ImageRegex(), text); image.found)
        return Piece{Kind::Image, std::move(image.enclosed), std::move(image.value)};
    std::vector<std::string> parts = SplitUnicode(LinkRegex(), text);
    if (parts.size() == 6) return Piece{Kind::HyperLink, parts[0] + parts[3] + parts[5], std::move(parts[2])};
    if (parts.size() > 6) return std::nullopt;  // two or more links
    return Piece{Kind::Text, std::string(line), {}};
}

std::vector<NewsMarkup::Piece> NewsMarkup::Pieces(std::string_view message) {
    std::vector<Piece> pieces;
    for (const std::string& line : Lines(message))
        if (std::optional<Piece> piece = LinePiece(line)) pieces.push_back(std::move(*piece));
    return pieces;
}
