// Drafting standards: typed style values set by code and loaded from XML, and the parameter
// access through which an object reads its own under its path.
#include <gtest/gtest.h>

#include <fstream>

#include "VOQDftGVSToolbox.h"
#include "VOQDftGenContext.h"
#include "VOQDftGenGVSAccessAdpt.h"
#include "VOQDftStandard.h"
#include "VOQError.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

// An empty standard named ISO. Attach takes over the reference from Create, so the returned handle
// is its only holder.
VOQDftStandard_var Standard() {
  VOQDftStandard_var s;
  s.Attach(VOQDftStandard::Create("ISO"));
  return s;
}

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = VOQSysTemporaryDirectory::MakeFile(name, "VOQDftStandardTest");
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete before anyone opens the path.
  std::ofstream(path) << text;
  return path;
}

// An object's access under a path of its own, as a module's class gives one.
class PathAccess : public VOQDftGenGVSAccessAdpt {
 public:
  // Stores the pointer and not the text, so the path must outlive the access; string literals do.
  // A null path plays an object that cannot name its place in the standard.
  explicit PathAccess(const char* path) : path_(path) {}
  HRESULT GetPathToObject(VOQUnicodeString* path) override {
    if (!path_) return E_FAIL;
    *path = VOQUnicodeString(path_);
    return S_OK;
  }

 private:
  const char* path_;
};

// The adapter's interface over an access, for the toolbox (as the object's tie is).
class AccessTie : public VOQTieVOQIDftGenParamAccess<VOQDftGenGVSAccessAdpt> {
 public:
  // Borrows the access without counting a reference, so the test keeps the duty to release it.
  explicit AccessTie(VOQDftGenGVSAccessAdpt* impl) { tieImpl_ = impl; }
  // Cleared before the base class is destroyed, which then finds no access to act on. This matters
  // because the test releases its accesses while the ties still exist.
  ~AccessTie() override { tieImpl_ = nullptr; }
};

}  // namespace

// Covers storing, reading with conversion, refusal, replacement and removal, all on keys that
// begin with the same prefix.
TEST(DftStandard, TypedValuesUnderTheirKeys) {
  VOQDftStandard_var s = Standard();
  EXPECT_EQ(s->GetName(), "ISO");
  ASSERT_EQ(s->SetBoolean("a.Display", false), S_OK);
  ASSERT_EQ(s->SetInteger("a.Thickness", 3), S_OK);
  ASSERT_EQ(s->SetDouble("a.Scale", 1.5), S_OK);
  ASSERT_EQ(s->SetString("a.Font", "Serif"), S_OK);
  ASSERT_EQ(s->SetColor("a.Color", 200, 40, 0), S_OK);
  EXPECT_EQ(s->GetNbValues(), 5);

  bool b = true;
  // The outputs start at values different from those expected, so a getter that wrote nothing
  // would show.
  int i = -1, r = -1, g = -1, bl = -1;
  double d = -1;
  VOQUnicodeString text;
  EXPECT_EQ(s->GetBoolean("a.Display", b), S_OK);
  EXPECT_FALSE(b);
  // Reading widens in one direction only: a boolean passes as an integer and an integer as a
  // double. The refusals below show that a double is no integer and an integer no boolean.
  EXPECT_EQ(s->GetInteger("a.Display", i), S_OK) << "a boolean reads as an integer";
  EXPECT_EQ(i, 0);
  EXPECT_EQ(s->GetDouble("a.Thickness", d), S_OK) << "an integer reads as a double";
  EXPECT_EQ(d, 3.0);
  EXPECT_EQ(s->GetDouble("a.Scale", d), S_OK);
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(s->GetString("a.Font", text), S_OK);
  EXPECT_EQ(text, "Serif");
  EXPECT_EQ(s->GetColor("a.Color", r, g, bl), S_OK);
  EXPECT_EQ((std::array<int, 3>{r, g, bl}), (std::array<int, 3>{200, 40, 0}));

  // Another type, or no value: E_FAIL and the output untouched.
  i = 7;
  EXPECT_EQ(s->GetInteger("a.Scale", i), E_FAIL);
  EXPECT_EQ(s->GetInteger("a.Color", i), E_FAIL);
  EXPECT_EQ(s->GetBoolean("a.Thickness", b), E_FAIL);
  EXPECT_EQ(s->GetString("missing", text), E_FAIL);
  // Still the 7 set before the failed reads, so callers can keep a default in the output.
  EXPECT_EQ(i, 7);

  // Components run from 0 to 255, so 256 and -1 are the nearest values outside.
  EXPECT_EQ(s->SetColor("a.Color", 256, 0, 0), E_INVALIDARG);
  EXPECT_EQ(s->SetColor("a.Color", -1, 0, 0), E_INVALIDARG);
  EXPECT_EQ(s->SetInteger("", 1), E_INVALIDARG);
  ASSERT_EQ(s->SetInteger("a.Color", 5), S_OK) << "a value replaces one of another type";
  // A key holds one value whatever its type, so the colour is gone once the integer is set.
  EXPECT_EQ(s->GetColor("a.Color", r, g, bl), E_FAIL);
  EXPECT_EQ(s->Remove("a.Color"), S_OK);
  EXPECT_EQ(s->Remove("a.Color"), S_FALSE);
}

