#include "foundation/tables/StringListEqualityComparer.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/sortkey.h>
#include <unicode/unistr.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "foundation/text/Utf16.h"

namespace {

const icu::Collator& Root() {
    static const std::unique_ptr<icu::Collator> c = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Collator> p(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status) || !p) throw std::runtime_error("ICU has no root collator");
        return p;
    }();
    return *c;
}

}  // namespace

bool StringListEqualityComparer::ElementEquals(const engine::Text& a, const engine::Text& b) const {
    if (!a || !b) return !a && !b;
    if (*a == *b) return true;
    if (comparisonType == Comparison::Ordinal) return false;
    UErrorCode status = U_ZERO_ERROR;
    return Root().compareUTF8(*a, *b, status) == UCOL_EQUAL && U_SUCCESS(status);
}

int32_t StringListEqualityComparer::ElementHash(const engine::Text& text) const {
    if (!text) return 0;
    if (comparisonType == Comparison::Ordinal)
        return static_cast<int32_t>(static_cast<uint32_t>(std::hash<std::string>()(*text)));
    // Collation-equal texts have equal sort keys, so they hash alike.
    icu::CollationKey key;
    UErrorCode status = U_ZERO_ERROR;
    Root().getCollationKey(icu::UnicodeString::fromUTF8(*text), key, status);
    int32_t length = 0;
    const uint8_t* bytes = key.getByteArray(length);
    if (U_FAILURE(status) || !bytes) return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(
        std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(bytes), length))));
}

bool StringListEqualityComparer::Equals(const std::vector<engine::Text>& a, const std::vector<engine::Text>& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!ElementEquals(a[i], b[i])) return false;
    return true;
}

int32_t StringListEqualityComparer::GetHashCode(const std::vector<engine::Text>& list) const {
    uint32_t sum = 0;  // wrapping sum
    for (const engine::Text& t : list) sum += static_cast<uint32_t>(ElementHash(t));
    return static_cast<int32_t>(sum);
}

const StringListEqualityComparer& StringListEqualityComparer::Shared() {
    static const StringListEqualityComparer shared(Comparison::InvariantCulture);
    return shared;
}
