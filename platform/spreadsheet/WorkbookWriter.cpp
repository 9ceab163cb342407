// Saving a workbook: the parts of changed sheets and the styles part are made
// anew; every other part of the package is written back as it was read.
#include <charconv>
#include <new>
#include <stdexcept>
#include <cstring>
#include <strings.h>

#include "platform/spreadsheet/CellTextCodec.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XmlPart.h"

namespace platform::spreadsheet {
namespace {

constexpr const char kStylesType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
constexpr const char kStylesRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";

struct Bounds {
  CellPosition first{kMaxRows + 1, kMaxColumns + 1};
  CellPosition last{0, 0};
  void Add(CellPosition p) {
    first = {std::min(first.row, p.row), std::min(first.column, p.column)};
    last = {std::max(last.row, p.row), std::max(last.column, p.column)};
  }
};

void SetAttribute(pugi::xml_node node, const char* name, const char* value) {
  pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) attribute = node.append_attribute(name);
  attribute = value;
}

bool NeedsPreservedSpace(std::u16string_view text) {
  if (text.empty()) return false;
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; };
  return space(text.front()) || space(text.back()) || text.find(u'\n') != std::u16string_view::npos ||
         text.find(u'\t') != std::u16string_view::npos || text.find(u"  ") != std::u16string_view::npos;
}

class SheetWriter {
 public:
  SheetWriter(Worksheet& sheet, StyleTable& styles) : sheet_(sheet), styles_(styles) {}

  std::string Write() {
    pugi::xml_document& original = sheet_.Document();
    pugi::xml_document document;
    for (pugi::xml_node node : original.children()) {
      if (node != original.document_element()) {
        document.append_copy(node);
        continue;
      }
      pugi::xml_node root = document.append_child(node.name());
      for (pugi::xml_attribute attribute : node.attributes()) root.append_copy(attribute);
      pugi::xml_node dimension;
      pugi::xml_node views;
      for (pugi::xml_node child : node.children()) {
        std::string_view name = child.type() == pugi::node_element ? LocalName(child.name()) : std::string_view();
        if (name == "sheetData") {
          WriteCells(root.append_child(child.name()));
        } else {
          pugi::xml_node copy = root.append_copy(child);
          if (name == "dimension") dimension = copy;
          if (name == "sheetViews") views = copy;
        }
      }
      if (dimension) SetAttribute(dimension, "ref", DimensionText().c_str());
      if (views && sheet_.Selection()) WriteSelection(views, *sheet_.Selection());
    }
    return SerializeXmlPart(document);
  }

