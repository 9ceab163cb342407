// Every row of the train attribute list, whatever it holds, is read from its
// key and stored in its field within its width, a longer text reported in
// its column.
#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>

#include "state/TrainAttributes.h"
#include "state/TrainRow.h"
#include "tests/support/ProcessState.h"
#include "tests/traindata/TrainsJsonText.h"
#include "traindata/TrainReading.h"
#include "traindata/TrainTable.h"

namespace {

struct Attribute {
  const char* key;
  std::size_t width;
  std::size_t offset;  // of the field in TrainRow
  std::string TrainRecord::*recordField;
  int column;
};

#define KX_ATTRIBUTE(field, key, width, setting, attribute, header, comboId, column) \
  {key, sizeof(TrainRow::field), offsetof(TrainRow, field), &TrainRecord::field, column},
const Attribute kAttributes[] = {KX_TRAIN_ATTRIBUTES(KX_ATTRIBUTE)};
#undef KX_ATTRIBUTE

void PrintTo(const Attribute& a, std::ostream* os) { *os << a.key; }

std::string OneTrain(const std::string& key, const std::string& value) { return "[{\"" + key + "\":" + value + "}]"; }

class TrainAttributeTest : public kxtest::ProcessStateTest, public testing::WithParamInterface<Attribute> {};

TEST_P(TrainAttributeTest, ReadFromItsKeyIntoItsFieldAlone) {
  const Attribute& a = GetParam();
  SetTrainsJsonText(OneTrain(a.key, "\"text\""));
  TrainRecord expected;
  expected.*a.recordField = "text";
  EXPECT_EQ(ReadTrainsJson(), std::vector<TrainRecord>{expected});
}

TEST_P(TrainAttributeTest, AValueThatIsNoTextNamesItsKey) {
  const Attribute& a = GetParam();
  SetTrainsJsonText(OneTrain(a.key, "1"));
  try {
    ReadTrainsJson();
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(e.what(), "train 1: \"" + std::string(a.key) + "\" is not a text");
  }
}

TEST_P(TrainAttributeTest, StoredWithinItsWidthAndReportedInItsColumnWhenLonger) {
  const Attribute& a = GetParam();
  SetTrainsJsonText(OneTrain(a.key, "\"" + std::string(a.width, 'x') + "\""));
  TrainLoadResult result = LoadTrainTable();
  ASSERT_EQ(TrainCount, 1);
  ASSERT_EQ(result.shortened.size(), 1u);
  EXPECT_EQ(result.shortened[0].row, 0);
  EXPECT_EQ(result.shortened[0].column, a.column - 1);
  EXPECT_EQ(result.shortened[0].length, static_cast<std::size_t>(a.width));
  const char* field = reinterpret_cast<const char*>(&TrainTable[0]) + a.offset;
  EXPECT_EQ(std::string(field, a.width), std::string(a.width - 1, 'x') + '\0');
}

INSTANTIATE_TEST_SUITE_P(EachAttribute, TrainAttributeTest, testing::ValuesIn(kAttributes),
                         [](const testing::TestParamInfo<Attribute>& info) { return std::string(info.param.key); });

}  // namespace
