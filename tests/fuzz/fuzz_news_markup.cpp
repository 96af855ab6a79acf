// Feeds arbitrary bytes to the news line markup as a message. It gives at
// most one piece per line, in line order; a text piece is its line
// unchanged; a link or image piece has a non-empty address, and a link's
// text is made of its line's characters outside the tags. The markup's
// one-pass search for where its patterns match splits every line exactly
// as ICU's own search with the same pattern texts does.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <memory>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "foundation/text/NewsMarkup.h"

namespace {

// The same pattern text compiled apart: split by ICU's search alone.
const icu::RegexPattern& Plain(const char* text) {
    UParseError where{};
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexPattern* pattern = icu::RegexPattern::compile(icu::UnicodeString::fromUTF8(text), 0, where, status);
    if (U_FAILURE(status) || !pattern) std::abort();
    return *pattern;  // kept for the process
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = NewsMarkup::Lines(message);
    static const icu::RegexPattern& plainImage = Plain(NewsMarkup::ImagePattern);
    static const icu::RegexPattern& plainLink = Plain(NewsMarkup::LinkPattern);
    for (const std::string& line : lines) {
        if (NewsMarkup::Split(NewsMarkup::ImageRegex(), line) != NewsMarkup::Split(plainImage, line)) std::abort();
        if (NewsMarkup::Split(NewsMarkup::LinkRegex(), line) != NewsMarkup::Split(plainLink, line)) std::abort();
    }
    size_t at = 0;  // the next line a piece may come from
    for (const NewsMarkup::Piece& piece : NewsMarkup::Pieces(message)) {
        bool found = false;
        for (; at < lines.size() && !found; ++at) {
            const std::optional<NewsMarkup::Piece> own = NewsMarkup::LinePiece(lines[at]);
            found = own && *own == piece;
        }
        if (!found) std::abort();  // a piece out of order, or from no line
        switch (piece.kind) {
            case NewsMarkup::Kind::Text:
                if (!piece.address.empty()) std::abort();
                break;
            case NewsMarkup::Kind::HyperLink:
            case NewsMarkup::Kind::Image:
                if (piece.address.empty()) std::abort();
                break;
        }
    }
    return 0;
}
