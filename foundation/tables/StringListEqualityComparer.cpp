/*
 * Compares and hashes lists of nullable texts so that they can serve as hash keys. Equals walks
 * both lists in step through ElementEquals, while GetHashCode adds up ElementHash. Both element
 * methods go through the same ordinal and ASCII shortcuts before falling back to Composed, and
 * that agreement is what gives equal texts equal hashes, so a change to one must be made in the
 * other.
 */
#include "foundation/tables/StringListEqualityComparer.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "foundation/text/Utf16.h"

namespace {

bool IsAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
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

// The composed form (NFC) of a text; ASCII text is its own.
std::string Composed(const std::string& s) {
    if (IsAscii(s)) return s;
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
    if (Nfc().isNormalized(u, status) && U_SUCCESS(status)) return s;
    // The check above may have left a failure in status, and ICU functions do nothing when handed
    // a failed status, so it is cleared first.
    status = U_ZERO_ERROR;
    const icu::UnicodeString n = Nfc().normalize(u, status);
    if (U_FAILURE(status)) return s;
    std::string out;
    n.toUTF8String(out);
    return out;
}

}  // namespace

bool StringListEqualityComparer::ElementEquals(const engine::Text& a, const engine::Text& b) const {
    if (!a || !b) return !a && !b;
    if (*a == *b) return true;
    // The shortcut needs both texts to be ASCII: the Kelvin sign U+212A composes to plain "K", so
    // a mixed pair can still be equal.
    if (comparisonType == Comparison::Ordinal || (IsAscii(*a) && IsAscii(*b))) return false;
    return Composed(*a) == Composed(*b);
}

int32_t StringListEqualityComparer::ElementHash(const engine::Text& text) const {
    if (!text) return 0;
    auto hash = [](const std::string& s) { return static_cast<int32_t>(static_cast<uint32_t>(std::hash<std::string>()(s))); };
    if (comparisonType == Comparison::Ordinal || IsAscii(*text)) return hash(*text);
    return hash(Composed(*text));
}
bool StringListEqualityComparer::Equals(const std::vector<engine::Text>& a, const std::vector<engine::Text>& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!ElementEquals(a[i], b[i])) return false;
    return true;
}

int32_t StringListEqualityComparer::GetHashCode(const std::vector<engine::Text>& list) const {
    uint32_t sum = 0;  // wrapping sum
    // Addition ignores order, so {"a","b"} and {"b","a"} share a hash and Equals tells them apart.
    for (const engine::Text& t : list) sum += static_cast<uint32_t>(ElementHash(t));
    return static_cast<int32_t>(sum);
}

const StringListEqualityComparer& StringListEqualityComparer::Shared() {
    static const StringListEqualityComparer shared(Comparison::InvariantCulture);
    return shared;
}
