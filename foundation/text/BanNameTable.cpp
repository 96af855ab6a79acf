#include "foundation/text/BanNameTable.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/errors/Exceptions.h"
#include "foundation/text/Utf16.h"

namespace Zestrun {

namespace {

// Longest piece of text, and look-ahead, the position map tries.
constexpr int32_t kMaxPieceLength = 8;

int32_t Len(std::u16string_view s) { return static_cast<int32_t>(s.size()); }

icu::UnicodeString Alias(std::u16string_view s) {
    return icu::UnicodeString(false, s.data(), Len(s));  // read-only alias, no copy
}

std::u16string ToStd(const icu::UnicodeString& s) { return std::u16string(s.getBuffer(), s.length()); }

const icu::Normalizer2& Nfkc() {
    static const icu::Normalizer2* n = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* p = icu::Normalizer2::getNFKCInstance(status);
        if (U_FAILURE(status) || !p) throw std::runtime_error("ICU has no NFKC data");
        return p;
    }();
    return *n;
}

const icu::Normalizer2& Nfc() {
    static const icu::Normalizer2* n = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* p = icu::Normalizer2::getNFCInstance(status);
        if (U_FAILURE(status) || !p) throw std::runtime_error("ICU has no NFC data");
        return p;
    }();
    return *n;
}

// The root collator; ICU collators may compare from several threads at once.
const icu::Collator& RootCollator() {
    static const std::unique_ptr<icu::Collator> c = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> p(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !p) throw std::runtime_error("ICU has no root collator");
        return p;
    }();
    return *c;
}

// `part` collates equal to `text` from `at` over part's length (clipped at the text's end).
bool MatchesAt(std::u16string_view text, int32_t at, std::u16string_view part) {
    const int32_t from = std::min(at, Len(text));
    const int32_t n = std::min(Len(part), Len(text) - from);
    return BanNameTable::Collate(text.substr(from, n), part) == 0;
}

}  // namespace

// --- normalisation ---------------------------------------------------------

std::u16string BanNameTable::ToNormalizeString(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString r = Nfkc().normalize(Alias(text), status);
    if (U_FAILURE(status)) throw ArgumentException("text cannot be normalized");
    r.toLower(icu::Locale::getRoot());
    return ToStd(r);
}

std::string BanNameTable::ToNormalizeString(std::string_view text) {
    return Utf16::FromUtf16(ToNormalizeString(std::u16string_view(Utf16::ToUtf16(text))));
}

std::u16string BanNameTable::ToComposed(std::u16string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString r = Nfc().normalize(Alias(text), status);
    if (U_FAILURE(status)) throw ArgumentException("text cannot be normalized");
    return ToStd(r);
}

int32_t BanNameTable::Collate(std::u16string_view a, std::u16string_view b) {
    if (a == b) return 0;  // equal units collate equal under every collation
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = RootCollator().compare(a.data(), Len(a), b.data(), Len(b), status);
    if (U_FAILURE(status)) return -1;
    return static_cast<int32_t>(r);
}

/*
 * The position map pairs pieces of a text with pieces of its normalised
 * form, so that a match found in the normalised form can be masked in the
 * text. A piece is the shortest run of up to eight units whose own
 * normalised form matches the normalised text at the current place and is
 * followed there by the normalised form of the next run (or ends the text).
 * A unit that finds no such piece counts as one unit on both sides.
 */
std::u16string BanNameTable::ToNormalizeString(std::u16string_view text, std::vector<int32_t>& wordPositions,
                                               std::vector<int32_t>& normalizedPositions) {
    std::u16string normalized = ToNormalizeString(text);
    const int32_t n = Len(text);
    const int32_t nn = Len(normalized);
    wordPositions.clear();
    normalizedPositions.clear();
    int32_t s = 0, t = 0;
    while (s < n) {
        int32_t piece = 1;
        int32_t advance = t < nn ? 1 : 0;
        for (int32_t l = 1; l <= kMaxPieceLength && s + l <= n; ++l) {
            const std::u16string a = ToNormalizeString(text.substr(s, l));
            if (!MatchesAt(normalized, t, a)) continue;
            bool take = s + l == n;
            for (int32_t k = 1; !take && k <= kMaxPieceLength && s + l + k <= n; ++k)
                take = MatchesAt(normalized, t + Len(a), ToNormalizeString(text.substr(s + l, k)));
            if (!take) continue;
            if (!a.empty()) {
                piece = l;
                advance = Len(a);
            }
            break;
        }
        s += piece;
        wordPositions.push_back(s);
        t += advance;
        normalizedPositions.push_back(t);
    }
    return normalized;
}

// --- nodes -------------------------------------------------------------------

BanNameTable::StringNode* BanNameTable::StringNode::Child(char16_t unit) const {
    if (!children) return nullptr;
    auto it = children->find(unit);
    return it == children->end() ? nullptr : it->second.get();
}

int32_t BanNameTable::StringNode::CommonLengthToStr(std::u16string_view word, int32_t start) const {
    int32_t k = 0;
    const int32_t limit = std::min(Len(portion), Len(word) - start);
    while (k < limit && portion[k] == word[start + k]) ++k;
    return k;
}

int32_t BanNameTable::StringNode::CompareForSearch(std::u16string_view word, int32_t start) const {
    const int32_t from = std::clamp(start, 0, Len(word));
    return Collate(word.substr(from, std::min(Len(portion), Len(word) - from)), portion);
}

