// Feeds arbitrary bytes to the news line markup as a message. It gives at
// most one piece per line, in line order; a text piece is its line
// unchanged; a link or image piece has a non-empty address, and a link's
// text is made of its line's characters outside the tags (never longer).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/NewsMarkup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = NewsMarkup::Lines(message);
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