TEST(DftStandard, LoadsTheXmlFormWithNestedPaths) {
  // Nested style paths and the key are joined with dots: Cloud, ZLevelMap and
  // MajorZLevelCurve.Color give Cloud.ZLevelMap.MajorZLevelCurve.Color. A value directly under the
  // root keeps its bare key.
  const std::string path = WriteFile("iso.xml", R"(<?xml version="1.0"?>
<standard name="ISO">
  <style path="Cloud">
    <style path="ZLevelMap">
      <boolean key="MajorZLevelCurve.Display" value="false"/>
      <integer key="MajorZLevelCurve.Thickness" value="-3"/>
      <double key="ZLevelPeaks.Font.SizeScale" value="1.5e0"/>
      <string key="MajorZLevelLabel.Font.Name" value="Serif"/>
      <color key="MajorZLevelCurve.Color" value="200 40 0"/>
    </style>
  </style>
  <boolean key="Top" value="1"/>
</standard>
)");
  VOQDftStandard* loaded = nullptr;
  ASSERT_EQ(VOQDftStandard::Load(path, loaded), S_OK) << VOQError::VOQGetLastError();
  VOQDftStandard_var s;
  s.Attach(loaded);
  EXPECT_EQ(s->GetName(), "ISO");
  // Five values inside the nested styles and one at the top; the style elements themselves do not
  // count.
  EXPECT_EQ(s->GetNbValues(), 6);
  bool b = true;
  int i = 0, r = 0, g = 0, bl = 0;
  double d = 0;
  VOQUnicodeString text;
  EXPECT_EQ(s->GetBoolean("Cloud.ZLevelMap.MajorZLevelCurve.Display", b), S_OK);
  EXPECT_FALSE(b);
  EXPECT_EQ(s->GetInteger("Cloud.ZLevelMap.MajorZLevelCurve.Thickness", i), S_OK);
  EXPECT_EQ(i, -3);
  EXPECT_EQ(s->GetDouble("Cloud.ZLevelMap.ZLevelPeaks.Font.SizeScale", d), S_OK);
  // The text is 1.5e0, so the exponent form has to be understood.
  EXPECT_EQ(d, 1.5);
  EXPECT_EQ(s->GetString("Cloud.ZLevelMap.MajorZLevelLabel.Font.Name", text), S_OK);
  EXPECT_EQ(text, "Serif");
  EXPECT_EQ(s->GetColor("Cloud.ZLevelMap.MajorZLevelCurve.Color", r, g, bl), S_OK);
  EXPECT_EQ(bl, 0);
  // Written as 1 in the file, the second accepted spelling of true; b was false from the read
  // above.
  EXPECT_EQ(s->GetBoolean("Top", b), S_OK);
  EXPECT_TRUE(b);
}