void BanNameTable::StringNode::Add(std::u16string_view word, int32_t start) {
    const int32_t n = Len(word);
    StringNode* node = this;
    for (;;) {
        const int32_t k = node->CommonLengthToStr(word, start);
        start += k;
        if (k == Len(node->portion)) {
            if (start >= n) {
                node->isName = true;
                return;
            }
            if (!node->children) node->children = std::make_unique<ChildMap>();
            if (StringNode* child = node->Child(word[start])) {
                node = child;
                continue;
            }
            (*node->children)[word[start]] = std::make_unique<StringNode>(word.substr(start), true);
            return;
        }
        // The word leaves the portion after k units: split the node there.
        auto rest = std::make_unique<StringNode>(std::u16string_view(node->portion).substr(k), node->isName);
        rest->children = std::move(node->children);
        node->portion.resize(k);
        node->isName = false;
        node->children = std::make_unique<ChildMap>();
        const char16_t key = rest->portion[0];
        (*node->children)[key] = std::move(rest);
        if (start >= n)
            node->isName = true;
        else
            (*node->children)[word[start]] = std::make_unique<StringNode>(word.substr(start), true);
        return;
    }
}

bool BanNameTable::StringNode::Contains(std::u16string_view word, int32_t start) const {
    const int32_t n = Len(word);
    for (const StringNode* node = this; node;) {
        if (!node->portion.empty() && node->CompareForSearch(word, start) != 0) return false;
        start += Len(node->portion);
        if (start == n) return node->isName;
        if (start > n) return false;  // a portion that collated equal to a shorter rest
        node = node->Child(word[start]);
    }
    return false;
}

bool BanNameTable::StringNode::StartsWithAny(std::u16string_view word, int32_t start, int32_t& end) const {
    end = -1;
    const int32_t n = Len(word);
    for (const StringNode* node = this; node;) {
        if (!node->portion.empty() && node->CompareForSearch(word, start) != 0) break;
        start += Len(node->portion);
        if (node->isName) end = start;
        node = start < n ? node->Child(word[start]) : nullptr;
    }
    return end > 0;
}

// --- the table -----------------------------------------------------------------

void BanNameTable::Add(std::u16string_view word) {
    const std::u16string w = ToNormalizeString(word);
    if (w.empty()) return;  // an empty word would match at every position
    if (!rootNode)
        rootNode = std::make_unique<StringNode>(w, true);
    else
        rootNode->Add(w, 0);
}

void BanNameTable::Add(std::string_view word) { Add(std::u16string_view(Utf16::ToUtf16(word))); }

bool BanNameTable::Contains(std::string_view text) const {
    if (!rootNode) return false;
    return rootNode->Contains(ToNormalizeString(std::u16string_view(Utf16::ToUtf16(text))), 0);
}

bool BanNameTable::StartsWithAny(std::u16string_view normalized, int32_t start, int32_t& end) const {
    end = -1;
    if (!rootNode) return false;
    return rootNode->StartsWithAny(normalized, start, end);
}

bool BanNameTable::ContainsAny(std::string_view text) const {
    if (!rootNode) return false;
    const std::u16string n = ToNormalizeString(std::u16string_view(Utf16::ToUtf16(text)));
    int32_t end = -1;
    for (int32_t p = 0; p < Len(n); ++p)
        if (rootNode->StartsWithAny(n, p, end)) return true;
    return false;
}

namespace {

// The masking walk over the composed text; `found` tells whether anything was masked.
std::u16string Mask(const BanNameTable::StringNode& root, std::u16string_view text, char16_t replacement,
                    bool& found) {
    found = false;
    const std::u16string composed = BanNameTable::ToComposed(text);
    const std::u16string normalized = BanNameTable::ToNormalizeString(std::u16string_view(composed));
    const int32_t wn = Len(composed);
    const int32_t nn = Len(normalized);
    std::vector<int32_t> wordPos, normPos;  // built at the first hit: most names hold no banned word
    std::u16string out;
    size_t i = 0;
    int32_t c = 0;
    // The end in the composed text of the piece that reaches normalised position p.
    auto endOfPieceAt = [&](int32_t p) {
        while (i < normPos.size() && normPos[i] < p) ++i;
        return i < wordPos.size() ? wordPos[i] : wn;
    };
    int32_t p = 0;
    while (p < nn) {
        int32_t end = -1;
        if (root.StartsWithAny(normalized, p, end)) {
            if (!found) {
                found = true;
                BanNameTable::ToNormalizeString(std::u16string_view(composed), wordPos, normPos);
                c = p == 0 ? 0 : endOfPieceAt(p);  // what the copying steps before the hit took
                out.assign(composed, 0, static_cast<size_t>(c));
            }
            p = end;
            const int32_t e = endOfPieceAt(p);
            out.append(static_cast<size_t>(std::max(0, e - c)), replacement);
            c = std::max(c, e);
        } else {
            ++p;
            if (!found) continue;
            const int32_t e = endOfPieceAt(p);
            if (e > c) out.append(composed, static_cast<size_t>(c), static_cast<size_t>(e - c));
            c = std::max(c, e);
        }
    }
    return out;
}

}  // namespace

std::u16string BanNameTable::Replace(std::u16string_view text, char16_t replacement) const {
    if (!rootNode) return std::u16string(text);
    bool found = false;
    std::u16string masked = Mask(*rootNode, text, replacement, found);
    return found ? masked : std::u16string(text);
}

std::string BanNameTable::Replace(std::string_view text, char16_t replacement) const {
    if (!rootNode) return std::string(text);
    bool found = false;
    std::u16string masked = Mask(*rootNode, Utf16::ToUtf16(text), replacement, found);
    return found ? Utf16::FromUtf16(masked) : std::string(text);
}

}  // namespace Zestrun
