#pragma once
// StringListEqualityComparer — equality of lists of text, for the key index
// of the CSV tables.
//
// Two lists are equal when they have the same count and each pair of
// elements is equal under the comparison. The hash is the wrapping sum of
// the elements' hashes, an absent element counting 0. The invariant
// comparison is canonical equivalence: two texts are equal when their
// composed forms (NFC) are, and an element hashes by its composed form, so
// a composed and a decomposed letter land in one bucket. ASCII text is its
// own composed form, so the usual keys (numbers, names) cost no ICU call.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflect/Text.h"

class StringListEqualityComparer {
public:
    enum class Comparison { Ordinal, InvariantCulture };

    const Comparison comparisonType;  // how elements are compared

    explicit StringListEqualityComparer(Comparison comparison) : comparisonType(comparison) {}

    bool Equals(const std::vector<engine::Text>& a, const std::vector<engine::Text>& b) const;
    int32_t GetHashCode(const std::vector<engine::Text>& list) const;
    bool ElementEquals(const engine::Text& a, const engine::Text& b) const;
    int32_t ElementHash(const engine::Text& text) const;

    // The one comparer of the CSV tables, culture-invariant.
    static const StringListEqualityComparer& Shared();
};
