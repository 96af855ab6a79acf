#pragma once
// ListExtension — in-place sorts and binary searches over any indexable
// list (operator[], size(); std::vector, std::array, std::deque).
//
// BinaryInsertionSort and MergeSort are stable; HeapSort is not. The
// searches work on ranges sorted in ascending order and find the LAST
// matching element; when nothing matches they return the bitwise complement
// (~p, negative) of the position p where the value would be inserted.
//
// Orders come as a comparison function (int(a, b): negative, zero or
// positive), a comparer object (IComparer<T>*, where null means the natural
// order, except for HeapSort), or nothing (the natural order, operator<).
// Range forms check index and count first (ArgumentOutOfRangeException
// naming "index" or "count"); an index at or past the end sorts nothing and
// searches give ~(list count); a count reaching past the end is cut. Every
// comparer form wraps the comparer and calls the comparison form.

#include "engine/core/errors/Exceptions.h"
#include "foundation/util/IComparer.h"

#include <concepts>
#include <cstddef>
#include <utility>
#include <vector>

class ListExtension {
public:
    template <class L>
    using Element = std::remove_cvref_t<decltype(std::declval<L&>()[0])>;

    // ---- BinaryInsertionSort -------------------------------------------------
    template <class L>
    static void BinaryInsertionSort(L& list) { BinaryInsertionSort(list, 0, Count(list), NaturalOrder<Element<L>>()); }
    template <class L>
    static void BinaryInsertionSort(L& list, const IComparer<Element<L>>* comparer) { BinaryInsertionSort(list, 0, Count(list), Wrap(comparer)); }
    template <class L, class F>
        requires std::invocable<F&, const Element<L>&, const Element<L>&>
    static void BinaryInsertionSort(L& list, F compareFunc) { BinaryInsertionSort(list, 0, Count(list), compareFunc); }
    template <class L>
    static void BinaryInsertionSort(L& list, int index, int count) { BinaryInsertionSort(list, index, count, NaturalOrder<Element<L>>()); }
    template <class L>
    static void BinaryInsertionSort(L& list, int index, int count, const IComparer<Element<L>>* comparer) { BinaryInsertionSort(list, index, count, Wrap(comparer)); }
    template <class L, class F>
        requires std::invocable<F&, const Element<L>&, const Element<L>&>
    static void BinaryInsertionSort(L& list, int index, int count, F compareFunc)
    {
        if (!CheckRange(list, index, count)) return;
        for (int i = index + 1; i < index + count; ++i) {
            const int p = BinarySearchLast(list, index, i - index, list[At(i)], compareFunc);
            const int q = p < 0 ? ~p : p + 1;  // behind the last equal element: stable
            if (q < i) {
                Element<L> x = std::move(list[At(i)]);
                for (int j = i; j > q; --j) list[At(j)] = std::move(list[At(j - 1)]);
                list[At(q)] = std::move(x);
            }
        }
    }

    // ---- MergeSort -----------------------------------------------------------
    template <class L>
    static void MergeSort(L& list) { MergeSort(list, 0, Count(list), NaturalOrder<Element<L>>()); }
    template <class L>
    static void MergeSort(L& list, const IComparer<Element<L>>* comparer) { MergeSort(list, 0, Count(list), Wrap(comparer)); }
    template <class L, class F>
        requires std::invocable<F&, const Element<L>&, const Element<L>&>
    static void MergeSort(L& list, F compareFunc) { MergeSort(list, 0, Count(list), compareFunc); }
    template <class L>
    static void MergeSort(L& list, int index, int count) { MergeSort(list, index, count, NaturalOrder<Element<L>>()); }
    template <class L>
    static void MergeSort(L& list, int index, int count, const IComparer<Element<L>>* comparer) { MergeSort(list, index, count, Wrap(comparer)); }
    template <class L, class F>
        requires std::invocable<F&, const Element<L>&, const Element<L>&>
    static void MergeSort(L& list, int index, int count, F compareFunc)
    {
        if (!CheckRange(list, index, count)) return;
        // One buffer of half the range serves the whole recursion.
        std::vector<Element<L>> combineSpace;
        if (count >= 3) combineSpace.resize(At(count / 2));
        MergeSortNoCheck(list, index, count, compareFunc, combineSpace);
    }

