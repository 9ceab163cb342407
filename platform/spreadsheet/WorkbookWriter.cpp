// Saving a workbook: the parts of changed sheets and the styles part are made
// anew; every other part of the package is written back as it was read.
#include <strings.h>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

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

bool NeedsPreservedSpace(std::basic_string_view<OLECHAR> text) {
  if (text.empty()) return false;
  auto space = [](OLECHAR c) { return c == ' ' || c == '\t' || c == '\n'; };
  return space(text.front()) || space(text.back()) || text.find('\n') != std::basic_string_view<OLECHAR>::npos ||
         text.find('\t') != std::basic_string_view<OLECHAR>::npos ||
         text.find(OLESTR("  ")) != std::basic_string_view<OLECHAR>::npos;
}

// A literal, appended without measuring it.
template <std::size_t N>
void Put(std::string& out, const char (&text)[N]) {
  out.append(text, N - 1);
}

void Open(std::string& out, const std::string& name) {
  Put(out, "<");
  out.append(name);
}

void Close(std::string& out, const std::string& name) {
  Put(out, "</");
  out.append(name);
  Put(out, ">");
}

template <typename Number>
void AppendNumber(std::string& out, Number value) {
  char text[32];
  std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
  out.append(text, end.ptr);
}

// A cell text element's attributes and content ("name", then what follows it
// up to the closing tag) as the part holds them. A text of up to 256 units of
// printable ASCII but '_', '&', '<' and '>' is its own encoded and escaped
// form: it is checked and copied in one pass over its units, with no
// temporary string.
// Pays: see doc/performance.md (plain cell texts).
void AppendTextElement(std::string& out, std::basic_string_view<OLECHAR> text) {
  char plain[256];
  bool isPlain = text.size() <= sizeof plain;
  bool doubleSpace = false;
  for (std::size_t i = 0; i < text.size() && isPlain; ++i) {
    const OLECHAR unit = text[i];
    isPlain = unit >= 0x20 && unit < 0x7F && unit != '_' && unit != '&' && unit != '<' && unit != '>';
    doubleSpace = doubleSpace || (unit == ' ' && i > 0 && text[i - 1] == ' ');
    plain[i] = static_cast<char>(unit);
  }
  if (!isPlain) {
    if (NeedsPreservedSpace(text)) Put(out, " xml:space=\"preserve\"");
    Put(out, ">");
    AppendXmlContent(out, EncodeCellText(text));
    return;
  }
  // Tabs and line feeds are not plain, so spaces at the ends or two together are what asks for it.
  if (!text.empty() && (doubleSpace || text.front() == ' ' || text.back() == ' '))
    Put(out, " xml:space=\"preserve\">");
  else
    Put(out, ">");
  out.append(plain, text.size());
}

class SheetWriter {
 public:
  SheetWriter(Worksheet& sheet, StyleTable& styles) : sheet_(sheet), styles_(styles) {}

  // The sheet's part; nothing when the tree's text did not come out as expected.
  std::optional<std::string> Write() {
    pugi::xml_document& original = sheet_.Document();
    pugi::xml_document document;
    std::vector<pugi::xml_node> data;  // one, unless the sheet is damaged
    std::string rows;
    for (pugi::xml_node node : original.children()) {
      if (node != original.document_element()) {
        document.append_copy(node);
        continue;
      }
      pugi::xml_node root = document.append_child(node.name());
      for (pugi::xml_attribute attribute : node.attributes()) root.append_copy(attribute);
      pugi::xml_node dimension;
      pugi::xml_node views;
      pugi::xml_node filter;
      for (pugi::xml_node child : node.children()) {
        std::string_view name = child.type() == pugi::node_element ? LocalName(child.name()) : std::string_view();
        if (name == "sheetData") {
          data.push_back(root.append_child(child.name()));
          rows = WriteRows(data.back());
        } else {
          pugi::xml_node copy = root.append_copy(child);
          if (name == "dimension") dimension = copy;
          if (name == "sheetViews") views = copy;
          if (name == "autoFilter") filter = copy;
        }
      }
      if (dimension) SetAttribute(dimension, "ref", DimensionText().c_str());
      if (filter) GrowFilter(filter);
      if (views && sheet_.Selection()) WriteSelection(views, *sheet_.Selection());
    }
    if (rows.empty()) return SerializeXmlPart(document);
    return WithRows(document, data, rows);
  }

  // The last row of the sheet's filter once it grew over the rows written
  // below it; 0 when it kept its range.
  std::uint32_t FilterGrownTo() const { return filterGrownTo_; }

