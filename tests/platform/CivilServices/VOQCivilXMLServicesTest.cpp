// XML documents built through the DOM interfaces and written to files in one piece.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "VOQCivilXMLServices.h"
#include "VOQFaultPoints.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

// XML documents are built through element and attribute handles, written to a file and read back
// as text or with pugixml. SetUp makes a document with one element, Root, already placed, and the
// tests add to it or make further documents of their own. Results follow one pattern: S_FALSE for
// nothing to do or nothing found, E_INVALIDARG for unusable arguments, E_FAIL for an operation
// that cannot be carried out. The helpers create, place and list nodes so that the tests can
// compare plain names.
class VOQCivilXMLServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQCivilXMLServices::CreateDOMDocument(document_), S_OK);
    ASSERT_EQ(document_->CreateElement("Root", root_), S_OK);
    ASSERT_EQ(document_->AppendChild(root_), S_OK);
  }
  void TearDown() override { VOQFaultPoints::DisarmAll(); }

  VOQIDOMElement_var Add(const VOQIDOMElement_var& parent, const char* name) {
    VOQIDOMElement_var element;
    EXPECT_EQ(VOQCivilXMLServices::AddNode(document_, parent, name, element), S_OK);
    return element;
  }
  // A node is created by the document, given its value and only then placed; the first step that
  // fails ends the chain and its code is returned.
  HRESULT SetAttribute(const VOQIDOMElement_var& element, const char* name, const char* value) {
    VOQIDOMAttr_var attribute;
    HRESULT hr = document_->CreateAttribute(name, attribute);
    if (SUCCEEDED(hr)) hr = attribute->SetValue(value);
    if (SUCCEEDED(hr)) hr = element->SetAttributeNode(attribute);
    return hr;
  }
  // Children are numbered from 1 to the count. The count starts at 0, so an element without
  // children gives an empty list.
  static std::vector<std::string> ChildNames(const VOQIDOMElement_var& element) {
    std::vector<std::string> names;
    int n = 0;
    element->GetNbChildren(n);
    for (int i = 1; i <= n; ++i) {
      VOQIDOMElement_var child;
      element->GetChild(i, child);
      VOQUnicodeString name;
      child->GetTagName(name);
      names.push_back(name.str());
    }
    return names;
  }
  // Binary mode keeps line ends as they are in the file, so the text can be compared byte for
  // byte.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The order of a directory listing is not specified; comparing it with a fixed list works
  // because at most one entry is expected.
  static std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }

  VOQIDOMDocument_var document_;
  VOQIDOMElement_var root_;
};

