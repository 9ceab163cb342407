#include "traindata/JsonReader.h"

#include "platform/win32/CodePage.h"
#include "traindata/JsonValueBuilder.h"

// GCC's flow analysis misreads Spirit when it inlines it: the optional
// attribute of a match looks uninitialised though it is set before every read,
// and the grammar's helper looks used after it is freed though it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif

#include <algorithm>
#include <boost/spirit/include/classic_core.hpp>
#include <boost/spirit/include/classic_exceptions.hpp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace json_spirit {

namespace {

namespace sp = boost::spirit::classic;

using Iterator = const char*;
using SyntaxError = sp::parser_error<const char*, Iterator>;

// The first character at or after p that is neither white space nor part of
// a comment. An unclosed "/*" is no comment: the token expected there is
// reported missing at it.
Iterator SkipSpaceAndComments(Iterator p, Iterator end) {
  while (p != end) {
    char c = *p;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      ++p;
    } else if (c == '/' && end - p >= 2 && p[1] == '/') {
      p = std::find(p + 2, end, '\n');
    } else if (c == '/' && end - p >= 2 && p[1] == '*') {
      constexpr std::string_view closing = "*/";
      Iterator close = std::search(p + 2, end, closing.begin(), closing.end());
      if (close == end) return p;
      p = close + 2;
    } else {
      return p;
    }
  }
  return p;
}

// The skipper of the grammar: white space and comments before a token. It
// fails when there is nothing to skip, as the skipping loop needs.
struct Skipper : sp::parser<Skipper> {
  using self_t = Skipper;

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    Iterator start = scan.first;
    Iterator p = SkipSpaceAndComments(start, scan.last);
    if (p == start) return scan.no_match();
    scan.first = p;
    return scan.create_match(p - start, sp::nil_t(), start, p);
  }
};

// Takes the white space and comments before a token and matches nothing, so
// that alternatives tried after it start, and fail, at the token itself.
struct TokenStart : sp::parser<TokenStart> {
  using self_t = TokenStart;

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    scan.at_end();  // runs the skipper
    return scan.empty_match();
  }
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The escape that starts at the character after a backslash: how many hex
// digits follow its letter, or -1 for an escape the reader does not know,
// which stands for itself (\x and \u without their digits included).
std::ptrdiff_t EscapeDigits(Iterator escape, Iterator end) {
  std::ptrdiff_t digits = 0;
  switch (*escape) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
      return 0;
    case 'x':
      digits = 2;
      break;
    case 'u':
      digits = 4;
      break;
    default:
      return -1;
  }
  if (end - (escape + 1) < digits) return -1;
  for (std::ptrdiff_t i = 1; i <= digits; ++i)
    if (!IsHexDigit(escape[i])) return -1;
  return digits;
}

// A string token: a quotation mark, then any characters but the quotation mark
// and the backslash, or escapes, then the closing quotation mark. Characters
// are taken as they are, control characters and bytes above 0x7F included.
// Scanned by hand.
// Pays: see doc/performance.md (JSON strings).
struct StringToken : sp::parser<StringToken> {
  using self_t = StringToken;

  template <typename ScannerT>
  typename sp::parser_result<self_t, ScannerT>::type parse(const ScannerT& scan) const {
    if (scan.at_end() || *scan.first != '"') return scan.no_match();
    Iterator start = scan.first;
    Iterator end = scan.last;
    Iterator p = start + 1;
    for (;;) {
      while (p != end && *p != '"' && *p != '\\') ++p;
      if (p == end) sp::throw_(p, "expected '\"' at the end of the text");
      if (*p == '"') break;
      Iterator escape = ++p;
      if (escape == end) sp::throw_(p, "expected '\"' at the end of the text");
      // An unknown escape is its backslash and the character after it.
      const std::ptrdiff_t digits = EscapeDigits(escape, end);
      p = escape + 1 + (digits > 0 ? digits : 0);
    }
    scan.first = p + 1;
    return scan.create_match(scan.first - start, sp::nil_t(), start, scan.first);
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

int HexValue(Iterator digits, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) value = value * 16 + HexDigit(digits[i]);
  return value;
}

// UTF-16 units as UTF-8, by the code page's own conversion: a lone
// surrogate gives U+FFFD.
void AppendUtf8(std::string& text, const WCHAR* units, int count) {
  char bytes[8];
  const int length = WideCharToMultiByte(CP_UTF8, 0, units, count, bytes, sizeof bytes, nullptr, nullptr);
  text.append(bytes, static_cast<std::size_t>(length > 0 ? length : 0));
}

bool IsHighSurrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The text of a string token, quotes included, with its escapes replaced.
// StringToken has found where every escape ends. \uHHHH gives the UTF-8 bytes
// of its character: a high and a low surrogate in a row give one character, a
// surrogate without its partner gives U+FFFD.
std::string Unescape(Iterator first, Iterator last) {
  Iterator p = first + 1;
  Iterator end = last - 1;
  auto found = static_cast<Iterator>(std::memchr(p, '\\', static_cast<std::size_t>(end - p)));
  Iterator backslash = found != nullptr ? found : end;
  std::string text(p, backslash);
  for (p = backslash; p != end; ++p) {
    if (*p != '\\') {
      text += *p;
      continue;
    }
    char e = *++p;
    const std::ptrdiff_t digits = EscapeDigits(p, end);
    if (digits < 0) {  // unknown: kept as it stands
      text += '\\';
      text += e;
      continue;
    }
    switch (e) {
      case 'b':
        text += '\b';
        break;
      case 'f':
        text += '\f';
        break;
      case 'n':
        text += '\n';
        break;
      case 'r':
        text += '\r';
        break;
      case 't':
        text += '\t';
        break;
      case 'x':
        text += static_cast<char>(HexValue(p + 1, 2));
        p += 2;
        break;
      case 'u': {
        WCHAR units[2] = {static_cast<WCHAR>(HexValue(p + 1, 4)), 0};
        int count = 1;
        p += 4;
        if (IsHighSurrogate(units[0]) && end - p >= 7 && p[1] == '\\' && p[2] == 'u' && EscapeDigits(p + 2, end) == 4 &&
            IsLowSurrogate(HexValue(p + 3, 4))) {
          units[count++] = static_cast<WCHAR>(HexValue(p + 3, 4));
          p += 6;
        }
        AppendUtf8(text, units, count);
        break;
      }
      default:  // \" \\ and \/ stand for the character itself
        text += e;
        break;
    }
  }
  return text;
}

class Grammar : public sp::grammar<Grammar> {
 public:
  explicit Grammar(ReadEvents& builder) : builder_(builder) {}

