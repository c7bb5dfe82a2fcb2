// The build sequence of the cloud-feature layer: a toy build extension registered through
// the module's kit is run by the host's update; its body ends up as the feature's result
// and its failure message where the host reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQCldFtrBaseBuild.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureCatalog.h"
#include "VOQFeatureGeometryHooks.h"
#include "VOQRegistrationKit.h"

namespace {

// A body of the test: the build hands it over as a cloud body or as a topological body. The
// geometry areas' real bodies are viewed the same way, through the hooks. Like a real body
// it belongs to its factory, which the test plays: the script keeps the factory's reference
// on every body made.
class ToyBody : public VOQBaseUnknown {
 public:
  // The constructor and destructor keep a count of living bodies, which TearDown compares with 0
  // to find a missing or extra reference.
  explicit ToyBody(int id) : id(id) { ++alive; }
  ~ToyBody() override { --alive; }
  int id;
  static int alive;
};
int ToyBody::alive = 0;

// The body passes through the build under a foreign pointer type and must never be used as one.
// The cast goes through VOQBaseUnknown first because the views installed in SetUp cast back to
// exactly that type.
VOQCldBody* AsCloud(ToyBody* b) { return reinterpret_cast<VOQCldBody*>(static_cast<VOQBaseUnknown*>(b)); }
VOQBody* AsTopological(ToyBody* b) { return reinterpret_cast<VOQBody*>(static_cast<VOQBaseUnknown*>(b)); }

// What the toy builds do on their next run.
struct Script {
  // The outcome selects what the body step does: return a body, return one with a message, return
  // nothing, only leave a message, or throw.
  enum Outcome { Body, BodyWithMessage, Nothing, Message, Throw } outcome = Body;
  int bodyId = 1;
  HRESULT start = S_OK;
  int runs = 0, reports = 0, ends = 0;
  // Kept as plain addresses, because the tests only compare them with the tokens and never use
  // what they point to.
  void* factorySeen = nullptr;
  void* topDataSeen = nullptr;
  bool endSawResult = false;
  std::vector<ToyBody*> made;  // the factory's references
} script;

ToyBody* Made(int id) {
  // The reference that comes with the new object is the one counted as the factory's. It stays in
  // the list until TearDown releases it.
  script.made.push_back(new ToyBody(id));
  return script.made.back();
}

// References held on a body (the factory's included).
ULONG Count(VOQBaseUnknown* b) {
  // Release returns the references that remain, which after the extra AddRef is the number held
  // before the call: with two holders the count goes to 3 and back, and 2 is returned.
  b->AddRef();
  return b->Release();
}

// The body step shared by the cloud and the topological build. They differ only in the pointer
// type they must return, so each passes its own cast as the last argument.
template <class Body>
Body* RunScript(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message, Body* (*as)(ToyBody*)) {
  // Counted and recorded before the outcome is acted on, so that a run that throws is counted as
  // well.
  ++script.runs;
  script.factorySeen = factory;
  script.topDataSeen = topData;
  switch (script.outcome) {
    case Script::Body: return as(Made(script.bodyId));
    case Script::BodyWithMessage: message = "partial result"; return as(Made(script.bodyId));
    case Script::Nothing: return nullptr;
    case Script::Message: message = "no terrain"; return nullptr;
    case Script::Throw: throw VOQError("operator failed");
  }
  // Each outcome above returns or throws; this line only gives the function a value on its
  // remaining path.
  return nullptr;
}

}  // namespace

