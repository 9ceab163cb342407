/*
 * Feeds JSON texts to json_spirit::read and compares the value tree and the error position with
 * what a table expects. One parameterised test runs the table through both overloads of read. An
 * entry that fails also states the value built up to the error, so the partial tree is checked as
 * strictly as a complete one. Further tests cover the nesting limit and the typed accessors, with
 * their error messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/support/ProcessState.h"
#include "traindata/JsonReader.h"
#include "traindata/JsonValueBuilder.h"

namespace {

using json_spirit::Array;
using json_spirit::Error_position;
using json_spirit::Object;
using json_spirit::Value;

// Converts the literal to a signed 64-bit integer first, so the expected values are built from one
// type whatever type the literal has.
Value Int(std::int64_t i) { return Value(i); }

}  // namespace

namespace json_spirit {

// Stands in Value's own namespace, where GoogleTest finds it by argument-dependent lookup. It
// calls itself for members and elements and puts a comma after each one, the last included: an
// object with "a" holding an array of "x" prints as {"a":["x",],}.
void PrintTo(const Value& v, std::ostream* os) {
  switch (v.type()) {
    case obj_type: {
      *os << '{';
      for (const Pair& p : v.get_obj()) {
        *os << testing::PrintToString(p.name_) << ':';
        PrintTo(p.value_, os);
        *os << ',';
      }
      *os << '}';
      return;
    }
    case array_type:
      *os << '[';
      for (const Value& e : v.get_array()) {
        PrintTo(e, os);
        *os << ',';
      }
      *os << ']';
      return;
    case str_type:
      *os << testing::PrintToString(v.get_str());
      return;
    // Numbers, booleans and null show their type only, so a failed comparison of two different
    // integers prints both sides alike.
    default:
      *os << "<scalar of type " << v.type() << '>';
      return;
  }
}

}  // namespace json_spirit

namespace {

// One text and what reading it must give. For a text with an error, expected is the part built
// before it. Lines and columns count from 1, which leaves 0 free to mean that no error is
// expected.
struct ReadCase {
  const char* label;
  std::string text;
  Value expected;
  unsigned errorLine = 0;  // 0: the text reads without error
  unsigned errorColumn = 0;
};

// Prints the label alone, because some texts hold NULs, control characters and bytes that are not
// UTF-8.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.label; }

// The fixture base resets the process state before each table entry; WithParamInterface only adds
// GetParam, as the fixture is already a Test.
class JsonReadTest : public kxtest::ProcessStateTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(JsonReadTest, GivesTheValueBuiltAndTheErrorPosition) {
  const ReadCase& c = GetParam();
  std::istringstream in(c.text);
  Value value;
  Error_position error;
  bool ok = json_spirit::read(in, value, error);
  EXPECT_EQ(ok, c.errorLine == 0);
  // Compared after a failure too: "[1,2" with no closing bracket must still leave both numbers in
  // the value.
  EXPECT_EQ(value, c.expected);
  if (!ok) {
    EXPECT_EQ(error.line_, c.errorLine);
    EXPECT_EQ(error.column_, c.errorColumn);
    EXPECT_FALSE(error.reason_.empty());
  }
  // The first read has consumed its stream, so the overload without a position gets a fresh one.
  // It must agree on both the result and the value, partial values included.
  std::istringstream again(c.text);
  Value plain;
  EXPECT_EQ(json_spirit::read(again, plain), ok);
  EXPECT_EQ(plain, value);
}

// In raw strings the escapes reach the reader as written; in ordinary ones C++ has already
// resolved them. The error position is that of the token that does not fit, or one past the last
// character when the text ends early: "[1 2]" fails at column 4, the 2, and a 14-character text
// cut after a colon at column 15. A surrogate pair combines as 0x10000 + (high - 0xD800) * 0x400 +
// (low - 0xDC00): D83D and DE84 give 0x1F684, in UTF-8 F0 9F 9A 84.
const ReadCase kReadCases[] = {
    {"EmptyArray", "[]", Array{}},
    {"Literals", "[true,false,null]", Array{true, false, Value()}},
    {"Integers", "[0, -5, 9223372036854775807, -9223372036854775808]",
     Array{Int(0), Int(-5), Int(INT64_MAX), Int(INT64_MIN)}},
    {"IntegerAboveInt64IsUnsigned", "[9223372036854775808, 18446744073709551615]",
     Array{Value(std::uint64_t{9223372036854775808u}), Value(UINT64_MAX)}},
    {"IntegerBeyondUint64IsReal", "[100000000000000000000, -10000000000000000000]", Array{Value(1e20), Value(-1e19)}},
    {"Reals", "[1.5, -2e3, 0.25E+1]", Array{Value(1.5), Value(-2000.0), Value(2.5)}},
    {"ObjectKeepsPairOrderAndRepeats", R"({"b":1,"a":"x","b":2})", Object{{"b", Int(1)}, {"a", "x"}, {"b", Int(2)}}},
    {"Nesting", R"([{"a":[{"b":{}}]},[]])", Array{Object{{"a", Array{Object{{"b", Object{}}}}}}, Array{}}},
    {"WhiteSpaceAndBothCommentsBeforeEveryToken",
     "\t\r\n // line\n/* block\n * /still */[ /**/ 1 //x\n, /* , */ {//k\n\"k\" /*:*/ : // v\n "
     "\"v\" } ]",
     Array{Int(1), Object{{"k", "v"}}}},
    {"LineCommentAtTheEndOfTheText", "[1] // no line end", Array{Int(1)}},
    {"NamedEscapes", R"(["\t\b\f\n\r\\\/\""])", Array{"\t\b\f\n\r\\/\""}},
    {"HexEscapes", R"(["\x41\x7a\xE9\xff"])", Array{"Az\xE9\xFF"}},
    {"UnicodeEscapesGiveUtf8", R"(["\u0041\u00e9\u20AC\u0141\u65E5\uFFFF"])",
     Array{"A\xC3\xA9\xE2\x82\xAC\xC5\x81\xE6\x97\xA5\xEF\xBF\xBF"}},
    {"UnicodeEscapeOfNulGivesANul", R"(["a\u0000b"])", Array{Value(std::string("a\0b", 3))}},
    {"SurrogatePairGivesOneFourByteCharacter", R"(["\uD83D\uDE84 \ud83d\ude00"])",
     Array{"\xF0\x9F\x9A\x84 \xF0\x9F\x98\x80"}},
    // The low half at both ends of its range, after the high half at both ends of its own.
    {"SurrogatePairsAtTheEndsOfTheRangesGiveTheirCharacter",
     R"(["\uD800\uDC00|\uD83C\uDFFF|\uDBFF\uDFFF|\udbff\udc00"])",
     Array{"\xF0\x90\x80\x80|\xF0\x9F\x8F\xBF|\xF4\x8F\xBF\xBF|\xF4\x8F\xB0\x80"}},
    {"UnitsJustOutsideTheLowRangeMakeNoPair", R"(["\uD83D\uDBFF|\uD83D\uE000"])",
     Array{"\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD\xEE\x80\x80"}},
    {"LoneSurrogatesGiveReplacementCharacters", R"(["\uD83Dx|\uDE84|\uD83D\uD83D\uDE84|\uD83D\n|\uDE84\uD83D|\uD83D"])",
     Array{"\xEF\xBF\xBDx|\xEF\xBF\xBD|\xEF\xBF\xBD\xF0\x9F\x9A\x84|\xEF\xBF\xBD\n|"
           "\xEF\xBF\xBD\xEF\xBF\xBD|\xEF\xBF\xBD"}},
    {"HighSurrogateBeforeAnEscapedBackslashStaysAlone", R"(["\uD83D\\uDE84"])", Array{"\xEF\xBF\xBD\\uDE84"}},
    {"UnknownEscapesKeepBackslashAndCharacter", R"([1,"a\qb", "see C:\Trains\Veloran"])",
     Array{Int(1), "a\\qb", "see C:\\Trains\\Veloran"}},
    {"EscapesWithoutTheirDigitsAreKept", R"(["\x4", "\u12g4", "C:\users\x-files\u", "\xE9\u00E9"])",
     Array{"\\x4", "\\u12g4", "C:\\users\\x-files\\u", "\xE9\xC3\xA9"}},
    {"UnknownEscapeOfAMultiByteCharacter", "[\"\\\xC3\xA9\"]", Array{"\\\xC3\xA9"}},
    {"EightBitBytesAndRawControlsPassThrough", "[\"\xC3\xA9\x80\xFF\x01\t\n\x7F\"]",
     Array{"\xC3\xA9\x80\xFF\x01\t\n\x7F"}},
    {"NulInsideAString", std::string("[\"a\0b\"]", 7), Array{Value(std::string("a\0b", 3))}},
    {"EscapedNamesInPairs", R"({"n\u0061me":"\x41"})", Object{{"name", "A"}}},
    {"FirstCompleteValueTakenRestUnread", "[1] ] garbage {\"x\":", Array{Int(1)}},
    {"TopScalar", " 42 7", Int(42)},

    {"EmptyText", "", Value(), 1, 1},
    {"OnlyWhiteSpace", "  \n  ", Value(), 2, 3},
    {"UnclosedCommentIsNoWhiteSpace", "/* [1]", Value(), 1, 1},
    {"NotAValue", "nul", Value(), 1, 1},
    {"EndsInsideArray", "[1,\n2", Array{Int(1), Int(2)}, 2, 2},
    {"ErrorOnLaterLine", "[\n  1,\n  x]", Array{Int(1)}, 3, 3},
    {"MissingComma", "[1 2]", Array{Int(1)}, 1, 4},
    {"TrailingComma", "[1,]", Array{Int(1)}, 1, 4},
    {"ScalarPairAddedOnlyWhenItsValueIsComplete", R"([{"a":"x","b":)", Array{Object{{"a", "x"}}}, 1, 15},
    {"PairWithUnclosedString", R"([{"a":"x","b":"unclosed)", Array{Object{{"a", "x"}}}, 1, 24},
    {"PairWithMissingColon", R"([{"a" 1}])", Array{Object{}}, 1, 7},
    {"ArrayPairAddedAtItsOpeningBracket", R"([{"a":[1,)", Array{Object{{"a", Array{Int(1)}}}}, 1, 10},
    {"ObjectPairAddedAtItsOpeningBracket", R"({"a":{"b":"c")", Object{{"a", Object{{"b", "c"}}}}, 1, 14},
    {"NameNotAString", R"([{"a":1,b:2}])", Array{Object{{"a", Int(1)}}}, 1, 9},
    {"BackslashBeforeTheClosingQuoteEscapesIt", R"(["C:\Trains\"])", Array{}, 1, 15},
    {"BackslashAtTheEndOfTheText", R"(["C:\)", Array{}, 1, 6},
};