  template <typename ScannerT>
  struct definition {
    explicit definition(const Grammar& self) {
      ReadEvents* b = &self.builder_;
      sp::assertion<const char*> expect_value("expected a value");
      sp::assertion<const char*> expect_name("expected a name in quotes");
      sp::assertion<const char*> expect_colon("expected ':'");
      sp::assertion<const char*> expect_object_end("expected ',' or '}'");
      sp::assertion<const char*> expect_array_end("expected ',' or ']'");

      auto open = [b](bool (ReadEvents::*begin)()) {
        return [b, begin](Iterator first, Iterator) {
          if (!(b->*begin)()) sp::throw_(first, "nested too deeply");
        };
      };
      auto close = [b](Iterator, Iterator) { b->end_container(); };
      auto value = [b](auto literal) { return [b, literal](Iterator, Iterator) { b->new_value(Value(literal)); }; };

      json_ = expect_value(value_);

      // nothing_p ends the list of alternatives: a list puts the position
      // back after each failed alternative but its last, and a missing value
      // is to be reported where its token begins.
      value_ = TokenStart() >> (string_[([b](Iterator first, Iterator last) { b->new_value(Unescape(first, last)); })] |
                                number_ | object_ | array_ | sp::str_p("true")[value(true)] |
                                sp::str_p("false")[value(false)] | sp::str_p("null")[value(Value())] | sp::nothing_p);

      object_ = sp::str_p("{")[open(&ReadEvents::begin_obj)] >> !(pair_ >> *(sp::ch_p(',') >> expect_name(pair_))) >>
                expect_object_end(sp::str_p("}")[close]);

      pair_ = string_[([b](Iterator first, Iterator last) { b->new_name(Unescape(first, last)); })] >>
              expect_colon(sp::ch_p(':')) >> expect_value(value_);

      array_ = sp::str_p("[")[open(&ReadEvents::begin_array)] >>
               !(value_ >> *(sp::ch_p(',') >> expect_value(value_))) >> expect_array_end(sp::str_p("]")[close]);

      string_ = StringToken();

      // Integers beyond the 64-bit ranges are still numbers, read as doubles.
      number_ = sp::strict_real_p[([b](double d) { b->new_value(Value(d)); })] |
                sp::int_parser<std::int64_t>()[([b](std::int64_t i) { b->new_value(Value(i)); })] |
                sp::uint_parser<std::uint64_t>()[([b](std::uint64_t u) { b->new_value(Value(u)); })] |
                sp::real_p[([b](double d) { b->new_value(Value(d)); })];
    }

    const sp::rule<ScannerT>& start() const { return json_; }

    sp::rule<ScannerT> json_, value_, object_, pair_, array_, string_, number_;
  };

 private:
  ReadEvents& builder_;
};

Error_position PositionOf(Iterator begin, Iterator where, const char* reason) {
  Error_position position;
  position.line_ = 1 + static_cast<unsigned>(std::count(begin, where, '\n'));
  Iterator lineStart = where;
  while (lineStart != begin && lineStart[-1] != '\n') --lineStart;
  position.column_ = 1 + static_cast<unsigned>(where - lineStart);
  position.reason_ = reason;
  return position;
}

}  // namespace

bool read(const char* begin, const char* end, ReadEvents& events, Error_position& error) {
  Grammar grammar(events);
  try {
    sp::parse(begin, end, grammar, Skipper());
    return true;
  } catch (const SyntaxError& e) {
    error = PositionOf(begin, e.where, e.descriptor);
    return false;
  }
}

bool read(std::istream& is, Value& value) {
  Error_position ignored;
  return read(is, value, ignored);
}

bool read(std::istream& is, Value& value, Error_position& error) {
  std::string text;
  char chunk[64 * 1024];
  while (is.read(chunk, sizeof chunk) || is.gcount() > 0) text.append(chunk, is.gcount());
  ValueBuilder builder(value);
  return read(text.data(), text.data() + text.size(), builder, error);
}

}  // namespace json_spirit