    // ---- HeapSort ------------------------------------------------------------
    template <class L>
    static void HeapSort(L& list) { HeapSort(list, Count(list), NaturalOrder<Element<L>>()); }
    template <class L, class F>
        requires std::invocable<F&, const Element<L>&, const Element<L>&>
    static void HeapSort(L& list, F compareFunc) { HeapSort(list, Count(list), compareFunc); }
    template <class L>
    static void HeapSort(L& list, const IComparer<Element<L>>* comparer) { HeapSort(list, Count(list), comparer); }
    template <class L>
    static void HeapSort(L& list, int count) { HeapSort(list, count, NaturalOrder<Element<L>>()); }
    template <class L>
    static void HeapSort(L& list, int count, const IComparer<Element<L>>* comparer)
    {
        if (comparer == nullptr) throw ArgumentException("comparer");
        HeapSort(list, count, Wrap(comparer));
    }
    template <class L, class F>
        requires std::invocable<F&, const Element<L>&, const Element<L>&>
    static void HeapSort(L& list, int count, F compareFunc)
    {
        if (count <= 1) return;
        // No range check of its own: a count past the end is the list's bounds error.
        if (count > Count(list)) throw ArgumentOutOfRangeException("index");
        for (int i = 1; i < count; ++i) HeapPromotePosition(list, i, compareFunc);
        for (int p = count - 1; p >= 1; --p) HeapMoveRootToPos(list, p, compareFunc);
    }

    // Moves the element at pos up a max-heap held in list[0..pos].
    template <class L, class F>
    static void HeapPromotePosition(L& list, int pos, F compareFunc)
    {
        if (pos < 0 || pos >= Count(list)) throw ArgumentOutOfRangeException("pos");
        while (pos > 0) {
            const int parent = (pos - 1) / 2;
            if (compareFunc(list[At(parent)], list[At(pos)]) >= 0) return;
            std::swap(list[At(pos)], list[At(parent)]);
            pos = parent;
        }
    }

    // Swaps the heap's root to pos and restores the heap in front of it.
    template <class L, class F>
    static void HeapMoveRootToPos(L& list, int pos, F compareFunc)
    {
        if (pos < 0 || pos >= Count(list)) throw ArgumentOutOfRangeException("pos");
        if (pos == 0) return;
        std::swap(list[0], list[At(pos)]);
        int a = 0;
        int child = 1;
        while (child < pos) {
            if (child + 1 < pos && compareFunc(list[At(child + 1)], list[At(child)]) > 0) ++child;  // a tie takes the left
            if (compareFunc(list[At(a)], list[At(child)]) >= 0) return;
            std::swap(list[At(a)], list[At(child)]);
            a = child;
            child = 2 * child + 1;
        }
    }

