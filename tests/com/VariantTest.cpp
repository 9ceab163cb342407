#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "platform/com/Com.h"
#include "tests/com/support/RecordingServer.h"
#include "tests/support/PlatformState.h"
#include "tests/support/Variants.h"

namespace {

// The value at byte 8; 16 bytes as 32-bit Windows has it, or 24 with 64-bit Windows' pair of record pointers.
static_assert(offsetof(VARIANT, lVal) == 8 && (sizeof(VARIANT) == 16 || sizeof(VARIANT) == 8 + 2 * sizeof(void*)),
              "VARIANT must keep the Windows layout");
static_assert(VT_EMPTY == 0 && VT_NULL == 1 && VT_I2 == 2 && VT_I4 == 3 && VT_R8 == 5 && VT_BSTR == 8 &&
              VT_DISPATCH == 9 && VT_ERROR == 10 && VT_BOOL == 11 && VT_UNKNOWN == 13);

std::string Show(const VARIANT& v) {
  char buffer[32];
  switch (v.vt) {
    case VT_EMPTY:
      return "EMPTY";
    case VT_I2:
      return "I2:" + std::to_string(v.iVal);
    case VT_I4:
      return "I4:" + std::to_string(v.lVal);
    case VT_BOOL:
      return "BOOL:" + std::to_string(v.boolVal);
    case VT_R8:
      return "R8:" + std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v.dblVal).ptr);
    case VT_BSTR: {
      std::basic_string<OLECHAR> wide(v.bstrVal, SysStringLen(v.bstrVal));
      return "BSTR:" + std::string(wide.begin(), wide.end());
    }
    default:
      return "VT" + std::to_string(v.vt);
  }
}

VARIANT Of(VARTYPE vt) {
  VARIANT v;
  VariantInit(&v);
  v.vt = vt;
  v.lVal = 0;
  return v;
}

using kxtest::Bool;
using kxtest::Double;
using kxtest::Long;
using kxtest::Short;
using kxtest::Text;
using VariantTest = kxtest::PlatformStateTest;

TEST_F(VariantTest, ClearFreesTheTextAndReleasesTheObject) {
  kxtest::RecordingServer server;
  VARIANT text = Text(OLESTR("freed"));
  EXPECT_EQ(VariantClear(&text), S_OK);
  EXPECT_EQ(text.vt, VT_EMPTY);

  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = server.NewObject("Range");
  EXPECT_EQ(VariantClear(&object), S_OK);
  EXPECT_EQ(object.vt, VT_EMPTY);
  EXPECT_EQ(server.LiveObjects(), 0);
}

TEST_F(VariantTest, UnsupportedTypesAreRefused) {
  VARIANT v = Of(7);  // VT_DATE
  EXPECT_EQ(VariantClear(&v), DISP_E_BADVARTYPE);
  EXPECT_EQ(v.vt, 7);
  VARIANT one = Long(1);
  VARIANT dest = Long(99);
  EXPECT_EQ(VariantChangeType(&dest, &one, 0, 7), DISP_E_BADVARTYPE);
  EXPECT_EQ(Show(dest), "I4:99");
  EXPECT_EQ(VariantChangeType(&one, &one, 0, 7), DISP_E_BADVARTYPE);
  EXPECT_EQ(Show(one), "I4:1");
}

TEST_F(VariantTest, CopyDuplicatesTextAndReplacesTheDestination) {
  const OLECHAR source[] = {'x', 0, 'y'};
  VARIANT original;
  VariantInit(&original);
  original.vt = VT_BSTR;
  original.bstrVal = SysAllocStringLen(source, 3);
  VARIANT copy = Text(OLESTR("overwritten"));  // freed by the copy
  ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
  ASSERT_EQ(copy.vt, VT_BSTR);
  EXPECT_NE(copy.bstrVal, original.bstrVal);
  EXPECT_EQ(std::basic_string<OLECHAR>(copy.bstrVal, SysStringLen(copy.bstrVal)),
            std::basic_string<OLECHAR>(source, 3));
  VariantClear(&original);
  VariantClear(&copy);
}

TEST_F(VariantTest, CopyOfAnObjectAddsAReference) {
  kxtest::RecordingServer server;
  VARIANT original;
  VariantInit(&original);
  original.vt = VT_DISPATCH;
  original.pdispVal = server.NewObject("Font");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(VariantCopy(&copy, &original), S_OK);
  EXPECT_EQ(copy.pdispVal, original.pdispVal);
  VariantClear(&original);
  EXPECT_EQ(server.LiveObjects(), 1);
  VariantClear(&copy);
  EXPECT_EQ(server.LiveObjects(), 0);
  EXPECT_EQ(server.Log(), (std::vector<std::string>{"AddRef Font", "Release Font", "Release Font"}));
}

struct ChangeCase {
  VARIANT (*make)();
  unsigned short flags;
  VARTYPE target;
  HRESULT result;
  const char* expected;  // Show() of the converted value
};