 private:
  // The rest of the part is small and goes through the tree; the rows, nearly
  // all of a filled sheet, are written into their place directly: no node is
  // made, copied or walked for a cell.
  // Each place is marked by a text that appears nowhere else in the part.
  static std::optional<std::string> WithRows(pugi::xml_document& document, const std::vector<pugi::xml_node>& data,
                                             const std::string& rows) {
    for (unsigned attempt = 0;; ++attempt) {
      std::vector<std::string> marked;
      for (std::size_t i = 0; i < data.size(); ++i) {
        const std::string marker = "kestrix-rows-" + std::to_string(attempt) + "-" + std::to_string(i);
        data[i].text().set(marker.c_str());
        marked.push_back(std::string("<") + data[i].name() + ">" + marker + "</" + data[i].name() + ">");
      }
      const std::string xml = SerializeXmlPart(document);
      std::vector<std::pair<std::size_t, std::size_t>> places;  // where each marker's text lies
      bool once = true;
      for (std::size_t i = 0; i < data.size() && once; ++i) {
        const std::size_t at = xml.find(marked[i]);
        if (at == std::string::npos) return std::nullopt;
        once = xml.find(marked[i], at + 1) == std::string::npos;
        const std::size_t name = std::strlen(data[i].name());
        places.emplace_back(at + name + 2, marked[i].size() - 2 * name - 5);
      }
      if (!once) continue;  // the template holds the same text: another marker
      std::string part;
      part.reserve(xml.size() + data.size() * rows.size());
      std::size_t copied = 0;
      for (const auto& [at, length] : places) {
        part.append(xml, copied, at - copied).append(rows);
        copied = at + length;
      }
      part.append(xml, copied);
      return part;
    }
  }

  // The rows and their cells, written as a tree of these elements would be
  // written: an element without content closes itself, attributes in the order
  // they were added. Only what the sheet holds is visited: the time of a save
  // grows with its cells and row elements, not with the row and column numbers
  // they have.
  std::string WriteRows(pugi::xml_node data) {
    names_ = ElementNames{SamePrefix(data, "row"), SamePrefix(data, "c"), SamePrefix(data, "is"), SamePrefix(data, "t"),
                          SamePrefix(data, "v")};
    const std::vector<Worksheet::PlacedCell> cells = sheet_.CellsByRow();
    const std::map<std::uint32_t, pugi::xml_node>& rowSources = sheet_.RowSources();
    std::string out;
    // About what a typical text cell takes; the string grows as needed beyond.
    out.reserve(cells.size() * 64);
    auto rowSource = rowSources.begin();
    const Worksheet::PlacedCell* next = cells.data();
    const Worksheet::PlacedCell* const last = cells.data() + cells.size();
    while (next != last || rowSource != rowSources.end()) {
      std::uint32_t r = next != last ? next->position.row : kMaxRows + 1;
      if (rowSource != rowSources.end() && rowSource->first < r) r = rowSource->first;
      pugi::xml_node source;
      if (rowSource != rowSources.end() && rowSource->first == r) source = (rowSource++)->second;
      const Worksheet::PlacedCell* end = next;
      while (end != last && end->position.row == r) ++end;
      WriteRow(out, r, source, next, end);
      next = end;
    }
    return out;
  }

  // The element names of the sheet data, with the prefix its namespace has there.
  struct ElementNames {
    std::string row, cell, string, text, value;
  };

  static bool IsWritten(const Cell& cell) { return cell.source || cell.kind != CellKind::Empty || cell.style != 0; }

  // Row r, from its element in the file (source, if any) and its cells [first, end);
  // nothing when it has neither an element nor a cell to write. Inlined, with
  // the cell writer.
  // Pays: see doc/performance.md (sheet rows inlined).
  [[gnu::always_inline]] void WriteRow(std::string& out, std::uint32_t r, pugi::xml_node source,
                                       const Worksheet::PlacedCell* first, const Worksheet::PlacedCell* end) {
    bool any = false;
    for (const Worksheet::PlacedCell* p = first; p != end && !any; ++p) any = IsWritten(*p->cell);
    if (!any && !source) return;
    Open(out, names_.row);
    Put(out, " r=\"");
    AppendNumber(out, r);
    Put(out, "\"");
    for (pugi::xml_attribute attribute : source.attributes())
      if (std::strcmp(attribute.name(), "r") != 0 && std::strcmp(attribute.name(), "spans") != 0) {
        Put(out, " ");
        out.append(attribute.name());
        Put(out, "=\"");
        AppendXmlAttributeValue(out, attribute.value());
        Put(out, "\"");
      }
    if (!any) {
      Put(out, "/>");
      return;
    }
    Put(out, ">");
    for (const Worksheet::PlacedCell* p = first; p != end; ++p)
      if (IsWritten(*p->cell)) WriteCell(out, *p->cell, p->position);
    Close(out, names_.row);
  }

