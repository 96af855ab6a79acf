/*
 * Checks list sorts and binary searches against the standard library and small hand-worked lists.
 * Random keyed elements go through the insertion, merge and heap sorts: the first two must match
 * std::stable_sort exactly, while heap sort must give ordered keys and the same elements. A search
 * must return the last match, or the bitwise complement of the insertion point. Other tests fix
 * how index and count are treated, which parameter an exception names, and what an order may be: a
 * function, a lambda, a comparer or a null pointer.
 */
#include "foundation/util/ComparisonComparer.h"
#include "engine/core/errors/Exceptions.h"
#include "foundation/util/ListExtension.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

// Elements that compare by key only; the tag shows whether equal keys kept their order.
struct Tagged {
    int key;
    int tag;
    bool operator<(const Tagged& other) const { return key < other.key; }
    // Equality takes in the tag, unlike operator<, so EXPECT_EQ fails when two equal keys have
    // changed places.
    bool operator==(const Tagged& other) const { return key == other.key && tag == other.tag; }
};

int ByKey(const Tagged& a, const Tagged& b) { return a.key < b.key ? -1 : (a.key > b.key ? 1 : 0); }
// The difference must fit in an int, which holds for the small values used here.
int Descending(const int& a, const int& b) { return b - a; }

std::vector<Tagged> RandomTagged(std::mt19937& rng, int n)
{
    // Few distinct keys force duplicates: for n = 100 they run from 0 to 34, so 100 elements share
    // 35 keys. Without ties the stability check would prove nothing.
    std::uniform_int_distribution<int> keys(0, n / 3 + 1);
    std::vector<Tagged> v;
    for (int i = 0; i < n; ++i) v.push_back({keys(rng), i});
    return v;
}

TEST(ListExtensionTest, StableSortsKeepEqualElementsInOrder)
{
    std::mt19937 rng(12345);
    for (int n : {0, 1, 2, 3, 4, 5, 7, 16, 33, 100, 257}) {
        const std::vector<Tagged> input = RandomTagged(rng, n);
        std::vector<Tagged> expected = input;
        std::stable_sort(expected.begin(), expected.end());

        std::vector<Tagged> a = input;
        ListExtension::BinaryInsertionSort(a);
        EXPECT_EQ(a, expected) << "insertion n=" << n;

        std::vector<Tagged> b = input;
        ListExtension::MergeSort(b, ByKey);
        EXPECT_EQ(b, expected) << "merge n=" << n;

        std::deque<Tagged> c(input.begin(), input.end());
        const ComparisonComparer<Tagged> comparer(ByKey);
        ListExtension::MergeSort(c, &comparer);
        EXPECT_TRUE(std::equal(c.begin(), c.end(), expected.begin(), expected.end())) << "merge deque n=" << n;

        // Heap sort is not stable, so the tags may differ from expected. Sorted keys plus the same
        // multiset of key and tag pairs is all that can be asked.
        std::vector<Tagged> h = input;
        ListExtension::HeapSort(h, ByKey);
        EXPECT_TRUE(std::is_sorted(h.begin(), h.end())) << "heap n=" << n;
        EXPECT_TRUE(std::is_permutation(h.begin(), h.end(), input.begin(), input.end())) << "heap n=" << n;
    }
}

TEST(ListExtensionTest, OrdersFromFunctionsComparersAndNull)
{
    std::vector<int> v{3, 1, 2};
    ListExtension::BinaryInsertionSort(v, Descending);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));

    const ComparisonComparer<int> down = Descending;  // a function converts to a comparer
    std::vector<int> w{1, 5, 3, 4, 2};
    ListExtension::HeapSort(w, &down);
    EXPECT_EQ(w, (std::vector<int>{5, 4, 3, 2, 1}));
    // Descending(1, 2) is 2 - 1 = 1, so 1 belongs after 2.
    EXPECT_EQ(down.Compare(1, 2), 1);

    std::vector<std::string> s{"b", "c", "a"};
    ListExtension::MergeSort(s, static_cast<const IComparer<std::string>*>(nullptr));  // null: natural order
    EXPECT_EQ(s, (std::vector<std::string>{"a", "b", "c"}));
    ListExtension::BinaryInsertionSort(s, 0, 3, static_cast<const IComparer<std::string>*>(nullptr));
    EXPECT_EQ(s, (std::vector<std::string>{"a", "b", "c"}));
    // Unlike the other two sorts, heap sort refuses a null comparer instead of falling back to
    // natural order.
    EXPECT_THROW(ListExtension::HeapSort(s, static_cast<const IComparer<std::string>*>(nullptr)), ArgumentException);
}

