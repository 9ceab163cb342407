/*
 * Converts text between UTF-16 and UTF-8 in two pairs of functions: one writes and reads _xHHHH_
 * escapes, the other does not. Both directions go one code point at a time through the same append
 * helpers and NextCodePoint, so they treat surrogate pairs and malformed bytes alike. Malformed
 * input raises no error: each unit or byte that does not fit is escaped, replaced or widened, and
 * the loop goes on.
 */
#include "platform/spreadsheet/CellTextCodec.h"

namespace platform::spreadsheet {
namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Needs a character IsHexDigit has accepted; the digits come before the letters in ASCII, so one
// comparison parts them.
int HexValue(char c) {
  if (c <= '9') return c - '0';
  return (c | 0x20) - 'a' + 10;
}

// Where text holds _xHHHH_ at pos, the unit it stands for; -1 otherwise.
template <class Char>
int EscapeAt(std::basic_string_view<Char> text, std::size_t pos) {
  // The length test comes first, so the indexing after it stays inside text.
  if (pos + 7 > text.size() || text[pos] != '_' || text[pos + 1] != 'x' || text[pos + 6] != '_') return -1;
  int value = 0;
  for (std::size_t i = pos + 2; i < pos + 6; ++i) {
    Char c = text[i];
    // Tested before narrowing: a UTF-16 unit such as U+0130 would otherwise be cut to 0x30 and
    // pass as '0'.
    if (c > 0x7F || !IsHexDigit(static_cast<char>(c))) return -1;
    value = value * 16 + HexValue(static_cast<char>(c));
  }
  // Four digits give 0 to 65535, so -1 cannot be mistaken for a unit.
  return value;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

void AppendUtf16(std::basic_string<OLECHAR>& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<OLECHAR>(cp);
  } else {
    // U+1F600 leaves 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
    // 0xDE00.
    cp -= 0x10000;
    out += static_cast<OLECHAR>(0xD800 + (cp >> 10));
    out += static_cast<OLECHAR>(0xDC00 + (cp & 0x3FF));
  }
}

void AppendEscape(std::string& out, unsigned unit) {
  static const char digits[] = "0123456789ABCDEF";
  out += "_x";
  // Highest digit first and always four of them, as EscapeAt expects: 0xD becomes _x000D_.
  for (int shift = 12; shift >= 0; shift -= 4) out += digits[(unit >> shift) & 0xF];
  out += '_';
}

bool XmlCanHold(OLECHAR unit) {
  // A carriage return is refused here too. Surrogates pass, so the caller has to test for them
  // itself.
  if (unit < 0x20) return unit == '\t' || unit == '\n';
  return unit != 0xFFFE && unit != 0xFFFF;
}

bool IsHigh(OLECHAR u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(OLECHAR u) { return u >= 0xDC00 && u <= 0xDFFF; }

// One code point from UTF-8 at pos, advancing pos; invalid bytes are taken singly as Latin-1.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  unsigned char lead = static_cast<unsigned char>(text[pos]);
  // Length 0 marks a byte that cannot start a sequence: a continuation byte, or 0xF8 and above.
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 1) {
    ++pos;
    return lead;
  }
  if (length == 0 || pos + length > text.size()) {
    ++pos;
    return lead;
  }
  char32_t cp = lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      // Only the lead byte is used up, so a valid character right after a broken sequence is still
      // read.
      ++pos;
      return lead;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Indexed by length, this refuses overlong forms: C0 80 decodes to 0, below 0x80, and so becomes
  // two separate units.
  static const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10FFFF) {
    ++pos;
    return lead;
  }
  pos += length;
  return cp;
}

}  // namespace

std::string EncodeCellText(std::basic_string_view<OLECHAR> text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    OLECHAR unit = text[i];
    // Pairs are tested before lone surrogates, or both halves would be escaped: D83D DE00 joins
    // into U+1F600.
    if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (!XmlCanHold(unit) || IsHigh(unit) || IsLow(unit)) {
      AppendEscape(out, unit);
    } else if (unit == '_' && EscapeAt(text, i) >= 0) {
      // Escaping the underscore alone is enough: "_x0041_" becomes "_x005F_x0041_", and the
      // decoder, having skipped seven characters, finds "x0041_" with no underscore in front.
      AppendEscape(out, '_');
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

std::basic_string<OLECHAR> DecodeCellText(std::string_view xml) {
  std::basic_string<OLECHAR> out;
  // Enough for the whole result, since no byte of input yields more than one UTF-16 unit.
  out.reserve(xml.size());
  std::size_t pos = 0;
  while (pos < xml.size()) {
    int escaped = xml[pos] == '_' ? EscapeAt(xml, pos) : -1;
    if (escaped >= 0) {
      // Appended as a raw unit, so an escaped lone surrogate comes back unchanged.
      out += static_cast<OLECHAR>(escaped);
      pos += 7;
    } else {
      AppendUtf16(out, NextCodePoint(xml, pos));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::basic_string_view<OLECHAR> text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    OLECHAR unit = text[i];
    if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else {
      // UTF-8 has no form for a lone surrogate, so the original unit is lost here, unlike in
      // EncodeCellText.
      AppendUtf8(out, IsHigh(unit) || IsLow(unit) ? 0xFFFD : unit);
    }
  }
  return out;
}

std::basic_string<OLECHAR> Utf8ToUtf16(std::string_view text) {
  std::basic_string<OLECHAR> out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) AppendUtf16(out, NextCodePoint(text, pos));
  return out;
}

}  // namespace platform::spreadsheet