// Runs a table of files with one mistake each, checking the status, the cleared output, the
// reported line and the reason.
TEST(DftStandard, RefusesAFileThatBreaksTheFormWithItsLine) {
  struct Case {
    const char* why;
    const char* body;  // the lines after <standard name="S">
    const char* reason;
  };
  const Case cases[] = {
      {"a boolean of another word", R"(<boolean key="k" value="yes"/>)", "none of true, false, 1, 0"},
      {"a fractional integer", R"(<integer key="k" value="2.5"/>)", "is no integer"},
      {"a number with trailing text", R"(<double key="k" value="2 mm"/>)", "is no number"},
      {"a colour of two components", R"(<color key="k" value="1 2"/>)", "three integers"},
      {"a colour component above 255", R"(<color key="k" value="1 2 300"/>)", "three integers"},
      {"a colour of four components", R"(<color key="k" value="1 2 3 4"/>)", "three integers"},
      {"no key", R"(<integer value="1"/>)", "needs a key"},
      {"no value", R"(<integer key="k"/>)", "needs a value"},
      {"a style without path", R"(<style><integer key="k" value="1"/></style>)", "needs a path"},
      {"an unknown element", R"(<float key="k" value="1"/>)", "unknown element <float>"},
  };
  for (const Case& c : cases) {
    const std::string path = WriteFile("bad.xml", std::string("<standard name=\"S\">\n\n") + c.body + "\n</standard>\n");
    // An address that is never followed: starting non-null is what proves that Load clears the
    // output when it fails.
    VOQDftStandard* loaded = reinterpret_cast<VOQDftStandard*>(1);
    EXPECT_EQ(VOQDftStandard::Load(path, loaded), E_INVALIDARG) << c.why;
    EXPECT_EQ(loaded, nullptr) << c.why;
    // A message starts its position as the path, a colon, the line and a colon, so the path is
    // part of what is searched.
    EXPECT_NE(VOQError::VOQGetLastError().find(path + ":3: "), std::string::npos) << c.why << ": "
                                                                                << VOQError::VOQGetLastError();
    EXPECT_NE(VOQError::VOQGetLastError().find(c.reason), std::string::npos) << c.why;
  }
  VOQDftStandard* loaded = nullptr;
  // This file is well-formed XML with another root, whereas the next one is cut off inside an
  // element on its second line. Both give the same status and differ in the message.
  EXPECT_EQ(VOQDftStandard::Load(WriteFile("other.xml", "<drawing/>"), loaded), E_INVALIDARG);
  EXPECT_NE(VOQError::VOQGetLastError().find("no <standard>"), std::string::npos);
  EXPECT_EQ(VOQDftStandard::Load(WriteFile("broken.xml", "<standard>\n<integer"), loaded), E_INVALIDARG);
  EXPECT_NE(VOQError::VOQGetLastError().find(":2: not a drafting standard"), std::string::npos)
      << VOQError::VOQGetLastError();
  // A file that cannot be opened is reported with the same status as one that breaks the form.
  EXPECT_EQ(VOQDftStandard::Load("/nonexistent/iso.xml", loaded), E_INVALIDARG);
  EXPECT_EQ(loaded, nullptr);
}

