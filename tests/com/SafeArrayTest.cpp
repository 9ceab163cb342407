// The array that a range of several cells answers, made, read and freed as
// oleaut32 does (the Windows build runs these against oleaut32 itself).
#include <gtest/gtest.h>

#include <string>

#include "platform/com/Com.h"
#include "tests/support/PlatformState.h"
#include "tests/support/Variants.h"

namespace {

using SafeArrayTest = kxtest::PlatformStateTest;

// Rows 2 to 4 by columns 0 to 1, as a program might ask, so that the two
// dimensions' bounds and counts all differ.
SAFEARRAY* ThreeByTwo() {
  SAFEARRAYBOUND bounds[2] = {{3, 2}, {2, 0}};
  return SafeArrayCreate(VT_VARIANT, 2, bounds);
}

TEST_F(SafeArrayTest, KeepsEachDimensionsBoundsAndTheirOrder) {
  SAFEARRAY* array = ThreeByTwo();
  ASSERT_NE(array, nullptr);
  EXPECT_EQ(SafeArrayGetDim(array), 2u);
  EXPECT_EQ(SafeArrayGetElemsize(array), sizeof(VARIANT));
  VARTYPE vt = VT_EMPTY;
  EXPECT_EQ(SafeArrayGetVartype(array, &vt), S_OK);
  EXPECT_EQ(vt, VT_VARIANT);
  LONG low = -1, high = -1;
  EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
  EXPECT_EQ(low, 2);
  EXPECT_EQ(high, 4);
  EXPECT_EQ(SafeArrayGetLBound(array, 2, &low), S_OK);
  EXPECT_EQ(SafeArrayGetUBound(array, 2, &high), S_OK);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 1);
  EXPECT_EQ(SafeArrayGetLBound(array, 0, &low), DISP_E_BADINDEX);
  EXPECT_EQ(SafeArrayGetUBound(array, 3, &high), DISP_E_BADINDEX);
  // The descriptor holds the bounds last dimension first.
  EXPECT_EQ(array->rgsabound[0].cElements, 2u);
  EXPECT_EQ(array->rgsabound[1].cElements, 3u);
  EXPECT_EQ(array->rgsabound[1].lLbound, 2);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST_F(SafeArrayTest, ElementsStartEmptyAndAreFreedWithTheArray) {
  SAFEARRAY* array = ThreeByTwo();
  ASSERT_NE(array, nullptr);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(array, &data), S_OK);
  VARIANT* elements = static_cast<VARIANT*>(data);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(elements[i].vt, VT_EMPTY);
    // A leak of any of them is AddressSanitizer's to report.
    elements[i] = kxtest::Text(std::basic_string<OLECHAR>(40, OLECHAR('a' + i)));
  }
  EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
  EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
  EXPECT_EQ(SafeArrayUnaccessData(array), E_UNEXPECTED);
  EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST_F(SafeArrayTest, AVariantOwnsItsArray) {
  VARIANT held;
  VariantInit(&held);
  held.vt = VT_ARRAY | VT_VARIANT;
  held.parray = ThreeByTwo();
  ASSERT_NE(held.parray, nullptr);
  void* data = nullptr;
  ASSERT_EQ(SafeArrayAccessData(held.parray, &data), S_OK);
  static_cast<VARIANT*>(data)[5] = kxtest::Text(OLESTR("last"));
  ASSERT_EQ(SafeArrayUnaccessData(held.parray), S_OK);

  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &held), S_OK);
  ASSERT_EQ(copy.vt, VT_ARRAY | VT_VARIANT);
  EXPECT_NE(copy.parray, held.parray);
  EXPECT_EQ(VariantClear(&held), S_OK);
  EXPECT_EQ(held.vt, VT_EMPTY);
  // The copy's text is its own: the original's is freed.
  ASSERT_EQ(SafeArrayAccessData(copy.parray, &data), S_OK);
  const VARIANT& last = static_cast<VARIANT*>(data)[5];
  ASSERT_EQ(last.vt, VT_BSTR);
  EXPECT_EQ(std::basic_string<OLECHAR>(last.bstrVal, SysStringLen(last.bstrVal)), OLESTR("last"));
  ASSERT_EQ(SafeArrayUnaccessData(copy.parray), S_OK);
  EXPECT_EQ(VariantClear(&copy), S_OK);
}

TEST_F(SafeArrayTest, AnArrayWithoutDimensionsIsNotMade) {
  SAFEARRAYBOUND bound = {1, 0};
  EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 0, &bound), nullptr);
  EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
  LONG low;
  EXPECT_EQ(SafeArrayGetLBound(nullptr, 1, &low), E_INVALIDARG);
}

}  // namespace
