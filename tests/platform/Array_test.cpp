/*
 * Checks that an array's size argument is its last valid index, in one and three dimensions, and
 * that an index outside the range throws.
 */
#include "platform/Array.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

using platform::Array;
using platform::Array3;
using platform::OutOfBoundsException;

TEST(Array, UboundIsInclusive)
{
    Array<int> a(3);
    EXPECT_EQ(a.Ubound(), 3);
    a[3] = 7;
    EXPECT_EQ(a[3], 7);
    EXPECT_THROW(a[4], OutOfBoundsException);
    EXPECT_THROW(a[-1], OutOfBoundsException);
}

TEST(Array3, EveryDimensionIsChecked)
{
    Array3<QString> t(11, 201, 5);
    t(11, 201, 5) = QStringLiteral("x");
    EXPECT_EQ(t(11, 201, 5), QStringLiteral("x"));
    // One index is a single step past its bound while the others stay valid, so each dimension's
    // check is proved alone.
    EXPECT_THROW(t(12, 0, 0), OutOfBoundsException);
    EXPECT_THROW(t(0, 202, 0), OutOfBoundsException);
    EXPECT_THROW(t(0, 0, 6), OutOfBoundsException);
}
