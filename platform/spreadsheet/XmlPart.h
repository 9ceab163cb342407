// The XML parts of a package, through pugixml. Element and attribute names are
// matched by their local name, so parts that use namespace prefixes ("x:row",
// "r:id") read like those that do not.
#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace platform::spreadsheet {

// Parses a part; whitespace that is an element's only content is kept (a cell
// text " " stays a space). False when the part is not well-formed XML.
bool ParseXmlPart(std::string_view xml, pugi::xml_document& document);
// An upper bound of the memory that parsing the part takes: its copy, a node
// for every opening tag and for every run of text between tags, an attribute
// for every '=' inside a tag, and the text again as cells hold and save it. Counted before parsing, so that a part of
// millions of tiny elements is refused instead of taking gigabytes.
std::size_t XmlMemoryEstimate(std::string_view xml);
// The part as UTF-8 XML with its declaration, without added formatting; a
// declared encoding becomes UTF-8 (in the document too).
std::string SerializeXmlPart(const pugi::xml_document& document);

// Text escaped as SerializeXmlPart writes it, for a part written directly:
// the same bytes as through a tree. Content escapes &, < and >, attribute
// values &, < and "; control characters become &#NN; (but tab, LF and CR in
// content). The text ends at a NUL, as a tree's does.
void AppendXmlContent(std::string& out, std::string_view text);
void AppendXmlAttributeValue(std::string& out, std::string_view text);
// An element and what it holds, as SerializeXmlPart writes it in a document.
void AppendXmlNode(std::string& out, pugi::xml_node node);

std::string_view LocalName(const char* qualifiedName);
// The first child element, or attribute, of that local name; empty when none.
pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view localName);
pugi::xml_attribute AttributeByLocalName(pugi::xml_node node, std::string_view localName);
// The document element, when its local name is localName; empty otherwise.
pugi::xml_node RootElement(const pugi::xml_document& document, std::string_view localName);
// localName with the namespace prefix that element uses ("x:" + localName for "x:row").
std::string SamePrefix(pugi::xml_node element, std::string_view localName);

}  // namespace platform::spreadsheet