// A cloud build, as the module's builds are written.
class VOQToyCloudBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQToyCloudBuild)
 public:
  // The second argument is the report flag. With true the build sequence is expected to call
  // InitProcReport, which the tests follow through the reports counter.
  VOQToyCloudBuild() : VOQCldFtrBaseBuild("VOQToyCloudCmd", true) {}
  HRESULT StartOfBuild() override { return script.start; }
  HRESULT InitProcReport() override {
    ++script.reports;
    return S_OK;
  }
  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override {
    return RunScript(factory, topData, message, &AsCloud);
  }
  HRESULT EndOfBuild() override {
    ++script.ends;
    // Looks at the feature from inside the build, because after the update it could no longer be
    // told whether the result was stored before or after this step.
    script.endSawResult = static_cast<bool>(GetFeature()->GetResult());
    return S_OK;
  }
};
// The quoted name ties this build to its feature type and must be the one in the catalog below, or
// an update of such a feature wouldn't find the build.
VOQModuleClass(VOQToyCloudBuild, VOQIBuild, "ToyCloudBuilt", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQToyCloudBuild)

// A topological build without report: its body belongs to the factory.
class VOQToyBodyBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQToyBodyBuild)
 public:
  VOQToyBodyBuild() : VOQCldFtrBaseBuild("VOQToyBodyCmd", false) {}
  // It counts its calls although the flag passed to the base is false, so that a call made in
  // spite of the flag shows up as a report.
  HRESULT InitProcReport() override {
    ++script.reports;
    return S_OK;
  }
  VOQBody* BuildBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override {
    return RunScript(factory, topData, message, &AsTopological);
  }
};
VOQModuleClass(VOQToyBodyBuild, VOQIBuild, "ToyBodyBuilt", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQToyBodyBuild)

// A build that overrides no body step.
class VOQToyEmptyBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQToyEmptyBuild)
 public:
  // Adds nothing to the base, so an update of its feature shows what the inherited body steps lead
  // to.
  VOQToyEmptyBuild() : VOQCldFtrBaseBuild("VOQToyEmptyCmd", true) {}
};
VOQModuleClass(VOQToyEmptyBuild, VOQIBuild, "ToyEmptyBuilt", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQToyEmptyBuild)

namespace {

using C = VOQFeatureCatalog;
constexpr C::Attribute kAttrs[] = {{"Input", tk_specobject, C::Unset()}};
constexpr C::Type kTypes[] = {{"ToyCloudBuilt", "VOQSpecObject", kAttrs, 1},
                              {"ToyBodyBuilt", "VOQSpecObject", kAttrs, 1},
                              {"ToyEmptyBuilt", "VOQSpecObject", kAttrs, 1}};
// The type count is written out here, so a type added to the table also needs this 3 raised.
const C::Registration registration{"BuildTest.feat", kTypes, 3};

// The geometry the hooks hand to builds: two distinct addresses stand for the factory and
// the topological data; every topological data opened must be closed.
char factoryToken, topDataToken;
// Raised when the geometry hook opens topological data and lowered when it is closed, so anything
// but 0 after a build means that the two calls didn't pair up.
int openTopData = 0;

class BaseBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    // The script is global and shared with the builds, so it is reset before anything else to rid
    // it of the last test's outcome and counters.
    script = Script{};
    savedCld_ = VOQFeatureGeometryHooks::GetCldBodyView();
    savedBody_ = VOQFeatureGeometryHooks::GetBodyView();
    // The views undo the casts of AsCloud and AsTopological and hand back the toy body's base
    // pointer. The views that were installed before are saved first and put back in TearDown.
    VOQFeatureGeometryHooks::SetCldBodyView([](VOQCldBody* b) { return reinterpret_cast<VOQBaseUnknown*>(b); });
    VOQFeatureGeometryHooks::SetBodyView([](VOQBody* b) { return reinterpret_cast<VOQBaseUnknown*>(b); });
    VOQFeatureGeometryHooks::SetBuildGeometry(
        [](VOQISpecObject*, VOQGeoFactory*& f, VOQTopData*& t) {
          f = reinterpret_cast<VOQGeoFactory*>(&factoryToken);
          t = reinterpret_cast<VOQTopData*>(&topDataToken);
          ++openTopData;
        },
        [](VOQGeoFactory*, VOQTopData* t) {
          if (t) --openTopData;
        });
    // Taken before the document exists, so that at the end the document, its features and the
    // bodies must all be gone for the count to match.
    live_ = VOQBaseUnknown::LiveCount();
    document_ = VOQDocument::Create();
  }
  void TearDown() override {
    // The order matters: releasing the document makes its features let go of their results, and
    // then dropping the factory's references destroys the bodies. The checks at the end count on
    // both having happened.
    document_->Release();
    for (ToyBody* b : script.made) b->Release();  // the factory goes after the document
    script.made.clear();
    VOQFeatureGeometryHooks::SetCldBodyView(savedCld_);
    VOQFeatureGeometryHooks::SetBodyView(savedBody_);
    VOQFeatureGeometryHooks::SetBuildGeometry(nullptr, nullptr);
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(openTopData, 0) << "topological data left open";
    EXPECT_EQ(ToyBody::alive, 0) << "bodies outlived their feature";
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  VOQISpecObject_var Make(const char* type) { return document_->GetFeatContainer()->Instanciate(type, "BuildTest.feat"); }
  // Results here are toy bodies, which is what makes the downcast valid. 0 stands for no result,
  // so scripts should use other ids.
  static int ResultId(const VOQISpecObject_var& f) {
    VOQBaseUnknown_var r = f->GetResult();
    return r ? static_cast<ToyBody*>(r.get())->id : 0;
  }
  VOQFeatureGeometryHooks::CldBodyView savedCld_ = nullptr;
  VOQFeatureGeometryHooks::BodyView savedBody_ = nullptr;
  long live_ = 0;
  VOQDocument* document_ = nullptr;
};