  [[gnu::always_inline]] void WriteCell(std::string& out, const Cell& cell, CellPosition position) {
    char reference[16];
    FormatCellReference(position, reference);
    const std::uint32_t xf = styles_.XfFor(cell.style);
    if (cell.kind != CellKind::Empty) bounds_.Add(position);
    if (cell.source) {
      // A cell of the file: copied and edited as it was.
      scratch_.reset();
      pugi::xml_node element = scratch_.append_copy(cell.source);
      SetAttribute(element, "r", reference);
      if (xf != 0) {
        char number[16];
        std::to_chars_result xfEnd = std::to_chars(number, number + sizeof number - 1, xf);
        *xfEnd.ptr = '\0';
        SetAttribute(element, "s", number);
      } else {
        element.remove_attribute("s");
      }
      AppendXmlNode(out, element);
      return;
    }
    Open(out, names_.cell);
    Put(out, " r=\"");
    out.append(reference);
    Put(out, "\"");
    if (xf != 0) {
      Put(out, " s=\"");
      AppendNumber(out, xf);
      Put(out, "\"");
    }
    switch (cell.kind) {
      case CellKind::Empty:
        Put(out, "/>");
        return;
      case CellKind::Text:
        // Texts are inline strings: literal, never read as a formula or a number.
        Put(out, " t=\"inlineStr\">");
        Open(out, names_.string);
        Put(out, ">");
        Open(out, names_.text);
        AppendTextElement(out, cell.text);
        Close(out, names_.text);
        Close(out, names_.string);
        break;
      case CellKind::Error:
        Put(out, " t=\"e\">");
        Open(out, names_.value);
        AppendTextElement(out, cell.text);
        Close(out, names_.value);
        break;
      case CellKind::Number:
        Put(out, ">");
        Open(out, names_.value);
        Put(out, ">");
        AppendNumber(out, cell.number);
        Close(out, names_.value);
        break;
      case CellKind::Boolean:
        Put(out, " t=\"b\">");
        Open(out, names_.value);
        if (cell.number != 0)
          Put(out, ">1");
        else
          Put(out, ">0");
        Close(out, names_.value);
        break;
    }
    Close(out, names_.cell);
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

  // A filter over the top rows covers the rows below it that hold values in
  // its columns, as the application's filter takes the rows it is applied to.
  void GrowFilter(pugi::xml_node filter) {
    std::string_view ref = filter.attribute("ref").value();
    const std::size_t colon = ref.find(':');
    CellPosition first, last;
    if (colon == std::string_view::npos || !ParseCellReference(ref.substr(0, colon), first) ||
        !ParseCellReference(ref.substr(colon + 1), last))
      return;
    const std::uint32_t end = sheet_.LastRowWithValue(first.column, last.column);
    if (end <= last.row) return;
    char from[16], to[16];
    FormatCellReference(first, from);
    FormatCellReference({end, last.column}, to);
    SetAttribute(filter, "ref", (std::string(from) + ":" + to).c_str());
    filterGrownTo_ = end;
  }

  Worksheet& sheet_;
  StyleTable& styles_;
  Bounds bounds_;
  std::uint32_t filterGrownTo_ = 0;
  ElementNames names_;
  pugi::xml_document scratch_;  // the copy of a cell of the file being written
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

// The workbook part with each grown filter's hidden name (_xlnm._FilterDatabase
// of the sheet at that index) ending at its new last row, the name's other
// text kept; nothing when the part does not parse.
std::optional<std::string> WithFilterNames(std::string_view workbookXml,
                                           const std::vector<std::pair<std::size_t, std::uint32_t>>& grown) {
  pugi::xml_document document;
  if (!ParseXmlPart(workbookXml, document)) return std::nullopt;
  pugi::xml_node names = ChildByLocalName(document.document_element(), "definedNames");
  for (pugi::xml_node name : names.children()) {
    if (LocalName(name.name()) != "definedName" ||
        std::strcmp(name.attribute("name").value(), "_xlnm._FilterDatabase") != 0)
      continue;
    for (const auto& [sheet, row] : grown) {
      if (!name.attribute("localSheetId") || name.attribute("localSheetId").as_uint() != sheet) continue;
      // "Sheet1!$A$1:$K$1": the digits after the last '$' are the last row.
      std::string text = name.text().get();
      const std::size_t dollar = text.rfind('$');
      if (dollar == std::string::npos || dollar + 1 == text.size() ||
          text.find_first_not_of("0123456789", dollar + 1) != std::string::npos)
        continue;
      name.text().set((text.substr(0, dollar + 1) + std::to_string(row)).c_str());
    }
  }
  return SerializeXmlPart(document);
}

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
  std::vector<std::pair<std::string, std::string>> replaced;        // part name, new content
  std::vector<std::pair<std::size_t, std::uint32_t>> grownFilters;  // sheet index, last row
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (sheets_[i]->Changed()) {
      SheetWriter writer(*sheets_[i], styles_);
      std::optional<std::string> part = writer.Write();
      if (!part) return E_UNEXPECTED;
      replaced.emplace_back(sheets_[i]->Part(), std::move(*part));
      if (writer.FilterGrownTo() != 0) grownFilters.emplace_back(i, writer.FilterGrownTo());
    }
  if (!grownFilters.empty()) {
    const PackageEntry* workbook = EntryNamed(entries_, workbookPart_);
    if (!workbook) return E_UNEXPECTED;
    std::optional<std::string> part = WithFilterNames(workbook->data, grownFilters);
    if (!part) return E_UNEXPECTED;
    replaced.emplace_back(workbookPart_, std::move(*part));
  }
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
