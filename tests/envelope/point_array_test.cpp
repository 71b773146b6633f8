// The point arrays: a value for every line the project reader takes, 0 where none was written,
// and the pages outside a range given back.
#include "envelope/point_array.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "envelope/converter_state.h"
#include "platform/temp_drive_root.h"

namespace envelope_test {
namespace {

using envelope::kProjectLineCapacity;
using envelope::PointArray;

TEST(PointArray, HoldsEveryLineOfTheReaderAndNoOther) {
  PointArray values(kProjectLineCapacity);
  const PointArray& read = values;
  EXPECT_EQ(read[0], 0);
  EXPECT_EQ(read[kProjectLineCapacity], 0);
  values[kProjectLineCapacity] = 2.5;
  values[1] = -1;
  EXPECT_EQ(read[kProjectLineCapacity], 2.5);
  EXPECT_EQ(read[1], -1);
  EXPECT_EQ(read[2], 0);
  for (long n : {-1L, kProjectLineCapacity + 1}) {
    EXPECT_EQ(platform_test::ErrorOf([&] { (void)read[n]; }), common::kSubscriptOutOfRange) << n;
    EXPECT_EQ(platform_test::ErrorOf([&] { values[n] = 1; }), common::kSubscriptOutOfRange) << n;
  }
}

TEST(PointArray, KeepOnlyClearsTheLinesOfOtherPagesAndKeepsTheRange) {
  PointArray values(kProjectLineCapacity);
  values[5] = 1;
  values[499999] = 2;
  values[500000] = 3;
  values[999999] = 4;
  values.KeepOnly(499999, 500010);
  const PointArray& read = values;
  EXPECT_EQ(read[5], 0);
  EXPECT_EQ(read[499999], 2);
  EXPECT_EQ(read[500000], 3);
  EXPECT_EQ(read[999999], 0);

  // Arrays are equal when every line holds the same value, written or not.
  PointArray same(kProjectLineCapacity);
  same[499999] = 2;
  same[500000] = 3;
  same[7] = 0;
  EXPECT_TRUE(values == same);
  same[7] = 0.5;
  EXPECT_FALSE(values == same);
  EXPECT_FALSE(values == PointArray(10));
}

}  // namespace
}  // namespace envelope_test
