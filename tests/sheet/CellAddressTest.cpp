#include "sheet/CellAddress.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include "tests/support/ProcessState.h"

namespace {

struct AddressCase {
  int column;
  int row;
  const char* address;  // nullptr: the previous reference stays
};

// Shown in the test list by its column and row.
void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.column << "," << c.row; }

class CellAddressTest : public kxtest::ProcessStateTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(CellAddressTest, MakesTheReferenceOrKeepsThePreviousOne) {
  const AddressCase& c = GetParam();
  MakeCellAddress(2, 9);  // the previous reference: B9
  MakeCellAddress(c.column, c.row);
  EXPECT_STREQ(static_cast<LPCSTR>(CellAddress), c.address ? c.address : "B9");
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, CellAddressTest,
    ::testing::Values(AddressCase{1, 2, "A2"}, AddressCase{11, 1, "K1"}, AddressCase{26, 100, "Z100"},
                      AddressCase{27, 5, "AA5"}, AddressCase{52, 3, "AZ3"}, AddressCase{53, 1, "BA1"},
                      AddressCase{78, 4, "BZ4"}, AddressCase{79, 4, "CA4"}, AddressCase{104, 7, "CZ7"},
                      AddressCase{105, 1, "DA1"}, AddressCase{130, 1, "DZ1"}, AddressCase{131, 1, "EA1"},
                      AddressCase{156, 1, "EZ1"}, AddressCase{157, 2, "FA2"}, AddressCase{179, 7, "FW7"},
                      AddressCase{3, 1048576, "C1048576"}, AddressCase{3, 2147483647, "C2147483647"},
                      AddressCase{28, -12, "AB-12"}, AddressCase{179, -2147483647 - 1, "FW-2147483648"},
                      AddressCase{180, 7, nullptr}, AddressCase{181, 7, nullptr}, AddressCase{182, 7, nullptr},
                      AddressCase{0, 7, nullptr}, AddressCase{-5, 7, nullptr},
                      // Rows at each change in their number of digits.
                      AddressCase{1, 9, "A9"}, AddressCase{1, 10, "A10"}, AddressCase{2, 99, "B99"},
                      AddressCase{2, 999, "B999"}, AddressCase{2, 1000, "B1000"}, AddressCase{2, 9999, "B9999"},
                      AddressCase{2, 10000, "B10000"}, AddressCase{2, 0, "B0"}));

using CellAddressRecordTest = kxtest::ProcessStateTest;

TEST_F(CellAddressRecordTest, AShorterReferenceReplacesALongerOneEntirely) {
  MakeCellAddress(27, 100);
  MakeCellAddress(1, 2);
  EXPECT_STREQ(static_cast<LPCSTR>(CellAddress), "A2");
  EXPECT_EQ(CellAddress.GetLength(), 2);
}

}  // namespace
