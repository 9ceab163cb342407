#include "platform/spreadsheet/StyleTable.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "platform/spreadsheet/CellTextCodec.h"
#include "platform/spreadsheet/XmlPart.h"

namespace platform::spreadsheet {
namespace {

struct AlignmentName {
  std::int32_t constant;
  const char* name;
};
// The application's xlHAlign constants and the file's names for them.
constexpr AlignmentName kAlignments[] = {
    {xlHAlignGeneral, "general"},
    {xlHAlignLeft, "left"},
    {xlHAlignCenter, "center"},
    {xlHAlignRight, "right"},
    {5, "fill"},
    {-4130, "justify"},
    {7, "centerContinuous"},
    {-4117, "distributed"},
};

// An OOXML boolean element such as <b/> or <b val="0"/>.
bool FlagOf(pugi::xml_node font, std::string_view localName) {
  pugi::xml_node flag = ChildByLocalName(font, localName);
  if (!flag) return false;
  pugi::xml_attribute val = flag.attribute("val");
  return !val || (std::strcmp(val.value(), "0") != 0 && std::strcmp(val.value(), "false") != 0);
}

// "FFRRGGBB" or "RRGGBB" to the application's BGR integer; theme and indexed colours read as 0.
std::uint32_t ColorOf(pugi::xml_node font) {
  std::string_view rgb = ChildByLocalName(font, "color").attribute("rgb").value();
  if (rgb.size() == 8) rgb.remove_prefix(2);
  std::uint32_t value = 0;
  if (rgb.size() != 6 || std::from_chars(rgb.data(), rgb.data() + 6, value, 16).ptr != rgb.data() + 6) return 0;
  return ((value >> 16) & 0xFF) | (value & 0xFF00) | ((value & 0xFF) << 16);
}

CellFont ReadFont(pugi::xml_node font) {
  CellFont face;
  if (pugi::xml_node name = ChildByLocalName(font, "name")) face.name = Utf8ToUtf16(name.attribute("val").value());
  if (pugi::xml_node size = ChildByLocalName(font, "sz")) face.size = size.attribute("val").as_double(11);
  face.color = ColorOf(font);
  face.bold = FlagOf(font, "b");
  face.italic = FlagOf(font, "i");
  return face;
}

std::int32_t HorizontalOf(pugi::xml_node xf) {
  std::string_view name = ChildByLocalName(xf, "alignment").attribute("horizontal").value();
  for (const AlignmentName& alignment : kAlignments)
    if (name == alignment.name) return alignment.constant;
  return xlHAlignGeneral;
}

std::string NumberText(double value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void WriteFont(pugi::xml_node fonts, const CellFont& face) {
  pugi::xml_node font = fonts.append_child(SamePrefix(fonts, "font").c_str());
  if (face.bold) font.append_child(SamePrefix(fonts, "b").c_str());
  if (face.italic) font.append_child(SamePrefix(fonts, "i").c_str());
  font.append_child(SamePrefix(fonts, "sz").c_str()).append_attribute("val") = NumberText(face.size).c_str();
  char argb[9];
  std::uint32_t bgr = face.color & 0xFFFFFF;
  std::uint32_t rgb = ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | (bgr >> 16);
  static const char digits[] = "0123456789ABCDEF";
  argb[0] = argb[1] = 'F';
  for (int i = 0; i < 6; ++i) argb[2 + i] = digits[(rgb >> (20 - 4 * i)) & 0xF];
  argb[8] = '\0';
  font.append_child(SamePrefix(fonts, "color").c_str()).append_attribute("rgb") = argb;
  font.append_child(SamePrefix(fonts, "name").c_str()).append_attribute("val") = Utf16ToUtf8(face.name).c_str();
}

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute = value;
}

constexpr const char kDefaultStyles[] =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
    R"(<fonts count="1"><font><sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs>)"
    R"(<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)"
    R"(</styleSheet>)";

}  // namespace

const char* HorizontalAlignmentName(std::int32_t constant) {
  for (const AlignmentName& alignment : kAlignments)
    if (alignment.constant == constant) return alignment.name;
  return nullptr;
}

bool StyleTable::Load(std::string_view xml) {
  styles_.clear();
  newPart_ = false;
  pugi::xml_node root;
  if (!ParseXmlPart(xml, document_) || !(root = RootElement(document_, "styleSheet"))) return false;
  std::vector<CellFont> fonts;
  for (pugi::xml_node font : ChildByLocalName(root, "fonts").children())
    if (LocalName(font.name()) == "font") fonts.push_back(ReadFont(font));
  fileFontCount_ = static_cast<std::uint32_t>(fonts.size());
  for (pugi::xml_node xf : ChildByLocalName(root, "cellXfs").children()) {
    if (LocalName(xf.name()) != "xf") continue;
    CellStyle style;
    style.baseXf = static_cast<std::uint32_t>(styles_.size());
    unsigned fontId = xf.attribute("fontId").as_uint(0);
    if (fontId < fonts.size()) style.font = fonts[fontId];
    style.horizontal = HorizontalOf(xf);
    styles_.push_back(style);
  }
  fileXfCount_ = static_cast<std::uint32_t>(styles_.size());
  // A part without cell formats: cells still need one, written as a new format 0.
  if (styles_.empty()) styles_.push_back(CellStyle{});
  return true;
}

void StyleTable::LoadDefault() {
  Load(kDefaultStyles);
  newPart_ = true;
}

std::uint32_t StyleTable::Intern(const CellStyle& style) {
  for (std::size_t id = fileXfCount_; id < styles_.size(); ++id) {
    const CellStyle& known = styles_[id];
    if (known.baseXf == style.baseXf && known.fontSet == style.fontSet && known.horizontalSet == style.horizontalSet &&
        known.horizontal == style.horizontal && known.font == style.font)
      return static_cast<std::uint32_t>(id);
  }
  styles_.push_back(style);
  return static_cast<std::uint32_t>(styles_.size() - 1);
}

std::uint32_t StyleTable::WithFont(std::uint32_t id, const CellFont& font) {
  CellStyle style = styles_[id];
  style.font = font;
  style.fontSet = true;
  return Intern(style);
}

std::uint32_t StyleTable::WithHorizontal(std::uint32_t id, std::int32_t constant) {
  CellStyle style = styles_[id];
  style.horizontal = constant;
  style.horizontalSet = true;
  return Intern(style);
}

void StyleTable::BeginSave() {
  xfOfStyle_.assign(styles_.size(), -1);
  newXfs_.clear();
  newFonts_.clear();
}

std::uint32_t StyleTable::XfFor(std::uint32_t id) {
  if (id < fileXfCount_) return id;
  if (xfOfStyle_[id] < 0) {
    xfOfStyle_[id] = fileXfCount_ + newXfs_.size();
    newXfs_.push_back(id);
  }
  return static_cast<std::uint32_t>(xfOfStyle_[id]);
}

std::optional<std::string> StyleTable::EndSave() {
  if (newXfs_.empty() && !newPart_) return std::nullopt;
  pugi::xml_document document;
  document.reset(document_);
  pugi::xml_node root = document.document_element();
  pugi::xml_node fonts = ChildByLocalName(root, "fonts");
  pugi::xml_node cellXfs = ChildByLocalName(root, "cellXfs");
  if (!fonts) fonts = root.prepend_child(SamePrefix(root, "fonts").c_str());
  if (!cellXfs) cellXfs = root.insert_child_after(SamePrefix(root, "cellXfs").c_str(), fonts);
  std::vector<pugi::xml_node> fileXfs;
  for (pugi::xml_node xf : cellXfs.children())
    if (LocalName(xf.name()) == "xf") fileXfs.push_back(xf);
  for (std::uint32_t id : newXfs_) {
    const CellStyle& style = styles_[id];
    pugi::xml_node xf;
    if (style.baseXf < fileXfs.size()) {
      xf = cellXfs.append_copy(fileXfs[style.baseXf]);
    } else {
      xf = cellXfs.append_child(SamePrefix(cellXfs, "xf").c_str());
      for (const char* name : {"numFmtId", "fontId", "fillId", "borderId", "xfId"}) xf.append_attribute(name) = 0;
    }
    if (style.fontSet) {
      std::size_t index = 0;
      while (index < newFonts_.size() && !(newFonts_[index] == style.font)) ++index;
      if (index == newFonts_.size()) {
        newFonts_.push_back(style.font);
        WriteFont(fonts, style.font);
      }
      SetAttribute(xf, "fontId", std::to_string(fileFontCount_ + index).c_str());
      SetAttribute(xf, "applyFont", "1");
    }
    if (style.horizontalSet) {
      pugi::xml_node alignment = ChildByLocalName(xf, "alignment");
      if (!alignment) alignment = xf.prepend_child(SamePrefix(xf, "alignment").c_str());
      SetAttribute(alignment, "horizontal", HorizontalAlignmentName(style.horizontal));
      SetAttribute(xf, "applyAlignment", "1");
    }
  }
  SetAttribute(fonts, "count", std::to_string(fileFontCount_ + newFonts_.size()).c_str());
  SetAttribute(cellXfs, "count", std::to_string(fileXfs.size() + newXfs_.size()).c_str());
  return SerializeXmlPart(document);
}

}  // namespace platform::spreadsheet