 private:
  void WriteCells(pugi::xml_node data) {
    std::string rowName = SamePrefix(data, "row"), cellName = SamePrefix(data, "c");
    std::string stringName = SamePrefix(data, "is"), textName = SamePrefix(data, "t"), valueName = SamePrefix(data, "v");
    char reference[16];
    char number[32];
    // Only what the sheet holds is visited: the time of a save grows with its
    // cells and row elements, not with the row and column numbers they have.
    auto written = [](const Cell& cell) { return cell.source || cell.kind != CellKind::Empty || cell.style != 0; };
    const std::vector<Worksheet::PlacedCell> cells = sheet_.CellsByRow();
    const std::map<std::uint32_t, pugi::xml_node>& rowSources = sheet_.RowSources();
    auto rowSource = rowSources.begin();
    std::size_t next = 0;
    while (next < cells.size() || rowSource != rowSources.end()) {
      std::uint32_t r = next < cells.size() ? cells[next].position.row : kMaxRows + 1;
      if (rowSource != rowSources.end() && rowSource->first < r) r = rowSource->first;
      pugi::xml_node source;
      if (rowSource != rowSources.end() && rowSource->first == r) source = (rowSource++)->second;
      std::size_t end = next;
      bool any = false;
      while (end < cells.size() && cells[end].position.row == r) any = written(*cells[end++].cell) || any;
      if (!any && !source) {
        next = end;
        continue;
      }
      pugi::xml_node rowElement = data.append_child(rowName.c_str());
      std::to_chars_result rowEnd = std::to_chars(number, number + sizeof number, r);
      *rowEnd.ptr = '\0';
      rowElement.append_attribute("r") = number;
      for (pugi::xml_attribute attribute : source.attributes())
        if (std::strcmp(attribute.name(), "r") != 0 && std::strcmp(attribute.name(), "spans") != 0)
          rowElement.append_copy(attribute);
      for (; next < end; ++next) {
        const Cell& cell = *cells[next].cell;
        if (!written(cell)) continue;
        const CellPosition position = cells[next].position;
        FormatCellReference(position, reference);
        std::uint32_t xf = styles_.XfFor(cell.style);
        if (cell.kind != CellKind::Empty) bounds_.Add(position);
        pugi::xml_node element;
        if (cell.source) {
          element = rowElement.append_copy(cell.source);
          SetAttribute(element, "r", reference);
          if (xf != 0) {
            std::to_chars_result xfEnd = std::to_chars(number, number + sizeof number, xf);
            *xfEnd.ptr = '\0';
            SetAttribute(element, "s", number);
          } else {
            element.remove_attribute("s");
          }
          continue;
        }
        element = rowElement.append_child(cellName.c_str());
        element.append_attribute("r") = reference;
        if (xf != 0) element.append_attribute("s") = xf;
        switch (cell.kind) {
          case CellKind::Empty:
            break;
          case CellKind::Text:
          case CellKind::Error: {
            // Texts are inline strings: literal, never read as a formula or a number.
            element.append_attribute("t") = cell.kind == CellKind::Text ? "inlineStr" : "e";
            pugi::xml_node text = cell.kind == CellKind::Text
                                      ? element.append_child(stringName.c_str()).append_child(textName.c_str())
                                      : element.append_child(valueName.c_str());
            if (NeedsPreservedSpace(cell.text)) text.append_attribute("xml:space") = "preserve";
            text.text().set(EncodeCellText(cell.text).c_str());
            break;
          }
          case CellKind::Number: {
            std::to_chars_result valueEnd = std::to_chars(number, number + sizeof number, cell.number);
            *valueEnd.ptr = '\0';
            element.append_child(valueName.c_str()).text().set(number);
            break;
          }
          case CellKind::Boolean:
            element.append_attribute("t") = "b";
            element.append_child(valueName.c_str()).text().set(cell.number != 0 ? "1" : "0");
            break;
        }
      }
    }
  }

  std::string DimensionText() const {
    if (bounds_.last.row == 0) return "A1";
    char first[16], last[16];
    FormatCellReference(bounds_.first, first);
    FormatCellReference(bounds_.last, last);
    return std::strcmp(first, last) == 0 ? std::string(first) : std::string(first) + ":" + last;
  }

  // The selection of the sheet's first view, in its active pane.
  static void WriteSelection(pugi::xml_node views, CellPosition position) {
    pugi::xml_node view = ChildByLocalName(views, "sheetView");
    if (!view) return;
    std::string_view activePane = ChildByLocalName(view, "pane").attribute("activePane").value();
    pugi::xml_node selection;
    for (pugi::xml_node child : view.children())
      if (LocalName(child.name()) == "selection" && child.attribute("pane").value() == activePane) selection = child;
    if (!selection) {
      pugi::xml_node after = ChildByLocalName(view, "pane");
      std::string name = SamePrefix(view, "selection");
      selection = after ? view.insert_child_after(name.c_str(), after) : view.prepend_child(name.c_str());
      if (!activePane.empty()) selection.append_attribute("pane") = std::string(activePane).c_str();
    }
    char reference[16];
    FormatCellReference(position, reference);
    selection.remove_attribute("activeCellId");
    SetAttribute(selection, "activeCell", reference);
    SetAttribute(selection, "sqref", reference);
  }

  Worksheet& sheet_;
  StyleTable& styles_;
  Bounds bounds_;
};

// The package's indexes, [Content_Types].xml and the workbook's relationships,
// for a save that adds or drops a part.
class IndexEdit {
 public:
  IndexEdit(std::string_view contentTypes, std::string_view relationships) {
    typesRead_ = ParseXmlPart(contentTypes, types_);
    relsRead_ = ParseXmlPart(relationships, rels_);
  }