// The label becomes part of the test's name, so labels must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(JsonTexts, JsonReadTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.label); });

using JsonReadDepthTest = kxtest::ProcessStateTest;

TEST_F(JsonReadDepthTest, ContainersNestUpToTheLimit) {
  // As many opening brackets as allowed, then as many closing ones; a limit of 3 would give
  // [[[]]].
  const std::size_t depth = json_spirit::ValueBuilder::MaxDepth;
  std::istringstream in(std::string(depth, '[') + std::string(depth, ']'));
  Value value;
  EXPECT_TRUE(json_spirit::read(in, value));
}

TEST_F(JsonReadDepthTest, DeeperNestingIsASyntaxErrorNotACrash) {
  // One level too many checks the exact limit; 200000 levels would exhaust the stack of a reader
  // that recursed without a limit.
  for (std::size_t depth : {json_spirit::ValueBuilder::MaxDepth + 1, std::size_t{200000}}) {
    std::istringstream in(std::string(depth, '['));
    Value value;
    Error_position error;
    EXPECT_FALSE(json_spirit::read(in, value, error));
    // The text is a single line of brackets, so a bracket's column is its depth. The first one too
    // many is reported for both lengths, which shows that reading stops there.
    EXPECT_EQ(error.column_, json_spirit::ValueBuilder::MaxDepth + 1);
    EXPECT_THAT(error.reason_, testing::HasSubstr("nested"));
  }
}