TEST_F(BaseBuild, TheUpdateRunsTheCloudBuildAndTheFeatureKeepsItsBody) {
  VOQISpecObject_var f = Make("ToyCloudBuilt");
  EXPECT_EQ(f->Update(), S_OK);
  EXPECT_EQ(script.runs, 1);
  EXPECT_EQ(script.reports, 1) << "the report flag is true";
  EXPECT_EQ(script.ends, 1);
  EXPECT_TRUE(script.endSawResult) << "EndOfBuild comes after the body is stored";
  EXPECT_EQ(script.factorySeen, &factoryToken);
  EXPECT_EQ(script.topDataSeen, &topDataToken);
  EXPECT_EQ(ResultId(f), 1);
  EXPECT_TRUE(f->GetBuildMessage().IsNull());
  EXPECT_TRUE(f->IsUpToDate());

  ASSERT_EQ(script.made.size(), 1u);
  // A count of 1 would mean that the feature took no reference of its own, and 3 that the build
  // kept one it should have given up.
  EXPECT_EQ(Count(script.made[0]), 2u) << "the factory's reference and the feature's";

  // The second run makes a new body with id 2. The first body must fall from two references to
  // one, while the new one is held by both the factory and the feature.
  script.bodyId = 2;
  EXPECT_EQ(f->Update(), S_OK);
  EXPECT_EQ(ResultId(f), 2);
  EXPECT_EQ(Count(script.made[0]), 1u) << "the new body replaces the previous one, which the feature lets go";
  EXPECT_EQ(Count(script.made[1]), 2u);
}