TEST(ListExtensionTest, RangesAreCheckedCutAndHonoured)
{
    std::vector<int> v{9, 8, 7, 6, 5};
    // The arguments are index and count, not two ends: index 1 and count 3 cover 8, 7, 6.
    ListExtension::MergeSort(v, 1, 3);
    EXPECT_EQ(v, (std::vector<int>{9, 6, 7, 8, 5})) << "only the range moves";
    // From index 3 two elements remain, so the count of 100 becomes 2 and 8, 5 turns into 5, 8.
    ListExtension::BinaryInsertionSort(v, 3, 100);
    EXPECT_EQ(v, (std::vector<int>{9, 6, 7, 5, 8})) << "a count past the end is cut";
    ListExtension::MergeSort(v, 5, 2);
    ListExtension::BinaryInsertionSort(v, 9, 2);
    EXPECT_EQ(v, (std::vector<int>{9, 6, 7, 5, 8})) << "an index at or past the end sorts nothing";
    ListExtension::HeapSort(v, 3);
    EXPECT_EQ(v, (std::vector<int>{6, 7, 9, 5, 8})) << "heap sort orders the first count elements";

    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs one common type.
    for (auto sortCall : {+[](std::vector<int>& l) { ListExtension::MergeSort(l, -1, 2); },
                          +[](std::vector<int>& l) { ListExtension::BinaryInsertionSort(l, -1, 2); }}) {
        try {
            sortCall(v);
            ADD_FAILURE() << "no error";
        } catch (const ArgumentOutOfRangeException& e) {
            // The text of the exception is the bare parameter name, which tells a bad index from a
            // bad count.
            EXPECT_STREQ(e.what(), "index");
        }
    }
    try {
        ListExtension::MergeSort(v, 0, -1);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "count");
    }
    EXPECT_EQ(v, (std::vector<int>{6, 7, 9, 5, 8})) << "a refused call leaves the list alone";
    // A count of 6 for five elements throws here, where the merge and insertion sorts would cut
    // it.
    EXPECT_THROW(ListExtension::HeapSort(v, 6), ArgumentOutOfRangeException);
}

TEST(ListExtensionTest, MergeOfTwoSwapsOnlyWhenTheFirstIsGreater)
{
    // One counter serves both sorts, so the total of 2 means one comparison for each pair.
    int calls = 0;
    auto counting = [&](const Tagged& a, const Tagged& b) {
        ++calls;
        return ByKey(a, b);
    };
    std::vector<Tagged> equal{{1, 0}, {1, 1}};
    ListExtension::MergeSort(equal, counting);
    EXPECT_EQ(equal, (std::vector<Tagged>{{1, 0}, {1, 1}}));
    std::vector<Tagged> reversed{{2, 0}, {1, 1}};
    ListExtension::MergeSort(reversed, counting);
    EXPECT_EQ(reversed, (std::vector<Tagged>{{1, 1}, {2, 0}}));
    EXPECT_EQ(calls, 2) << "one comparison each";
}