// Runs the access and returns the message it threw. Only std::runtime_error is caught; another
// exception type escapes and fails the test. The text returned when nothing is thrown contains
// none of the type names searched for, so it fails the matchers as well.
template <typename Access>
std::string ThrownText(Access access) {
  try {
    access();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "nothing thrown";
}

using JsonAccessorsTest = kxtest::ProcessStateTest;

TEST_F(JsonAccessorsTest, ThrowNamingTheExpectedAndTheActualType) {
  struct Case {
    Value value;
    const char* actual;
  };
  const Case cases[] = {{Value(), "null"},      {Int(1), "integer"}, {Value(1.5), "real"}, {Value(true), "boolean"},
                        {Value("s"), "string"}, {Array{}, "array"},  {Object{}, "object"}};
  using testing::AllOf;
  using testing::HasSubstr;
  // Each value goes through the accessors of the types it does not hold. Null, integer, real and
  // boolean throw from three, string, array and object from two, which makes 4 * 3 + 3 * 2 = 18
  // messages.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.actual);
    const Value& v = c.value;
    // The accessor of the value's own type is left out, since it returns the value and throws
    // nothing.
    if (v.type() != json_spirit::array_type) {
      EXPECT_THAT(ThrownText([&] { v.get_array(); }), AllOf(HasSubstr("array"), HasSubstr(c.actual)));
    }
    if (v.type() != json_spirit::obj_type) {
      EXPECT_THAT(ThrownText([&] { v.get_obj(); }), AllOf(HasSubstr("object"), HasSubstr(c.actual)));
    }
    if (v.type() != json_spirit::str_type) {
      EXPECT_THAT(ThrownText([&] { v.get_str(); }), AllOf(HasSubstr("string"), HasSubstr(c.actual)));
    }
  }
}

TEST_F(JsonAccessorsTest, GiveTheHeldValue) {
  Value array(Array{Int(3)});
  // at() throws on an empty container, so a missing element fails the test instead of reading out
  // of bounds.
  EXPECT_EQ(array.get_array().at(0), Int(3));
  Value object(Object{{"k", "v"}});
  EXPECT_EQ(object.get_obj().at(0).name_, "k");
  EXPECT_EQ(object.get_obj().at(0).value_.get_str(), "v");
}

}  // namespace
