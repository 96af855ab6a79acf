#include "foundation/text/NewsMarkup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// Where the markup patterns match, found in one pass. Their structure
// leaves no choice: the tag's value runs to the first "]" after "[tag#"
// (and must not be empty), the enclosed text to the next "[", which must
// open "[/tag]". A matcher trying every "[tag#" in turn rescans the value
// each time, quadratic in a line of many unclosed openings; these tables
// name the one place a match can start, where ICU's matcher then matches.
class TagScan {
public:
    TagScan(const icu::UnicodeString& line, const char* tag) : m_Line(line) {
        for (const char* c = tag; *c; ++c) m_Tag.push_back(static_cast<char16_t>(*c));
        const int32_t n = line.length();
        m_NextClose.assign(static_cast<size_t>(n) + 1, n);
        m_NextOpen.assign(static_cast<size_t>(n) + 1, n);
        for (int32_t i = n - 1; i >= 0; --i) {
            const char16_t c = line.charAt(i);
            m_NextClose[static_cast<size_t>(i)] = c == u']' ? i : m_NextClose[static_cast<size_t>(i) + 1];
            m_NextOpen[static_cast<size_t>(i)] = c == u'[' ? i : m_NextOpen[static_cast<size_t>(i) + 1];
        }
    }
    // The start of the first match at or after `from`, or -1.
    int32_t Next(int32_t from) const {
        const int32_t n = m_Line.length();
        const auto tagLength = static_cast<int32_t>(m_Tag.size());
        for (int32_t p = m_NextOpen[static_cast<size_t>(std::min(std::max(from, 0), n))]; p < n;
             p = m_NextOpen[static_cast<size_t>(p) + 1]) {
            if (!Holds(p, u"[", tagLength, u"#")) continue;
            const int32_t valueStart = p + 2 + tagLength;
            const int32_t close = m_NextClose[static_cast<size_t>(std::min(valueStart, n))];
            if (close >= n || close == valueStart) continue;
            const int32_t closing = m_NextOpen[static_cast<size_t>(close) + 1];
            if (closing < n && Holds(closing, u"[/", tagLength, u"]")) return p;
        }
        return -1;
    }

private:
    // Whether the line holds `before`, the tag and `after` at `at`.
    bool Holds(int32_t at, const char16_t* before, int32_t tagLength, const char16_t* after) const {
        const std::u16string_view b(before), a(after);
        const int32_t length = static_cast<int32_t>(b.size()) + tagLength + static_cast<int32_t>(a.size());
        if (at + length > m_Line.length()) return false;
        int32_t i = at;
        for (char16_t c : b)
            if (m_Line.charAt(i++) != c) return false;
        for (char16_t c : m_Tag)
            if (m_Line.charAt(i++) != c) return false;
        for (char16_t c : a)
            if (m_Line.charAt(i++) != c) return false;
        return true;
    }

    const icu::UnicodeString& m_Line;
    std::u16string m_Tag;
    std::vector<int32_t> m_NextClose;  // the first "]" at or after each place (the length: none)
    std::vector<int32_t> m_NextOpen;   // the first "[" at or after each place
};

// The tag of one of the two markup patterns; none for any other pattern.
const char* TagOf(const icu::RegexPattern& pattern) {
    if (&pattern == &NewsMarkup::ImageRegex()) return "img";
    if (&pattern == &NewsMarkup::LinkRegex()) return "url";
    return nullptr;
}

// The next match of the matcher's pattern from `from`: straight at the place
// the scan names for the markup patterns, else ICU's own search.
bool FindFrom(icu::RegexMatcher& matcher, const TagScan* scan, int32_t from, UErrorCode& status) {
    if (scan == nullptr) return from == 0 ? matcher.find(status) : matcher.find(from, status);
    const int32_t start = scan->Next(from);
    return start >= 0 && matcher.find(start, status) && U_SUCCESS(status);
}

FirstMatch FindFirst(const icu::RegexPattern& pattern, const icu::UnicodeString& line) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> own;
    icu::RegexMatcher* matcher = MatcherFor(pattern, line, own);
    FirstMatch first;
    if (!matcher) return first;
    const char* tag = TagOf(pattern);
    const std::optional<TagScan> scan = tag ? std::optional<TagScan>(std::in_place, line, tag) : std::nullopt;
    if (!FindFrom(*matcher, scan ? &*scan : nullptr, 0, status) || U_FAILURE(status)) return first;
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
    const char* tag = TagOf(pattern);
    const std::optional<TagScan> scan = tag ? std::optional<TagScan>(std::in_place, line, tag) : std::nullopt;
    int32_t last = 0;
    while (FindFrom(*matcher, scan ? &*scan : nullptr, last, status) && U_SUCCESS(status)) {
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
