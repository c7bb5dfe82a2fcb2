// Diagnostics texts of builds: fixed defaults, catalog texts when a catalog has the key.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include "VOQCldFtrMsgManager.h"
#include "VOQMsgCatalog.h"

namespace {

TEST(CldFtrMsgManager, DefaultTextsNameTheCodeTheNumberAndTheParameters) {
  // A command that ships no catalog.
  VOQCldFtrMsgManager m("VOQToyCmd");
  EXPECT_STREQ(m.BuildCommonMessage(VOQCldResErrorEnums::ComputationFailed).ConvertToChar(),
               "The computation failed (error 13).");
  // The cast makes a code that has no text of its own. The general sentence is used instead, and
  // the number 99 is kept in it.
  EXPECT_STREQ(m.BuildCommonMessage(VOQCldResErrorEnums::ErrorCode(99)).ConvertToChar(),
               "The feature could not be built (error 99).")
      << "a code without text of its own";
  EXPECT_STREQ(m.BuildMessage(3).ConvertToChar(), "VOQToyCmd: message 3.");
  // This is one parameter that happens to contain a comma, and it is printed unchanged. The pair
  // further down is two parameters, joined by the manager with a comma and a space.
  VOQUnicodeString names[] = {"Cloud.1, Mesh.2"};
  EXPECT_STREQ(m.BuildMessage(8, names, 1).ConvertToChar(), "VOQToyCmd: message 8. [Cloud.1, Mesh.2]");
  VOQUnicodeString two[] = {"a", "b"};
  EXPECT_STREQ(m.BuildCommonMessage(VOQCldResErrorEnums::InvalidFeature, two, 2).ConvertToChar(),
               "The feature or its data cannot be used (error 1). [a, b]");
}

TEST(CldFtrMsgManager, SpecMessagesJoinTheNumberedAndTheCommonMessage) {
  // A command that ships no catalog: the default texts show how the two are joined.
  VOQCldFtrMsgManager m("VOQToyCmd");
  // A number of 0 means no numbered message and UndefinedError means no common one. With both
  // given, the numbered text comes first and a line break joins them; with neither, the general
  // sentence with error 0 is the answer, so the text is not empty.
  struct Case {
    int number;
    VOQCldResErrorEnums::ErrorCode code;
    const char* expected;
  } cases[] = {
      {1, VOQCldResErrorEnums::UndefinedError, "VOQToyCmd: message 1."},
      {0, VOQCldResErrorEnums::InvalidFeature, "The feature or its data cannot be used (error 1)."},
      {1, VOQCldResErrorEnums::InvalidFeature,
       "VOQToyCmd: message 1.\nThe feature or its data cannot be used (error 1)."},
      {0, VOQCldResErrorEnums::UndefinedError, "The feature could not be built (error 0)."},
  };
  for (const Case& c : cases) EXPECT_STREQ(m.BuildSpecMessage(c.number, c.code).ConvertToChar(), c.expected);
}

TEST(CldFtrMsgManager, ACatalogOfTheCommandGivesItsOwnTextsWithParameters) {
  // mkdtemp writes the final name over the six X characters, so this must be a writable array and
  // not a pointer to a literal.
  char dir[] = "/tmp/voqmsgXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string path = std::string(dir) + "/VOQToyMsgCmd.msg";
  {
    // The stream lives in a block of its own, so it is flushed and closed before the catalog is
    // looked up.
    std::ofstream out(path);
    out << "Message.8 = \"Features in two roles: /p1\";\n";
  }
  // The path is registered and the catalogs are reset before the manager is made, so its lookups
  // start from the new file.
  VOQMsgCatalog::AddSearchPath(dir);
  VOQMsgCatalog::Reset();
  VOQCldFtrMsgManager m("VOQToyMsgCmd");
  VOQUnicodeString names[] = {"Cloud.1"};
  // The catalog text places the parameter itself: /p1 becomes "Cloud.1", and the bracketed list of
  // the default texts is not added.
  EXPECT_STREQ(m.BuildMessage(8, names, 1).ConvertToChar(), "Features in two roles: Cloud.1");
  EXPECT_STREQ(m.BuildMessage(7).ConvertToChar(), "VOQToyMsgCmd: message 7.") << "keys the catalog lacks";
  // The file goes first because rmdir removes only an empty directory. The reset that follows
  // keeps later tests from starting with this catalog's texts.
  std::remove(path.c_str());
  rmdir(dir);
  VOQMsgCatalog::Reset();
}

}  // namespace
