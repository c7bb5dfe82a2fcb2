// The Z-level map's drafting parameter access (its path in the standard) and the ties and
// meta classes of its drafting classes.
#include "VOQDictionary.h"
#include "VOQIDftGenParamAccess.h"
#include "VOQIDftPublicGenRequest.h"
#include "VOQZLevelMapDraftingFixture.h"

// The exported tie meta objects and creation functions of the module.
class TIEVOQIDftGenRequestVOQCldFtrZLevelMapDftGenRequest {
 public:
  // Declared by hand so that the test can link to the module's own definition. The class name and
  // signature must match it exactly.
  static VOQMetaClass* MetaObject();
};
class TIEVOQIDftPublicGenRequestVOQCldFtrZLevelMapDftGenRequest {
 public:
  static VOQMetaClass* MetaObject();
};
class TIEVOQIDftGenParamAccessVOQCldFtrZLevelMapDftGenParamAccess {
 public:
  static VOQMetaClass* MetaObject();
};
// C linkage means only the function name is matched when linking, so a changed parameter list
// would not be noticed there. The first argument is the object to be extended.
extern "C" VOQBaseUnknown* CreateTIEVOQIDftGenRequestVOQCldFtrZLevelMapDftGenRequest(VOQBaseUnknown*, void*);
extern "C" VOQBaseUnknown* CreateTIEVOQIDftPublicGenRequestVOQCldFtrZLevelMapDftGenRequest(VOQBaseUnknown*, void*);
extern "C" VOQBaseUnknown* CreateTIEVOQIDftGenParamAccessVOQCldFtrZLevelMapDftGenParamAccess(VOQBaseUnknown*, void*);

class VOQCldFtrZLevelMapDftTiesTest : public VOQZLevelMapDraftingFixture {};

// The answer depends on which interfaces the feature offers. Without the spec object the call
// fails; with it but without the Z-level map interface, the call succeeds and writes nothing.
TEST_F(VOQCldFtrZLevelMapDftTiesTest, ThePathOfAZLevelMapsStyleValues) {
  VOQIDftGenParamAccess_var access = feature_;
  ASSERT_TRUE(access);
  // A marker text, so that a path left alone can be told from one that was written.
  VOQUnicodeString path("as given");
  EXPECT_EQ(access->GetPathToObject(nullptr), E_INVALIDARG);
  ASSERT_EQ(access->GetPathToObject(&path), S_OK);
  EXPECT_EQ(path, "Cloud.ZLevelMap");

  path = "as given";
  feature_->HideInterface(IID_VOQICldZLevelMap);
  // S_OK alone does not mean that the path was set; a caller has to look at the text as well.
  EXPECT_EQ(access->GetPathToObject(&path), S_OK) << "a spec object that is no Z-level map";
  EXPECT_EQ(path, "as given");
  // Shown again before the next interface is hidden, so that the failure below comes from the
  // missing spec object alone.
  feature_->ShowInterface(IID_VOQICldZLevelMap);
  feature_->HideInterface(IID_VOQISpecObject);
  EXPECT_EQ(access->GetPathToObject(&path), E_FAIL) << "no spec object";
  feature_->ShowInterface(IID_VOQISpecObject);
  EXPECT_EQ(Reports(), 0);

  // Through the path, the map's keys in the view's standard.
  standard_->SetInteger("Cloud.ZLevelMap.MinorZLevelCurve.Thickness", 4);
  const VOQDftGenContext view = Plan();
  // The view supplies the standard and must be set before an attribute is read. The short key
  // below is then joined to the path, giving the full key set above with the value 4.
  ASSERT_EQ(access->SetViewForGVSAccess(&view), S_OK);
  int thickness = 0;
  EXPECT_EQ(access->GetAttribute("MinorZLevelCurve.Thickness", thickness), S_OK);
  EXPECT_EQ(thickness, 4);
}