TEST_F(BaseBuild, FailuresLeaveNoBodyAndAMessageForTheHost) {
  // A body that comes with a message is a success of a lesser kind, S_FALSE, and is kept. Without
  // a body the update fails, and the message is the build's own, the text of the thrown error or,
  // failing both, a general one.
  struct Case {
    const char* why;
    Script::Outcome outcome;
    HRESULT result;
    bool body;
    std::string message;
  } cases[] = {
      {"a body with a message", Script::BodyWithMessage, S_FALSE, true, "partial result"},
      {"the build's own message", Script::Message, E_FAIL, false, "no terrain"},
      {"a platform error", Script::Throw, E_FAIL, false, "operator failed"},
      {"no body and no message", Script::Nothing, E_FAIL, false, "The feature could not be built (error 0)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VOQISpecObject_var f = Make("ToyCloudBuilt");
    // A good build comes first so that the feature has a body to lose. Otherwise a failed build
    // that left the old result in place would look the same as one that cleared it.
    script.outcome = Script::Body;
    ASSERT_EQ(f->Update(), S_OK);
    script.outcome = c.outcome;
    EXPECT_EQ(f->Update(), c.result);
    EXPECT_EQ(static_cast<bool>(f->GetResult()), c.body) << "a failed build leaves no previous body either";
    EXPECT_STREQ(f->GetBuildMessage().ConvertToChar(), c.message.c_str());
    // SUCCEEDED also holds for S_FALSE, so the feature with the partial result must be up to date
    // and the failed ones must not.
    EXPECT_EQ(f->IsUpToDate() != 0, SUCCEEDED(c.result));
  }
  // Topological data must be closed again after failed builds too, including the one that left the
  // body step by an exception.
  EXPECT_EQ(openTopData, 0);
}

TEST_F(BaseBuild, AFailedStartOrTheArmedFaultPointStopsBeforeTheBody) {
  VOQISpecObject_var f = Make("ToyCloudBuilt");
  // The first update is stopped by StartOfBuild and the second, with the start restored to S_OK,
  // by the fault point. The counters checked below cover both.
  script.start = E_FAIL;
  EXPECT_EQ(f->Update(), E_FAIL);
  script.start = S_OK;
  {
    VOQFaultGuard fail("VOQCldFtrBaseBuild::Build");
    EXPECT_EQ(f->Update(), E_FAIL);
  }
  // No run and no end: a build that stops early skips the body step and also EndOfBuild, so
  // cleanup placed there can't be relied on after such a failure.
  EXPECT_EQ(script.runs, 0);
  EXPECT_EQ(script.ends, 0);
  EXPECT_STREQ(f->GetBuildMessage().ConvertToChar(), "The feature could not be built (error 0).");
}

TEST_F(BaseBuild, ATopologicalBuildIsKeptTheSameWayAndTheReportFlagIsHonoured) {
  VOQISpecObject_var f = Make("ToyBodyBuilt");
  script.bodyId = 7;
  EXPECT_EQ(f->Update(), S_OK);
  EXPECT_EQ(script.reports, 0) << "the report flag is false";
  EXPECT_EQ(ResultId(f), 7);
  EXPECT_EQ(Count(script.made[0]), 2u);
  // Clearing the result by hand gives up the feature's reference only, taking the count from 2 to
  // 1; the body itself lives on until TearDown.
  f->SetResult(nullptr);
  EXPECT_EQ(Count(script.made[0]), 1u) << "the factory's reference remains";
}

TEST_F(BaseBuild, WithoutBodyStepOrWithoutBodyViewTheBuildFails) {
  VOQISpecObject_var empty = Make("ToyEmptyBuilt");
  EXPECT_EQ(empty->Update(), E_FAIL);
  EXPECT_STREQ(empty->GetBuildMessage().ConvertToChar(), "The feature could not be built (error 0).");

  // The build can still make its body, but without a view the base has no way to treat it as a
  // result. TearDown puts the saved view back.
  VOQFeatureGeometryHooks::SetCldBodyView(nullptr);
  VOQISpecObject_var f = Make("ToyCloudBuilt");
  EXPECT_EQ(f->Update(), E_FAIL);
  EXPECT_FALSE(f->GetResult());
  // SearchSubString is compared with -1 for not found, so only this part of the message is fixed
  // and the text around it may change.
  EXPECT_NE(f->GetBuildMessage().SearchSubString("no body view"), -1) << f->GetBuildMessage().ConvertToChar();
  // The empty build above made no body, so the first entry is the one from this update. Its single
  // reference shows that nothing was kept by the feature or lost on the failing path.
  EXPECT_EQ(Count(script.made[0]), 1u) << "the body stays with its factory";
}

}  // namespace