const ChangeCase kChanges[] = {
    {[] { return Long(42); }, 0, VT_BSTR, S_OK, "BSTR:42"},
    {[] { return Long(-2147483647 - 1); }, 0, VT_BSTR, S_OK, "BSTR:-2147483648"},
    {[] { return Short(-5); }, 0, VT_BSTR, S_OK, "BSTR:-5"},
    {[] { return Double(1.5); }, 0, VT_BSTR, S_OK, "BSTR:1.5"},
    {[] { return Double(0.1); }, 0, VT_BSTR, S_OK, "BSTR:0.1"},
    {[] { return Double(100); }, 0, VT_BSTR, S_OK, "BSTR:100"},
    {[] { return Double(1.0 / 3); }, 0, VT_BSTR, S_OK, "BSTR:0.333333333333333"},
    {[] { return Double(1e20); }, 0, VT_BSTR, S_OK, "BSTR:1E+20"},
    {[] { return Bool(true); }, 0, VT_BSTR, S_OK, "BSTR:-1"},
    {[] { return Bool(false); }, 0, VT_BSTR, S_OK, "BSTR:0"},
    {[] { return Bool(true); }, VARIANT_ALPHABOOL, VT_BSTR, S_OK, "BSTR:True"},
    {[] { return Bool(false); }, VARIANT_ALPHABOOL, VT_BSTR, S_OK, "BSTR:False"},
    {[] { return Of(VT_EMPTY); }, 0, VT_BSTR, S_OK, "BSTR:"},
    {[] { return Of(VT_NULL); }, 0, VT_BSTR, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Of(VT_ERROR); }, 0, VT_BSTR, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Double(2.5); }, 0, VT_I4, S_OK, "I4:2"},
    {[] { return Double(3.5); }, 0, VT_I4, S_OK, "I4:4"},
    {[] { return Double(-2.5); }, 0, VT_I4, S_OK, "I4:-2"},
    {[] { return Double(2147483647.0); }, 0, VT_I4, S_OK, "I4:2147483647"},
    {[] { return Double(2147483648.0); }, 0, VT_I4, DISP_E_OVERFLOW, nullptr},
    {[] { return Long(40000); }, 0, VT_I2, DISP_E_OVERFLOW, nullptr},
    {[] { return Short(-3); }, 0, VT_I4, S_OK, "I4:-3"},
    {[] { return Bool(true); }, 0, VT_I4, S_OK, "I4:-1"},
    {[] { return Of(VT_EMPTY); }, 0, VT_I4, S_OK, "I4:0"},
    {[] { return Text(OLESTR(" 12 ")); }, 0, VT_I4, S_OK, "I4:12"},
    {[] { return Text(OLESTR("-1.5")); }, 0, VT_I4, S_OK, "I4:-2"},
    {[] { return Text(OLESTR("1e3")); }, 0, VT_I4, S_OK, "I4:1000"},
    {[] { return Text(OLESTR("12abc")); }, 0, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Text(OLESTR("")); }, 0, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Text(OLESTR("inf")); }, 0, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Text(OLESTR("0x10")); }, 0, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Text(OLESTR("True")); }, 0, VT_I4, DISP_E_TYPEMISMATCH, nullptr},
    {[] { return Text(OLESTR("2.25")); }, 0, VT_R8, S_OK, "R8:2.25"},
    {[] { return Long(7); }, 0, VT_R8, S_OK, "R8:7"},
    {[] { return Text(OLESTR("true")); }, 0, VT_BOOL, S_OK, "BOOL:-1"},
    {[] { return Text(OLESTR("FALSE")); }, 0, VT_BOOL, S_OK, "BOOL:0"},
    {[] { return Text(OLESTR("2")); }, 0, VT_BOOL, S_OK, "BOOL:-1"},
    {[] { return Long(0); }, 0, VT_BOOL, S_OK, "BOOL:0"},
    {[] { return Text(OLESTR("same")); }, 0, VT_BSTR, S_OK, "BSTR:same"},
    {[] { return Long(1); }, 0, VT_DISPATCH, DISP_E_TYPEMISMATCH, nullptr},
};

// Names the case in the test list, e.g. "I4:42 to VT8".
void PrintTo(const ChangeCase& c, std::ostream* out) {
  VARIANT source = c.make();
  *out << Show(source) << (c.flags ? " alpha" : "") << " to VT" << c.target;
  VariantClear(&source);
}

class VariantChange : public kxtest::PlatformStateTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(VariantChange, IntoAnotherVariant) {
  const ChangeCase& c = GetParam();
  VARIANT source = c.make();
  VARIANT dest = Long(99);
  EXPECT_EQ(VariantChangeType(&dest, &source, c.flags, c.target), c.result);
  EXPECT_EQ(Show(dest), c.expected ? c.expected : "I4:99");  // a failure leaves the destination alone
  VariantClear(&source);
  VariantClear(&dest);
}

TEST_P(VariantChange, InPlace) {
  const ChangeCase& c = GetParam();
  VARIANT value = c.make();
  const std::string before = Show(value);
  EXPECT_EQ(VariantChangeType(&value, &value, c.flags, c.target), c.result);
  EXPECT_EQ(Show(value), c.expected ? c.expected : before);
  VariantClear(&value);
}

INSTANTIATE_TEST_SUITE_P(Table, VariantChange, testing::ValuesIn(kChanges));

}  // namespace