// Identity is checked by comparing addresses: asking twice, through the creation function or
// through an interface pointer, must lead to the same tie and the same meta class.
TEST_F(VOQCldFtrZLevelMapDftTiesTest, EachTieIsKeptAndTheMetaClassesAreMadeOnce) {
  VOQBaseUnknown* first = CreateTIEVOQIDftGenRequestVOQCldFtrZLevelMapDftGenRequest(feature_.get(), nullptr);
  // The second call must hand back the existing tie. It still counts as a reference of its own, so
  // both results are released below.
  VOQBaseUnknown* second = CreateTIEVOQIDftGenRequestVOQCldFtrZLevelMapDftGenRequest(feature_.get(), nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second) << "the tie linked the first time";
  VOQIDftGenRequest_var asked = feature_;
  EXPECT_EQ(static_cast<VOQBaseUnknown*>(asked.get()), first);
  VOQIDftPublicGenRequest_var published = feature_;
  ASSERT_TRUE(published);
  VOQBaseUnknown* publicTie = CreateTIEVOQIDftPublicGenRequestVOQCldFtrZLevelMapDftGenRequest(feature_.get(), nullptr);
  EXPECT_EQ(publicTie, static_cast<VOQBaseUnknown*>(published.get()));
  // Gives back the creation function's reference, while the interface pointer above still holds
  // the tie.
  publicTie->Release();
  VOQIDftGenParamAccess_var access = feature_;
  VOQBaseUnknown* accessTie = CreateTIEVOQIDftGenParamAccessVOQCldFtrZLevelMapDftGenParamAccess(feature_.get(), nullptr);
  EXPECT_EQ(accessTie, static_cast<VOQBaseUnknown*>(access.get()));
  accessTie->Release();
  first->Release();
  second->Release();

  // One meta class per class and per tie, whoever asks.
  const VOQMetaClass* request = fct_FindMetaObject("VOQCldFtrZLevelMapDftGenRequest");
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->GetKind(), TypeOfClass_CodeExtension);
  EXPECT_STREQ(request->GetLateType(), "VOQCldZLevelMap");
  EXPECT_STREQ(request->GetModuleName(), "VOQLandShaper");
  EXPECT_EQ(request->GetBase(), VOQBaseUnknown::MetaObject());
  EXPECT_EQ(TIEVOQIDftGenRequestVOQCldFtrZLevelMapDftGenRequest::MetaObject(), asked->GetMetaObject());
  // A tie has its own meta class, which points on to that of the class implementing the interface.
  // The two must not be confused when comparing.
  EXPECT_EQ(TIEVOQIDftGenRequestVOQCldFtrZLevelMapDftGenRequest::MetaObject()->GetImplementationMeta(), request);
  EXPECT_EQ(TIEVOQIDftPublicGenRequestVOQCldFtrZLevelMapDftGenRequest::MetaObject()->GetImplementationMeta(), request)
      << "the two request rows share the class meta class";
  EXPECT_EQ(TIEVOQIDftGenRequestVOQCldFtrZLevelMapDftGenRequest::MetaObject()->GetKind(), TypeOfClass_TIEchain);
  EXPECT_STREQ(TIEVOQIDftPublicGenRequestVOQCldFtrZLevelMapDftGenRequest::MetaObject()->GetName(),
               "VOQIDftPublicGenRequest");
  const VOQMetaClass* accessMeta = TIEVOQIDftGenParamAccessVOQCldFtrZLevelMapDftGenParamAccess::MetaObject();
  EXPECT_STREQ(accessMeta->GetName(), "VOQIDftGenParamAccess");
  EXPECT_EQ(accessMeta->GetImplementationMeta(), fct_FindMetaObject("VOQCldFtrZLevelMapDftGenParamAccess"));
  for (const IID& iid : {IID_VOQIDftGenRequest, IID_VOQIDftPublicGenRequest, IID_VOQIDftGenParamAccess}) {
    const std::vector<VOQDictionaryEntry> rows = VOQDictionary::Find("VOQCldZLevelMap", iid);
    // Exactly one row for each interface. A second row for the same type and interface would leave
    // it open which class answers.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].classMeta, iid == IID_VOQIDftGenParamAccess ? accessMeta->GetImplementationMeta() : request);
  }
  EXPECT_EQ(fct_FindMetaObject("VOQCldFtrZLevelMapDftGenRequest"), request) << "still the same";

  // The public forms answer with the request's own.
  VOQString key;
  VOQIDftPublicGenRequest_var again = feature_;
  ASSERT_EQ(again->GetKeyOfResponsibleApplication(key), S_OK);
  EXPECT_EQ(key, "VOQLandShaper");
  const VOQDftGenContext view = Plan();
  VOQDftGenResult* results = nullptr;
  int count = 0;
  ASSERT_EQ(again->GetPublicTemporaryGeometry(&view, &results, &count), S_OK);
  EXPECT_EQ(count, 8);
  delete[] results;
  // Counted after the results array is freed but before the release. The bodies do not belong to
  // the array and must still be there for the number to fall.
  const int before = factory_->GetNbGeometries();
  EXPECT_EQ(again->ReleasePublicTemporaryGeometry(), S_OK);
  EXPECT_LT(factory_->GetNbGeometries(), before);
  EXPECT_EQ(again->GetPublicHybridTemporaryGeometry(&view, &results, &count), E_NOTIMPL);
}
