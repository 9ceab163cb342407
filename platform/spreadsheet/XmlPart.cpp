#include "platform/spreadsheet/XmlPart.h"

#include <cstring>

namespace platform::spreadsheet {
namespace {

class StringWriter : public pugi::xml_writer {
 public:
  explicit StringWriter(std::string& out) : out_(out) {}
  void write(const void* data, size_t size) override { out_.append(static_cast<const char*>(data), size); }

 private:
  std::string& out_;
};

}  // namespace

bool ParseXmlPart(std::string_view xml, pugi::xml_document& document) {
  unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single;
  return document.load_buffer(xml.data(), xml.size(), flags, pugi::encoding_auto);
}

std::string SerializeXmlPart(const pugi::xml_document& document) {
  std::string out;
  StringWriter writer(out);
  document.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return out;
}

std::string_view LocalName(const char* qualifiedName) {
  const char* colon = std::strchr(qualifiedName, ':');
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
  return root && LocalName(root.name()) == localName ? root : pugi::xml_node();
}

std::string SamePrefix(pugi::xml_node element, std::string_view localName) {
  std::string_view name = element.name();
  std::size_t colon = name.find(':');
  std::string out(colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1));
  out += localName;
  return out;
}

}  // namespace platform::spreadsheet