// The object asks for short keys, and the access puts its path in front and reads the standard it
// got from a view. The second half does the same through the toolbox, which chooses between two
// accesses.
TEST(DftParamAccess, ReadsTheObjectsKeysUnderItsPathInTheViewsStandard) {
  VOQDftStandard_var s = Standard();
  s->SetColor("Cloud.ZLevelMap.MajorZLevelCurve.Color", 1, 2, 3);
  s->SetInteger("Cloud.ZLevelMap.MajorZLevelCurve.Thickness", 4);
  s->SetInteger("Cloud.ZLevelMap.MajorZLevelCurve.Linetype", 2);
  s->SetColor("Cloud.ZLevelMap.MinorZLevelCurve.Color", 9, 9, 9);
  s->SetDouble("Cloud.ZLevelMap.Scale", 2.5);
  s->SetString("Cloud.ZLevelMap.Font", "Mono");
  s->SetBoolean("Cloud.ZLevelMap.Shown", true);
  // Stored outside the object's path, to show later that a short key is never looked up at the top
  // of the standard.
  s->SetInteger("Plain", 8);

  auto* impl = new PathAccess("Cloud.ZLevelMap");
  AccessTie tie(impl);
  int r = 0, g = 0, b = 0, thickness = 0, lineType = 0;
  // The access has no standard until a view is set, so even a key that exists fails here.
  EXPECT_EQ(tie.GetAttribute("MajorZLevelCurve.Color", r, g, b), E_FAIL) << "no standard yet";
  VOQString name;
  EXPECT_EQ(tie.GetName(name), E_FAIL);

  VOQDftGenContext view = VOQDftGenContext::Plan();
  // The view carries the standard, and SetViewForGVSAccess takes it from there, so the view needs
  // it first.
  view.SetStandard(s.get());
  ASSERT_EQ(tie.SetViewForGVSAccess(&view), S_OK);
  EXPECT_EQ(tie.GetName(name), S_OK);
  EXPECT_EQ(name, "ISO");
  VOQDftStandard* manager = nullptr;
  EXPECT_EQ(tie.GetStdManager(manager), S_OK);
  EXPECT_EQ(manager, s.get());
  // GetStdManager returned a counted reference, which has to be given back.
  manager->Release();

  ASSERT_EQ(tie.GetAttribute("MajorZLevelCurve.Color", r, g, b), S_OK);
  EXPECT_EQ((std::array<int, 3>{r, g, b}), (std::array<int, 3>{1, 2, 3}));
  long l = 0;
  EXPECT_EQ(tie.GetAttribute("MajorZLevelCurve.Thickness", l), S_OK);
  EXPECT_EQ(l, 4);
  // The key read is Cloud.ZLevelMap.Plain, which does not exist, although Plain does.
  EXPECT_EQ(tie.GetAttribute("Plain", l), E_FAIL) << "keys are read under the object's path";
  // Gathers the Color, Thickness and Linetype values under the given name. S_OK means that all
  // three were there.
  EXPECT_EQ(tie.GetLineicGraphicProperties("MajorZLevelCurve", r, g, b, thickness, lineType), S_OK);
  EXPECT_EQ(lineType, 2);
  // A marker value: MinorZLevelCurve has no thickness, so the -1 must survive the partial answer.
  thickness = -1;
  EXPECT_EQ(tie.GetLineicGraphicProperties("MinorZLevelCurve", r, g, b, thickness, lineType), S_FALSE)
      << "a colour alone";
  EXPECT_EQ(r, 9);
  EXPECT_EQ(thickness, -1);
  EXPECT_EQ(tie.GetLineicGraphicProperties("Nothing", r, g, b, thickness, lineType), E_FAIL);

  // The toolbox: the first access takes precedence; the object's access otherwise.
  bool shown = false;
  double scale = 0;
  VOQString font;
  EXPECT_EQ(VOQDftGVSToolbox::GetGVSAttribute("Shown", shown, nullptr, &tie), S_OK);
  EXPECT_TRUE(shown);
  EXPECT_EQ(VOQDftGVSToolbox::GetGVSAttribute("Scale", scale, nullptr, &tie), S_OK);
  EXPECT_EQ(scale, 2.5);
  EXPECT_EQ(VOQDftGVSToolbox::GetGVSAttribute("Font", font, nullptr, &tie), S_OK);
  EXPECT_EQ(font, "Mono");
  // An empty path is a valid one and adds nothing in front of the key, unlike the null path
  // further down, which makes each read fail.
  auto* plain = new PathAccess("");
  AccessTie top(plain);
  // Gives the access its standard directly, without going through a view.
  top.DefineAccess(s.get());
  int value = 0;
  // Only the first access can answer: the object's own would look for Cloud.ZLevelMap.Plain and
  // fail.
  EXPECT_EQ(VOQDftGVSToolbox::GetGVSAttribute("Plain", value, &top, &tie), S_OK) << "an empty path reads the key";
  EXPECT_EQ(value, 8);
  value = -5;
  EXPECT_EQ(VOQDftGVSToolbox::GetGVSAttribute("Missing", value, nullptr, &tie), E_FAIL);
  EXPECT_EQ(value, -5);
  // With neither access there is nobody to ask, which counts as a wrong call and not as a missing
  // value.
  EXPECT_EQ(VOQDftGVSToolbox::GetGVSAttribute("Missing", value, nullptr, nullptr), E_INVALIDARG);

  auto* lost = new PathAccess(nullptr);
  AccessTie noPath(lost);
  noPath.DefineAccess(s.get());
  EXPECT_EQ(noPath.GetAttribute("Plain", value), E_FAIL) << "no path, nothing read";
  // The accesses were made with new and are only borrowed by the ties, so each gets its one
  // release here.
  impl->Release();
  plain->Release();
  lost->Release();
}