  void AddStyles(const std::string& part) {
    pugi::xml_node types = types_.document_element();
    pugi::xml_node entry = types.append_child(SamePrefix(types, "Override").c_str());
    entry.append_attribute("PartName") = ("/" + part).c_str();
    entry.append_attribute("ContentType") = kStylesType;
    pugi::xml_node rels = rels_.document_element();
    std::string id;
    for (int n = 1; id.empty(); ++n) {
      std::string candidate = "rIdStyles" + std::to_string(n);
      bool taken = false;
      for (pugi::xml_node rel : rels.children()) taken = taken || candidate == rel.attribute("Id").value();
      if (!taken) id = candidate;
    }
    pugi::xml_node rel = rels.append_child(SamePrefix(rels, "Relationship").c_str());
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = kStylesRelationship;
    rel.append_attribute("Target") = ("/" + part).c_str();
  }

  void Drop(const std::string& part, std::string_view relationshipTypeEnd) {
    std::string name = "/" + part;
    auto sameName = [&](const char* other) { return strcasecmp(other, name.c_str()) == 0; };
    pugi::xml_node types = types_.document_element();
    for (pugi::xml_node entry = types.first_child(), next; entry; entry = next) {
      next = entry.next_sibling();
      if (LocalName(entry.name()) == "Override" && sameName(entry.attribute("PartName").value()))
        types.remove_child(entry);
    }
    pugi::xml_node rels = rels_.document_element();
    for (pugi::xml_node rel = rels.first_child(), next; rel; rel = next) {
      next = rel.next_sibling();
      std::string_view type = rel.attribute("Type").value();
      if (type.size() >= relationshipTypeEnd.size() &&
          type.substr(type.size() - relationshipTypeEnd.size()) == relationshipTypeEnd)
        rels.remove_child(rel);
    }
  }

  bool Read() const { return typesRead_ && relsRead_; }
  std::string ContentTypes() const { return SerializeXmlPart(types_); }
  std::string Relationships() const { return SerializeXmlPart(rels_); }

 private:
  pugi::xml_document types_, rels_;
  bool typesRead_, relsRead_;
};

const PackageEntry* EntryNamed(const std::vector<PackageEntry>& entries, const std::string& name) {
  for (const PackageEntry& entry : entries)
    if (entry.name == name) return &entry;
  return nullptr;
}

}  // namespace

HRESULT Workbook::Save() {
  try {
    return Write();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT Workbook::Write() {
  styles_.BeginSave();
  std::vector<std::pair<std::string, std::string>> replaced;  // part name, new content
  for (const auto& sheet : sheets_)
    if (sheet->Changed()) replaced.emplace_back(sheet->Part(), SheetWriter(*sheet, styles_).Write());
  std::optional<std::string> styles = styles_.EndSave();
  bool addStyles = styles && styles_.IsNewPart();
  if (styles && !addStyles) replaced.emplace_back(stylesPart_, std::move(*styles));
  // The calculation chain lists the formula cells; a changed sheet may have
  // fewer, and a chain naming cells without formulas is a damaged file to the
  // application. Without one it builds it anew.
  bool dropCalcChain = !calcChainPart_.empty() && !replaced.empty();

  std::string contentTypes, relationships;
  bool editIndex = addStyles || dropCalcChain;
  if (editIndex) {
    const PackageEntry* types = EntryNamed(entries_, contentTypesPart_);
    const PackageEntry* rels = EntryNamed(entries_, workbookRelsPart_);
    if (!types || !rels) return E_UNEXPECTED;
    IndexEdit edit(types->data, rels->data);
    if (!edit.Read()) return E_UNEXPECTED;
    if (addStyles) edit.AddStyles(stylesPart_);
    if (dropCalcChain) edit.Drop(calcChainPart_, "/calcChain");
    contentTypes = edit.ContentTypes();
    relationships = edit.Relationships();
  }

  std::vector<PackageWrite> writes;
  for (const PackageEntry& entry : entries_) {
    if (dropCalcChain && entry.name == calcChainPart_) continue;
    std::string_view data = entry.data;
    for (const auto& [part, content] : replaced)
      if (part == entry.name) data = content;
    if (editIndex && entry.name == contentTypesPart_) data = contentTypes;
    if (editIndex && entry.name == workbookRelsPart_) data = relationships;
    writes.push_back({entry.name, data});
  }
  if (addStyles) writes.push_back({stylesPart_, *styles});
  HRESULT result = WritePackageAtomically(path_, writes);
  if (SUCCEEDED(result)) changed_ = false;
  return result;
}

}  // namespace platform::spreadsheet