TEST_F(VOQCivilXMLServicesTest, AppendingAChildThatIsThereMovesItLast) {
  VOQIDOMElement_var a = Add(root_, "A"), b = Add(root_, "B"), c = Add(root_, "C");
  EXPECT_EQ(ChildNames(root_), (std::vector<std::string>{"A", "B", "C"}));
  // Appending an existing child moves it and does not copy it: A, B, C becomes B, C, A with still
  // three children.
  EXPECT_EQ(root_->AppendChild(a), S_OK);
  EXPECT_EQ(ChildNames(root_), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(root_->AppendChild(a), S_OK) << "the last child stays last";
  EXPECT_EQ(ChildNames(root_), (std::vector<std::string>{"B", "C", "A"}));
  EXPECT_EQ(b->AppendChild(c), S_OK) << "taken from its parent to another";
  EXPECT_EQ(ChildNames(root_), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(ChildNames(b), (std::vector<std::string>{"C"}));

  // C is under B by now, so putting B under C would close a loop; the element itself, tried next,
  // is the shortest such loop.
  EXPECT_EQ(c->AppendChild(b), E_FAIL) << "an element is never put under itself";
  EXPECT_EQ(b->AppendChild(b), E_FAIL);
  EXPECT_EQ(b->AppendChild(nullptr), E_INVALIDARG);
  VOQIDOMDocument_var other;
  VOQCivilXMLServices::CreateDOMDocument(other);
  VOQIDOMElement_var stranger;
  other->CreateElement("Stranger", stranger);
  EXPECT_EQ(root_->AppendChild(stranger), E_INVALIDARG) << "elements stay in their document";
  VOQIDOMElement_var child;
  // Root has two children left, B and A, so 3 is just past the end.
  EXPECT_EQ(root_->GetChild(3, child), E_INVALIDARG);
}

TEST_F(VOQCivilXMLServicesTest, TheDocumentHoldsOneDocumentElement) {
  VOQIDOMElement_var second, found;
  document_->CreateElement("Second", second);
  // A different second element is an error, while appending the present one again below is only
  // S_FALSE. Appending to an element differs: there a child already in place answers S_OK.
  EXPECT_EQ(document_->AppendChild(second), E_FAIL);
  EXPECT_EQ(document_->AppendChild(root_), S_FALSE);
  ASSERT_EQ(document_->GetDocumentElement(found), S_OK);
  VOQUnicodeString name;
  found->GetTagName(name);
  EXPECT_EQ(name, "Root");

  VOQIDOMDocument_var empty;
  VOQCivilXMLServices::CreateDOMDocument(empty);
  // The handle still holds Root from the call before, so the null check after this shows that a
  // document without an element clears the output.
  EXPECT_EQ(empty->GetDocumentElement(found), S_FALSE);
  EXPECT_FALSE(found);
  // One broken rule each: no name at all, a digit first, a space inside, a hyphen first and a
  // markup character.
  for (const char* bad : {"", "1st", "a b", "-x", "a<b"}) {
    VOQIDOMElement_var element;
    VOQIDOMAttr_var attribute;
    EXPECT_EQ(document_->CreateElement(bad, element), E_INVALIDARG) << bad;
    EXPECT_EQ(document_->CreateAttribute(bad, attribute), E_INVALIDARG) << bad;
  }
  VOQIDOMElement_var named;
  // Digits, hyphens and dots are accepted after the first character, and letters beyond ASCII are
  // accepted too.
  EXPECT_EQ(document_->CreateElement("x:é-1.b_", named), S_OK);
}

TEST_F(VOQCivilXMLServicesTest, AttributeNodesKeepTheirOrderAndOneNamePerElement) {
  // The names are placed against alphabetical order, so the order found in the file later shows
  // that placement decides and not sorting.
  VOQIDOMAttr_var zeta, alpha, again;
  document_->CreateAttribute("zeta", zeta);
  document_->CreateAttribute("alpha", alpha);
  zeta->SetValue("1");
  EXPECT_EQ(root_->SetAttributeNode(zeta), S_OK);
  EXPECT_EQ(root_->SetAttributeNode(alpha), S_OK);
  EXPECT_EQ(root_->SetAttributeNode(alpha), S_FALSE);
  // The value is set after placing and is read through the element below, so node and element
  // share one value. Quotes, ampersand and angle brackets are kept here as typed.
  EXPECT_EQ(alpha->SetValue("a & \"b\" <c>"), S_OK) << "a placed node writes through";
  VOQUnicodeString value;
  EXPECT_EQ(root_->GetAttribute("alpha", value), S_OK);
  EXPECT_EQ(value, "a & \"b\" <c>");

  // Placing a second zeta swaps the node but keeps the position. The old node is detached: setting
  // it to "stale" changes only itself, and the element still answers "2".
  document_->CreateAttribute("zeta", again);
  again->SetValue("2");
  EXPECT_EQ(root_->SetAttributeNode(again), S_OK) << "the same name takes the new value in its place";
  zeta->SetValue("stale");
  root_->GetAttribute("zeta", value);
  EXPECT_EQ(value, "2") << "the node replaced has left the element";
  EXPECT_EQ(Add(root_, "Child")->SetAttributeNode(again), E_INVALIDARG) << "a node is on one element only";
  EXPECT_EQ(root_->GetAttribute("missing", value), S_FALSE);
  EXPECT_TRUE(value.IsNull());

  for (const char* bad : {"bell \x07", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xEF\xBF\xBF"})
    EXPECT_EQ(again->SetValue(bad), E_INVALIDARG) << "no text XML cannot hold";
  // A refused value changes nothing, so the node still holds what it had before the loop.
  again->GetValue(value);
  EXPECT_EQ(value, "2");
  EXPECT_EQ(again->SetValue("tab\tline\nü€𝄞"), S_OK);

  const std::string path = VOQSysTemporaryDirectory::MakeFile("attributes.xml", "VOQCivilXMLServicesTest");
  ASSERT_EQ(VOQCivilXMLServices::WriteDOMDocument(document_, path), S_OK);
  pugi::xml_document read;
  ASSERT_TRUE(read.load_file(path.c_str()));
  std::vector<std::string> names;
  for (pugi::xml_attribute a : read.child("Root").attributes()) names.push_back(a.name());
  EXPECT_EQ(names, (std::vector<std::string>{"zeta", "alpha"}));
  EXPECT_STREQ(read.child("Root").attribute("alpha").value(), "a & \"b\" <c>");
  // An XML reader turns a raw tab or line end in an attribute into a space, so this equality holds
  // only if the writer puts them in the file as character references.
  EXPECT_STREQ(read.child("Root").attribute("zeta").value(), "tab\tline\nü€𝄞");
}

TEST_F(VOQCivilXMLServicesTest, WritesUtf8WithADeclarationAndReplacesTheFileWhole) {
  VOQIDOMElement_var child = Add(root_, "Basin");
  ASSERT_EQ(SetAttribute(child, "CellName", "Bassin 1"), S_OK);
  const std::string path = VOQSysTemporaryDirectory::MakeFile("report.xml", "VOQCivilXMLServicesTest");
  const std::string folder = std::filesystem::path(path).parent_path();
  { std::ofstream(path) << "the former report"; }

  ASSERT_EQ(VOQCivilXMLServices::WriteDOMDocument(document_, path), S_OK);
  const std::string text = Read(path);
  // Searching backwards from position 0 can match only at the start of the text, so this tests
  // that the file begins with the declaration.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
  EXPECT_NE(text.find("\n  <Basin CellName=\"Bassin 1\" />"), std::string::npos) << text;
  EXPECT_EQ(text.find("voq-nursery"), std::string::npos) << "elements never placed are not written";
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"report.xml"})) << "no staged file is left";

  // Failures leave the file as it was and nothing beside it.
  VOQFaultPoints::Arm("VOQCivilXMLServices::WriteDOMDocument");
  EXPECT_EQ(VOQCivilXMLServices::WriteDOMDocument(document_, path), E_FAIL);
  VOQIDOMDocument_var rootless;
  VOQCivilXMLServices::CreateDOMDocument(rootless);
  EXPECT_EQ(VOQCivilXMLServices::WriteDOMDocument(rootless, path), E_FAIL);
  // Compared after both failures: the report written before is still there byte for byte, neither
  // emptied nor half replaced.
  EXPECT_EQ(Read(path), text);
  const std::string inFolder = folder + "/sub";
  std::filesystem::create_directory(inFolder);
  EXPECT_EQ(VOQCivilXMLServices::WriteDOMDocument(document_, inFolder), E_FAIL) << "a folder stands in the way";
  // A missing parent folder is not created on the way; the write fails instead.
  EXPECT_EQ(VOQCivilXMLServices::WriteDOMDocument(document_, folder + "/missing/report.xml"), E_FAIL);
  EXPECT_EQ(FolderEntries(inFolder), std::vector<std::string>{});
  std::filesystem::remove(inFolder);
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"report.xml"}));
  // No document and an empty path are bad arguments, unlike the document without an element above,
  // which is a valid object that cannot be written and gives E_FAIL.
  EXPECT_EQ(VOQCivilXMLServices::WriteDOMDocument(nullptr, path), E_INVALIDARG);
  EXPECT_EQ(VOQCivilXMLServices::WriteDOMDocument(document_, ""), E_INVALIDARG);
  VOQSysTemporaryDirectory::Remove(path);
}

