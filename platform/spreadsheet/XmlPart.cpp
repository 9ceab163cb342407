/*
 * Reads, sizes and writes the XML of package parts. XmlMemoryEstimate can judge a part before
 * ParseXmlPart builds its tree, which the lookup functions then search by local name. Output is
 * appended to a string, either from the tree through StringWriter or directly from text through
 * the escape table.
 */
#include "platform/spreadsheet/XmlPart.h"

#include <cstring>

namespace platform::spreadsheet {
namespace {

// Receives pugixml's output, which may arrive in several pieces, and appends each to a string it
// only refers to; that string must outlive the writer.
class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

// What must be escaped: 1 in content, 2 in an attribute value.
struct EscapeTable {
  unsigned char kind[256] = {};
  constexpr EscapeTable() {
    // The values are bits, so 3 means both places. Tab, LF and CR stay literal in content but are
    // escaped in attribute values, where an XML reader would otherwise turn them into spaces.
    for (int c = 0; c < 32; ++c) kind[c] = c == '\t' || c == '\n' || c == '\r' ? 2 : 3;
    kind[static_cast<unsigned char>('&')] = 3;
    kind[static_cast<unsigned char>('<')] = 3;
    kind[static_cast<unsigned char>('>')] = 1;
    kind[static_cast<unsigned char>('"')] = 2;
  }
};
constexpr EscapeTable kEscapes;

void AppendEscaped(std::string& out, std::string_view text, unsigned char mask) {
  // Start of the stretch not yet copied. For "a<b" in content, i = 1 copies "a", sets run to 2 and
  // adds "&lt;"; the append after the loop copies "b".
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((kEscapes.kind[c] & mask) == 0) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    switch (c) {
      // NUL is marked for both masks, so it always gets here. The text before it is already
      // copied, and returning leaves out the rest.
      case 0:
        return;
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default: {
        // Only control characters below 32 reach this, so two digits are enough: 31 gives "&#31;"
        // and 1 gives "&#01;".
        const char entity[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
        out.append(entity, sizeof entity);
      }
    }
  }
  out.append(text.data() + run, text.size() - run);
}

}  // namespace

void AppendXmlContent(std::string& out, std::string_view text) { AppendEscaped(out, text, 1); }
void AppendXmlAttributeValue(std::string& out, std::string_view text) { AppendEscaped(out, text, 2); }

void AppendXmlNode(std::string& out, pugi::xml_node node) {
  StringWriter writer(out);
  node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
}

bool ParseXmlPart(std::string_view xml, pugi::xml_document& document) {
  // pugixml's defaults drop the declaration, so it is requested here; otherwise SerializeXmlPart
  // would find no encoding to correct.
  unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  return document.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_auto);
}

std::size_t XmlMemoryEstimate(std::string_view xml) {
  constexpr std::size_t kNode = sizeof(void*) * 8;       // pugixml's node: eight words
  constexpr std::size_t kAttribute = sizeof(void*) * 5;  // and attribute: five
  // For <c r="1">5</c>, 14 bytes, the scan finds two nodes (the element and its text), one
  // attribute and one text byte. With 8-byte pointers the sum is 14 + 3 + 128 + 40 = 185.
  std::size_t nodes = 0, attributes = 0, text = 0;
  bool inTag = false, inText = false;
  for (std::size_t i = 0; i < xml.size(); ++i) {
    const char c = xml[i];
    if (c == '<') {
      nodes += inText;
      inText = false;
      inTag = true;
      // The size test comes first, so a '<' at the very end counts as a node without reading past
      // the view.
      nodes += i + 1 == xml.size() || xml[i + 1] != '/';  // a closing tag makes no node
    } else if (inTag) {
      if (c == '>') inTag = false;
      attributes += c == '=';
    } else {
      inText = true;
      ++text;
    }
  }
  // A cell's text is held again as UTF-16 (two bytes a character) and copied once more when saved.
  return xml.size() + 3 * text + nodes * kNode + attributes * kAttribute;
}

std::string SerializeXmlPart(const pugi::xml_document& document) {
  // The part is written in UTF-8 whatever it was read in (UTF-16, say), so a
  // declaration naming another encoding would misdescribe it.
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
    if (node.type() == pugi::node_declaration)
      if (pugi::xml_attribute encoding = node.attribute("encoding")) encoding.set_value("UTF-8");
  std::string out;
  StringWriter writer(out);
  // Unlike AppendXmlNode's print, save adds a declaration when the tree has none.
  document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return out;
}

std::string_view LocalName(const char* qualifiedName) {
  const char* colon = std::strchr(qualifiedName, ':');
  // The result points into the given name and is valid only while that name is.
  return colon ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view localName) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && LocalName(child.name()) == localName) return child;
  return {};
}

pugi::xml_attribute AttributeByLocalName(pugi::xml_node node, std::string_view localName) {
  for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
    if (LocalName(attribute.name()) == localName) return attribute;
  return {};
}

pugi::xml_node RootElement(const pugi::xml_document& document, std::string_view localName) {
  pugi::xml_node root = document.document_element();
  // An empty document has no root, and the test of root makes it return an empty node even for an
  // empty localName.
  return root && LocalName(root.name()) == localName ? root : pugi::xml_node();
}

std::string SamePrefix(pugi::xml_node element, std::string_view localName) {
  std::string_view name = element.name();
  std::size_t colon = name.find(':');
  // The colon is kept with the prefix: for "x:row" it is at 1, so two characters, "x:", are taken.
  // Without a colon the prefix is empty.
  std::string out(colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1));
  out += localName;
  return out;
}

}  // namespace platform::spreadsheet