    // ---- BinarySearchLast ----------------------------------------------------
    template <class L>
    static int BinarySearchLast(const L& list, const Element<L>& value) { return BinarySearchLast(list, 0, Count(list), value, NaturalOrder<Element<L>>()); }
    template <class L>
    static int BinarySearchLast(const L& list, const Element<L>& value, const IComparer<Element<L>>* comparer) { return BinarySearchLast(list, 0, Count(list), value, Wrap(comparer)); }
    template <class L>
    static int BinarySearchLast(const L& list, int index, int count, const Element<L>& value) { return BinarySearchLast(list, index, count, value, NaturalOrder<Element<L>>()); }
    template <class L>
    static int BinarySearchLast(const L& list, int index, int count, const Element<L>& value, const IComparer<Element<L>>* comparer) { return BinarySearchLast(list, index, count, value, Wrap(comparer)); }
    template <class L, class F>
        requires std::invocable<F&, const Element<L>&, const Element<L>&>
    static int BinarySearchLast(const L& list, int index, int count, const Element<L>& value, F compareFunc)
    {
        if (!CheckRange(list, index, count)) return ~Count(list);
        if (count == 0) return ~index;
        int lo = index;
        int d = compareFunc(list[At(lo)], value);
        if (d > 0) return ~index;
        int hi = index + count - 1;
        const int f = compareFunc(list[At(hi)], value);
        if (f < 0) return ~(index + count);
        if (f == 0) return hi;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            const int h = compareFunc(list[At(mid)], value);
            if (h <= 0) {
                lo = mid;
                d = h;
            } else {
                hi = mid;
            }
        }
        return d == 0 ? lo : ~hi;
    }

    // ---- BinarySearchByCondition ---------------------------------------------
    // condition(e): positive before the range sought, zero inside, negative after.
    template <class L, class C>
    static int BinarySearchByCondition(const L& list, C compareToFunc) { return BinarySearchByCondition(list, 0, Count(list), compareToFunc); }
    template <class L, class C>
    static int BinarySearchByCondition(const L& list, int index, int count, C compareToFunc)
    {
        if (!CheckRange(list, index, count)) return ~Count(list);
        if (count == 0) return ~index;
        int lo = index;
        int d = compareToFunc(list[At(lo)]);
        if (d < 0) return ~index;
        int hi = index + count - 1;
        const int f = compareToFunc(list[At(hi)]);
        if (f > 0) return ~(index + count);
        if (f == 0) return hi;
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            const int h = compareToFunc(list[At(mid)]);
            if (h >= 0) {
                lo = mid;
                d = h;
            } else {
                hi = mid;
            }
        }
        return d == 0 ? lo : ~hi;
    }

private:
    template <class T>
    struct NaturalOrder {
        int operator()(const T& a, const T& b) const { return a < b ? -1 : (b < a ? 1 : 0); }
    };

    // A comparer as a comparison; null means the natural order.
    template <class T>
    struct ComparerOrder {
        const IComparer<T>* comparer;
        int operator()(const T& a, const T& b) const { return comparer ? comparer->Compare(a, b) : NaturalOrder<T>()(a, b); }
    };
    template <class T>
    static ComparerOrder<T> Wrap(const IComparer<T>* comparer) { return ComparerOrder<T>{comparer}; }

    template <class L>
    static int Count(const L& list) { return static_cast<int>(list.size()); }
    static std::size_t At(int i) { return static_cast<std::size_t>(i); }

    // The common range checks; false when the range is empty because index is past the end.
    template <class L>
    static bool CheckRange(const L& list, int index, int& count)
    {
        if (index < 0) throw ArgumentOutOfRangeException("index");
        if (count < 0) throw ArgumentOutOfRangeException("count");
        const int size = Count(list);
        if (index >= size) return false;
        if (size - index < count) count = size - index;
        return true;
    }

    template <class L, class F>
    static void MergeSortNoCheck(L& list, int index, int count, F& compareFunc, std::vector<Element<L>>& combineSpace)
    {
        if (count < 2) return;
        if (count == 2) {
            if (compareFunc(list[At(index)], list[At(index + 1)]) > 0) std::swap(list[At(index)], list[At(index + 1)]);
            return;
        }
        const int n = count / 2;
        MergeSortNoCheck(list, index, n, compareFunc, combineSpace);
        MergeSortNoCheck(list, index + n, count - n, compareFunc, combineSpace);
        for (int i = 0; i < n; ++i) combineSpace[At(i)] = std::move(list[At(index + i)]);
        int w = index;
        int r = index + n;
        int j = 0;
        while (r < index + count && j < n) {
            // Equal elements take the left one first, which keeps the sort stable.
            if (compareFunc(combineSpace[At(j)], list[At(r)]) > 0)
                list[At(w++)] = std::move(list[At(r++)]);
            else
                list[At(w++)] = std::move(combineSpace[At(j++)]);
        }
        while (j < n) list[At(w++)] = std::move(combineSpace[At(j++)]);
    }
};
