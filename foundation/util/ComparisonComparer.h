#pragma once
// ComparisonComparer<T> — turns a comparison function into a comparer
// object, for the places that take a comparer.

#include "foundation/util/IComparer.h"

#include <functional>
#include <type_traits>
#include <utility>

template <class T>
class ComparisonComparer : public IComparer<T> {
public:
    using Comparison = std::function<int(const T&, const T&)>;

    Comparison comparisonFunc;  // the wrapped comparison

    // Not explicit: any comparison function converts to a comparer.
    template <class F>
        requires std::is_invocable_r_v<int, F&, const T&, const T&>
    ComparisonComparer(F comparison) : comparisonFunc(std::move(comparison))
    {
    }

    int Compare(const T& x, const T& y) const override { return comparisonFunc(x, y); }
};