TEST(ListExtensionTest, BinarySearchLastFindsTheLastMatchOrTheInsertionPoint)
{
    const std::vector<int> v{1, 2, 2, 2, 5};
    // The complement keeps a miss at the front apart from a hit there: ~0 is -1, while 0 means
    // found at index 0. The value 3 would go in before the 5 at index 4, hence ~4.
    const std::pair<int, int> cases[] = {{2, 3}, {3, ~4}, {0, ~0}, {9, ~5}, {1, 0}, {5, 4}, {4, ~4}};
    for (auto [value, expected] : cases) EXPECT_EQ(ListExtension::BinarySearchLast(v, value), expected) << value;

    // Arguments are index, count, value. Positions 1 and 2 are searched, so the 2 at position 3 is
    // not seen.
    EXPECT_EQ(ListExtension::BinarySearchLast(v, 1, 2, 2), 2) << "within the range only";
    // A miss gives an index into the whole list, not one relative to the range: 0 would go in at
    // the range start, 1.
    EXPECT_EQ(ListExtension::BinarySearchLast(v, 1, 0, 2), ~1);
    EXPECT_EQ(ListExtension::BinarySearchLast(v, 5, 3, 2), ~5) << "an index at the end gives ~count";
    EXPECT_EQ(ListExtension::BinarySearchLast(v, 3, 50, 9), ~5);
    EXPECT_EQ(ListExtension::BinarySearchLast(std::vector<int>{}, 3), ~0);
    EXPECT_THROW(ListExtension::BinarySearchLast(v, -1, 2, 2), ArgumentOutOfRangeException);

    const std::vector<int> down{9, 7, 7, 3};
    const ComparisonComparer<int> comparer(Descending);
    EXPECT_EQ(ListExtension::BinarySearchLast(down, 7, &comparer), 2);
    // In descending order 5 goes between the second 7 and the 3, at index 3.
    EXPECT_EQ(ListExtension::BinarySearchLast(down, 0, 4, 5, Descending), ~3);

    std::mt19937 rng(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<int> sorted(static_cast<std::size_t>(rng() % 20));
        for (int& x : sorted) x = static_cast<int>(rng() % 10);
        std::sort(sorted.begin(), sorted.end());
        // Values run from -1 to 10 but the elements from 0 to 9, so searches can also fall before
        // the first and after the last.
        const int value = static_cast<int>(rng() % 12) - 1;
        // upper_bound gives the position after the last element not greater than value. In {1, 2,
        // 2, 5} it is 3 for both 2 and 3: a hit at 2 for the first, ~3 for the second.
        const auto upper = std::upper_bound(sorted.begin(), sorted.end(), value) - sorted.begin();
        const bool found = upper > 0 && sorted[static_cast<std::size_t>(upper - 1)] == value;
        EXPECT_EQ(ListExtension::BinarySearchLast(sorted, value), found ? static_cast<int>(upper - 1) : ~static_cast<int>(upper));
    }
}

TEST(ListExtensionTest, BinarySearchByConditionUsesTheTurnedSigns)
{
    const std::vector<int> v{1, 2, 2, 2, 5};
    // The condition sees only the element and returns target - e, the reverse of comparing the
    // element with the target. For target 3 the 2s give 1 and the 5 gives -2, so the search ends
    // at ~4.
    auto around = [](int target) { return [target](const int& e) { return target - e; }; };  // positive before
    EXPECT_EQ(ListExtension::BinarySearchByCondition(v, around(2)), 3);
    EXPECT_EQ(ListExtension::BinarySearchByCondition(v, around(3)), ~4);
    EXPECT_EQ(ListExtension::BinarySearchByCondition(v, around(0)), ~0);
    EXPECT_EQ(ListExtension::BinarySearchByCondition(v, around(9)), ~5);
    EXPECT_EQ(ListExtension::BinarySearchByCondition(v, around(5)), 4);
    EXPECT_EQ(ListExtension::BinarySearchByCondition(v, 0, 2, around(2)), 1);
    EXPECT_EQ(ListExtension::BinarySearchByCondition(v, 7, 2, around(2)), ~5);
    EXPECT_THROW(ListExtension::BinarySearchByCondition(v, 0, -2, around(2)), ArgumentOutOfRangeException);
}

TEST(ListExtensionTest, HeapHelpersCheckTheirPosition)
{
    std::vector<int> v{5, 3, 4};
    auto natural = [](const int& a, const int& b) { return a < b ? -1 : (a > b ? 1 : 0); };
    ListExtension::HeapMoveRootToPos(v, 0, natural);
    EXPECT_EQ(v, (std::vector<int>{5, 3, 4}));
    // The root 5 changes places with the 4 at position 2. The two elements before it, 4 and 3,
    // must again form a heap with the greatest first.
    ListExtension::HeapMoveRootToPos(v, 2, natural);
    EXPECT_EQ(v, (std::vector<int>{4, 3, 5}));
    try {
        ListExtension::HeapMoveRootToPos(v, 3, natural);
        ADD_FAILURE() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "pos");
    }
    EXPECT_THROW(ListExtension::HeapMoveRootToPos(v, -1, natural), ArgumentOutOfRangeException);
    std::vector<int> heap{1, 2};
    // The 2 at position 1 is greater than its parent 1, so it moves up to the root.
    ListExtension::HeapPromotePosition(heap, 1, natural);
    EXPECT_EQ(heap, (std::vector<int>{2, 1}));
}

}  // namespace
