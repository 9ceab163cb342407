// Reading a workbook file: the package's relationships lead from the package
// to the workbook part, and from there to the sheets, shared strings and styles.
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "platform/spreadsheet/CellTextCodec.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/spreadsheet/XmlPart.h"
#include "platform/win32/LastError.h"

namespace platform::spreadsheet {
namespace {

// The answer for a part that is missing, does not parse or contradicts another. Load keeps it
// apart from the answer for parts that are too large, so a caller can tell the two cases.
constexpr HRESULT kNotAWorkbook = HRESULT_FROM_WIN32(ERROR_BAD_FORMAT);

std::string Lower(std::string_view text) {
  std::string out(text);
  // std::tolower takes the value of an unsigned char; a negative char, as a byte of a UTF-8 name
  // may be, would be undefined behaviour without the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Part names are case-insensitive within a package.
class PartIndex {
 public:
  // Keeps a reference to the entries, and Find hands out pointers into them, so the vector must
  // outlive the index and not change meanwhile. Of two names that differ only by case, emplace
  // keeps the first.
  explicit PartIndex(const std::vector<PackageEntry>& entries) : entries_(entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) index_.emplace(Lower(entries[i].name), i);
  }
  const PackageEntry* Find(std::string_view name) const {
    auto found = index_.find(Lower(name));
    return found == index_.end() ? nullptr : &entries_[found->second];
  }

 private:
  const std::vector<PackageEntry>& entries_;
  std::map<std::string, std::size_t> index_;
};

// A relationship target resolved against the folder of the part it belongs to.
std::string ResolveTarget(std::string_view sourcePart, std::string_view target) {
  std::string path;
  // A leading slash makes the target start at the package's root; otherwise it starts in the
  // source part's folder: "worksheets/sheet1.xml" named by "xl/workbook.xml" gives
  // "xl/worksheets/sheet1.xml".
  if (!target.empty() && target[0] == '/') {
    path = target.substr(1);
  } else {
    std::size_t slash = sourcePart.rfind('/');
    path = std::string(slash == std::string_view::npos ? std::string_view() : sourcePart.substr(0, slash + 1));
    path += target;
  }
  // The segments serve as a stack: ".." takes the last one off, and does nothing at the root,
  // while empty and "." segments vanish. "xl/worksheets/../media/a.png" becomes "xl/media/a.png",
  // the form in which zip entries are named.
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string segment = path.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& segment : segments) out += (out.empty() ? "" : "/") + segment;
  return out;
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part stands for the package
// itself and gives "_rels/.rels", where Load starts.
std::string RelationshipsPartOf(std::string_view part) {
  std::size_t slash = part.rfind('/');
  std::string folder(slash == std::string_view::npos ? std::string_view() : part.substr(0, slash + 1));
  std::string name(slash == std::string_view::npos ? part : part.substr(slash + 1));
  return folder + "_rels/" + name + ".rels";
}

struct Relationship {
  std::string type;
  std::string part;  // resolved
};

// False when the relationships part is missing or does not parse. Entries are added to out by Id,
// a later one replacing an earlier one of the same Id; external targets are left out because they
// name no part of the package.
bool ReadRelationships(const PartIndex& parts, std::string_view sourcePart, std::map<std::string, Relationship>& out) {
  const PackageEntry* entry = parts.Find(RelationshipsPartOf(sourcePart));
  pugi::xml_document document;
  pugi::xml_node root;
  if (!entry || !ParseXmlPart(entry->data, document) || !(root = RootElement(document, "Relationships"))) return false;
  for (pugi::xml_node relationship : root.children()) {
    if (LocalName(relationship.name()) != "Relationship") continue;
    if (std::strcmp(relationship.attribute("TargetMode").value(), "External") == 0) continue;
    out[relationship.attribute("Id").value()] = {relationship.attribute("Type").value(),
                                                 ResolveTarget(sourcePart, relationship.attribute("Target").value())};
  }
  return true;
}

// The content type that [Content_Types].xml gives the part.
std::string ContentTypeOf(const pugi::xml_document& types, std::string_view part) {
  pugi::xml_node root = types.document_element();
  // PartName is written from the package's root, so the wanted name gets a leading slash. An
  // Override for this very part wins over the Default for its extension, hence the two passes in
  // this order.
  std::string wanted("/");
  wanted += Lower(part);
  for (pugi::xml_node entry : root.children())
    if (LocalName(entry.name()) == "Override" && Lower(entry.attribute("PartName").value()) == wanted)
      return entry.attribute("ContentType").value();
  std::size_t dot = part.rfind('.');
  std::string extension = dot == std::string_view::npos ? std::string() : Lower(part.substr(dot + 1));
  for (pugi::xml_node entry : root.children())
    if (LocalName(entry.name()) == "Default" && Lower(entry.attribute("Extension").value()) == extension)
      return entry.attribute("ContentType").value();
  return {};
}

// The two middle names admit the plain and the macro-enabled workbook types. The binary workbook's
// type does not end in "+xml" and is refused, since its parts are not XML.
bool IsWorkbookContentType(std::string_view type) {
  return EndsWith(type, ".main+xml") &&
         (type.find("spreadsheetml") != std::string_view::npos || type.find("ms-excel") != std::string_view::npos);
}

// The text of a shared or inline string: its runs, without phonetic hints.
std::basic_string<OLECHAR> StringItemText(pugi::xml_node item) {
  std::string xml;
  for (pugi::xml_node child : item.children()) {
    std::string_view name = LocalName(child.name());
    if (name == "t") {
      xml += child.text().get();
    } else if (name == "r") {
      xml += ChildByLocalName(child, "t").text().get();
    }
  }
  // Decoded once, after the runs are joined, so that the whole string goes through the codec in
  // one piece.
  return DecodeCellText(xml);
}

bool ReadSharedStrings(std::string_view xml, std::vector<std::basic_string<OLECHAR>>& strings) {
  pugi::xml_document document;
  pugi::xml_node root;
  if (!ParseXmlPart(xml, document) || !(root = RootElement(document, "sst"))) return false;
  // Cells name a string by its position, so each si adds one entry, even an empty one; skipping
  // one would shift the strings after it.
  for (pugi::xml_node item : root.children())
    if (LocalName(item.name()) == "si") strings.push_back(StringItemText(item));
  return true;
}

// What the cells' copies of shared strings take: a string held once in its
// part may be named by every cell of a sheet, and each cell holds a copy.
struct SharedTextMemory {
  std::size_t& used;  // counted against kXmlMemoryLimit with the parsed parts
  bool Take(const std::basic_string<OLECHAR>& text) {
    // The text is added before the check, so the total stays over the limit once it has passed it.
    // At two bytes a unit, a string of 1000 units adds 2000 bytes for each cell naming it: about
    // 20,970 such cells fill the 40 MiB even before the parsed parts are counted.
    used += text.size() * sizeof(OLECHAR);
    return used <= kXmlMemoryLimit;
  }
};

enum class CellsRead { kRead, kNotAWorkbook, kTooLarge };

// Fills in the kind and value from the element's t attribute and v child. False makes the whole
// workbook unreadable; true with the kind left Empty is a cell without a value.
bool ReadCellValue(pugi::xml_node element, const std::vector<std::basic_string<OLECHAR>>& sharedStrings, Cell& cell) {
  std::string_view type = element.attribute("t").value();
  pugi::xml_node value = ChildByLocalName(element, "v");
  const char* text = value.text().get();
  // Handled before the test for an empty v, because an inline string has its text in an is element
  // and no v.
  if (type == "inlineStr") {
    cell.kind = CellKind::Text;
    cell.text = StringItemText(ChildByLocalName(element, "is"));
    return true;
  }
  if (*text == '\0') return true;  // a formula not yet calculated, or a cell with a format only
  if (type == "s") {
    char* end;
    unsigned long index = std::strtoul(text, &end, 10);
    // No digits, or an index past the list, is refused. "-1" is caught as well: strtoul wraps it
    // to the largest value. With no shared strings part the list is empty and every index fails.
    if (end == text || index >= sharedStrings.size()) return false;
    cell.kind = CellKind::Text;
    cell.text = sharedStrings[index];
  } else if (type == "str" || type == "d") {
    cell.kind = CellKind::Text;
    cell.text = DecodeCellText(text);
  } else if (type == "b") {
    cell.kind = CellKind::Boolean;
    cell.number = std::strcmp(text, "1") == 0 || std::strcmp(text, "true") == 0 ? 1 : 0;
  } else if (type == "e") {
    cell.kind = CellKind::Error;
    cell.text = Utf8ToUtf16(text);
  } else if (type.empty() || type == "n") {
    char* end;
    cell.number = std::strtod(text, &end);
    if (end == text) return false;
    cell.kind = CellKind::Number;
  } else {
    return false;
  }
  return true;
}

CellsRead ReadSheetCells(Worksheet& sheet, StyleTable& styles,
                         const std::vector<std::basic_string<OLECHAR>>& sharedStrings, SharedTextMemory memory) {
  pugi::xml_node root = RootElement(sheet.Document(), "worksheet");
  pugi::xml_node data = ChildByLocalName(root, "sheetData");
  if (!data) return CellsRead::kNotAWorkbook;
  std::uint32_t rowNumber = 0;
  for (pugi::xml_node rowElement : data.children()) {
    if (LocalName(rowElement.name()) != "row") continue;
    // A row without a number follows the one before: the first is 1, and one after row 5 is 6.
    // Rows count from 1, and 0 is refused below because the cell lookup subtracts 1.
    rowNumber = rowElement.attribute("r").as_uint(rowNumber + 1);
    if (rowNumber == 0 || rowNumber > kMaxRows) return CellsRead::kNotAWorkbook;
    sheet.SetRowSource(rowNumber, rowElement);
    std::uint32_t column = 0;
    for (pugi::xml_node element : rowElement.children()) {
      if (LocalName(element.name()) != "c") continue;
      // The position of a cell without a reference: one column right of the cell before it, so
      // after B2 comes C2. A reference replaces it but must name the row it stands in.
      CellPosition position{rowNumber, column + 1};
      if (pugi::xml_attribute reference = element.attribute("r")) {
        if (!ParseCellReference(std::string_view(reference.value()), position) || position.row != rowNumber)
          return CellsRead::kNotAWorkbook;
      }
      if (position.column > kMaxColumns) return CellsRead::kNotAWorkbook;
      // Set before the skip below, so that a dropped cell still takes up its column for a
      // following cell without a reference.
      column = position.column;
      // A cell of no value, format or content holds nothing to keep; in a
      // hostile file there may be a million of them.
      const pugi::xml_attribute first = element.first_attribute();
      if (!element.first_child() && (!first || (LocalName(first.name()) == "r" && !first.next_attribute()))) continue;
      Cell& cell = sheet.ReadCell(position);
      cell.style = styles.FromFile(element.attribute("s").as_uint(0));
      // A handle into the sheet's own document, which must therefore live as long as the cell; the
      // writer copies this element when it saves the cell.
      cell.source = element;
      if (!ReadCellValue(element, sharedStrings, cell)) return CellsRead::kNotAWorkbook;
      // Only shared strings are charged here: other texts come from the sheet's own part, which
      // Load counted before parsing it.
      if (std::string_view(element.attribute("t").value()) == "s" && !memory.Take(cell.text))
        return CellsRead::kTooLarge;
    }
  }
  // Cells were appended in file order, while lookups need each column's rows ascending. The
  // earlier returns can leave this out because Load then fails and the workbook is discarded.
  sheet.FinishReading();
  return CellsRead::kRead;
}

}  // namespace

HRESULT Workbook::Open(const std::string& path, std::unique_ptr<Workbook>& workbook) {
  // The caller's pointer is emptied first and set only after a complete load, so a failure leaves
  // it null and not half filled.
  workbook.reset();
  try {
    std::unique_ptr<Workbook> opened(new Workbook(path));
    HRESULT result = ReadPackage(path, opened->entries_);
    if (SUCCEEDED(result)) result = opened->Load();
    if (SUCCEEDED(result)) workbook = std::move(opened);
    return result;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT Workbook::Load() {
  // Each part is counted before it is parsed; the parts that are only kept
  // (pictures, say) take no more than their bytes.
  std::size_t xmlMemory = 0;
  auto fits = [&xmlMemory](const PackageEntry* entry) {
    // A missing entry adds nothing and passes, which leaves it to the next check to report it as a
    // bad workbook and not as one too large.
    if (entry) xmlMemory += XmlMemoryEstimate(entry->data);
    return xmlMemory <= kXmlMemoryLimit;
  };
  constexpr HRESULT kTooLarge = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);

  PartIndex parts(entries_);
  pugi::xml_document types;
  const PackageEntry* typesEntry = parts.Find("[Content_Types].xml");
  if (!fits(typesEntry) || !fits(parts.Find(RelationshipsPartOf("")))) return kTooLarge;
  if (!typesEntry || !ParseXmlPart(typesEntry->data, types) || !RootElement(types, "Types")) return kNotAWorkbook;
  contentTypesPart_ = typesEntry->name;

  std::map<std::string, Relationship> packageRelationships;
  if (!ReadRelationships(parts, "", packageRelationships)) return kNotAWorkbook;
  std::string workbookPart;
  for (const auto& [id, relationship] : packageRelationships)
    if (EndsWith(relationship.type, "/officeDocument")) workbookPart = relationship.part;
  const PackageEntry* workbookEntry = parts.Find(workbookPart);
  if (!fits(workbookEntry) || !fits(parts.Find(RelationshipsPartOf(workbookPart)))) return kTooLarge;
  if (!workbookEntry || !IsWorkbookContentType(ContentTypeOf(types, workbookPart))) return kNotAWorkbook;
  // From here on the name is spelled as the zip entry has it: Find ignores case, but the writer
  // compares names exactly.
  workbookPart = workbookEntry->name;
  workbookPart_ = workbookPart;
  pugi::xml_document workbookDocument;
  pugi::xml_node workbookRoot;
  if (!ParseXmlPart(workbookEntry->data, workbookDocument) ||
      !(workbookRoot = RootElement(workbookDocument, "workbook")))
    return kNotAWorkbook;

  std::map<std::string, Relationship> relationships;
  if (!ReadRelationships(parts, workbookPart, relationships)) return kNotAWorkbook;
  // Find cannot give nullptr here, since ReadRelationships has just succeeded with the same name.
  workbookRelsPart_ = parts.Find(RelationshipsPartOf(workbookPart))->name;

  std::vector<std::basic_string<OLECHAR>> sharedStrings;
  bool stylesFound = false;
  // Shared strings and styles are read in this pass, before any sheet, because the cells' indexes
  // and formats are resolved against them. Sheets are counted later, each when its turn comes.
  for (const auto& [id, relationship] : relationships) {
    const PackageEntry* entry = parts.Find(relationship.part);
    const bool parsed = EndsWith(relationship.type, "/sharedStrings") || EndsWith(relationship.type, "/styles");
    if (parsed && !fits(entry)) return kTooLarge;
    if (EndsWith(relationship.type, "/sharedStrings")) {
      if (!entry || !ReadSharedStrings(entry->data, sharedStrings)) return kNotAWorkbook;
    } else if (EndsWith(relationship.type, "/calcChain")) {
      if (entry) calcChainPart_ = entry->name;
    } else if (EndsWith(relationship.type, "/styles")) {
      if (!entry || !styles_.Load(entry->data)) return kNotAWorkbook;
      stylesPart_ = entry->name;
      stylesFound = true;
    }
  }
  if (!stylesFound) {
    styles_.LoadDefault();
    // The name a save would give a new styles part, next to the workbook part: "xl/workbook.xml"
    // leads to "xl/styles.xml".
    std::size_t slash = workbookPart.rfind('/');
    stylesPart_ = (slash == std::string::npos ? std::string() : workbookPart.substr(0, slash + 1)) + "styles.xml";
  }

  // Sheets are kept in the order of these elements, chart and dialog sheets included, because
  // activeTab here and localSheetId in the writer are indexes into that full list.
  for (pugi::xml_node sheetElement : ChildByLocalName(workbookRoot, "sheets").children()) {
    if (LocalName(sheetElement.name()) != "sheet") continue;
    auto found = relationships.find(AttributeByLocalName(sheetElement, "id").value());
    if (found == relationships.end()) return kNotAWorkbook;
    const Relationship& relationship = found->second;
    const PackageEntry* entry = parts.Find(relationship.part);
    if (!entry) return kNotAWorkbook;
    bool holdsCells = EndsWith(relationship.type, "/worksheet");
    if (holdsCells && !fits(entry)) return kTooLarge;
    auto sheet = std::make_unique<Worksheet>(*this, Utf8ToUtf16(sheetElement.attribute("name").value()), entry->name,
                                             holdsCells);
    if (holdsCells) {
      if (!ParseXmlPart(entry->data, sheet->Document())) return kNotAWorkbook;
      // The braces bind the running total by reference, so the texts charged for one sheet still
      // count when the next is checked.
      const CellsRead read = ReadSheetCells(*sheet, styles_, sharedStrings, {xmlMemory});
      if (read != CellsRead::kRead) return read == CellsRead::kTooLarge ? kTooLarge : kNotAWorkbook;
    }
    sheets_.push_back(std::move(sheet));
  }
  if (sheets_.empty()) return kNotAWorkbook;
  pugi::xml_node view = ChildByLocalName(ChildByLocalName(workbookRoot, "bookViews"), "workbookView");
  activeSheet_ = view.attribute("activeTab").as_uint(0);
  // An activeTab beyond the last sheet falls back to the first one, so the index is valid for
  // Sheet.
  if (activeSheet_ >= sheets_.size()) activeSheet_ = 0;
  return S_OK;
}

}  // namespace platform::spreadsheet