TEST_F(VOQCivilXMLServicesTest, AddNodeFailsWithoutDocumentParentOrAName) {
  VOQIDOMElement_var element;
  EXPECT_EQ(VOQCivilXMLServices::AddNode(nullptr, root_, "A", element), E_INVALIDARG);
  EXPECT_EQ(VOQCivilXMLServices::AddNode(document_, nullptr, "A", element), E_INVALIDARG);
  // The name rules of CreateElement apply here as well, and the refusal is passed on to the
  // caller.
  EXPECT_EQ(VOQCivilXMLServices::AddNode(document_, root_, "not a name", element), E_INVALIDARG);
  VOQFaultPoints::Arm("VOQCivilXMLServices::AddNode");
  EXPECT_EQ(VOQCivilXMLServices::AddNode(document_, root_, "A", element), E_FAIL);
  EXPECT_FALSE(element);
  // None of the failed calls, the faulted one included, has left a partly added element under
  // Root.
  EXPECT_EQ(ChildNames(root_), std::vector<std::string>{});
  // Armed only now, because SetUp needs the same service to make the fixture's document.
  VOQFaultPoints::Arm("VOQCivilXMLServices::CreateDOMDocument");
  VOQIDOMDocument_var none;
  EXPECT_EQ(VOQCivilXMLServices::CreateDOMDocument(none), E_FAIL);
  EXPECT_FALSE(none);
}

}  // namespace
