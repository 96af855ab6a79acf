#pragma once
// IComparer<T> — an object that orders two values: negative when x sorts
// before y, zero when they are equal, positive when x sorts after y.

template <class T>
class IComparer {
public:
    virtual ~IComparer() = default;
    virtual int Compare(const T& x, const T& y) const = 0;
};
