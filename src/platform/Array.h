/*
 * Both containers keep their items in a std::vector and check an index before touching it. Array
 * is one-dimensional and can grow or shrink item by item, while Array3 lays its three dimensions
 * out in one flat block sized by Redim. In both, Redim discards the old contents and fills with
 * T{}.
 */
#pragma once
// Bounds-checked arrays with the framework's inclusive upper bounds: Array<T>(ub) holds
// indices 0..ub. An index outside raises OutOfBoundsException, which the program's
// handlers rely on.

#include "platform/RuntimeException.h"

#include <array>
#include <vector>

namespace platform {

template <typename T>
class Array {
public:
    Array() = default;
    explicit Array(int ubound) { Redim(ubound); }

    // Redim(3) makes four items; a negative bound makes none, and Ubound() then returns -1.
    void Redim(int ubound) { mItems.assign(ubound < 0 ? 0 : size_t(ubound) + 1, T{}); }
    int Ubound() const { return int(mItems.size()) - 1; }
    int Count() const { return int(mItems.size()); }
    void Append(const T& v) { mItems.push_back(v); }
    // Later items move down one index, so a loop that removes should run from the end.
    void Remove(int i) { check(i); mItems.erase(mItems.begin() + i); }
    void Insert(int i, const T& v)
    {
        // An index equal to the count is allowed and appends.
        if (i < 0 || i > int(mItems.size())) throwOut(i);
        mItems.insert(mItems.begin() + i, v);
    }

    T& operator[](int i) { check(i); return mItems[size_t(i)]; }
    const T& operator[](int i) const { check(i); return mItems[size_t(i)]; }

    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    void check(int i) const { if (i < 0 || i >= int(mItems.size())) throwOut(i); }
    [[noreturn]] static void throwOut(int i)
    {
        throw OutOfBoundsException(QStringLiteral("index %1 out of bounds").arg(i));
    }
    std::vector<T> mItems;
};

// A three-dimensional table [a][b][c] with inclusive upper bounds.
template <typename T>
class Array3 {
public:
    Array3() = default;
    Array3(int ua, int ub, int uc) { Redim(ua, ub, uc); }

    void Redim(int ua, int ub, int uc)
    {
        mA = ua + 1; mB = ub + 1; mC = uc + 1;
        mItems.assign(size_t(mA) * size_t(mB) * size_t(mC), T{});
    }
    int Ubound(int dim) const { return (dim == 1 ? mA : dim == 2 ? mB : mC) - 1; }

    T& operator()(int a, int b, int c) { return mItems[index(a, b, c)]; }
    const T& operator()(int a, int b, int c) const { return mItems[index(a, b, c)]; }

private:
    size_t index(int a, int b, int c) const
    {
        // Each index is checked by itself: with bounds 1, 2, 3, (0,3,0) would otherwise land on
        // the cell of (1,0,0).
        if (a < 0 || a >= mA || b < 0 || b >= mB || c < 0 || c >= mC)
            throw OutOfBoundsException(QStringLiteral("index (%1,%2,%3) out of bounds").arg(a).arg(b).arg(c));
        // The last index varies fastest: with those bounds (1,2,3) gives (1*3+2)*4+3 = 23, the
        // last of 24.
        return (size_t(a) * size_t(mB) + size_t(b)) * size_t(mC) + size_t(c);
    }
    int mA = 0, mB = 0, mC = 0;
    std::vector<T> mItems;
};

}  // namespace platform
