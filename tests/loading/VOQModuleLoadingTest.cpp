// Loading and unloading modules as the host does.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "VOQDictionary.h"
#include "VOQExtensibleObject.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIAttrBehavior.h"
#include "VOQICldFeatureBase.h"
#include "VOQICldTools.h"
#include "VOQICldZLevelMap.h"
#include "VOQIContextualSubMenu.h"
#include "VOQModuleLoader.h"
#include "VOQSystemServices.h"
#include "VOQVar.h"

namespace {

constexpr IID kToyLoaded = VOQMakeIID("VOQIToyLoaded");

// The member initialisers take the snapshot when the object is constructed. Declare it directly
// before Load() and call ExpectUnchanged() directly after, before the test creates objects of its
// own, or their count would be blamed on the loading.
struct LoadAudit {
  long live = VOQBaseUnknown::LiveCount();
  long env = VOQSystemAudit::EnvironmentReads();
  long files = VOQSystemAudit::FileReads();
  long settings = VOQSystemAudit::SettingsReads();
  void ExpectUnchanged() const {
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live) << "loading created objects";
    EXPECT_EQ(VOQSystemAudit::EnvironmentReads(), env) << "loading read the environment";
    EXPECT_EQ(VOQSystemAudit::FileReads(), files) << "loading read a file";
    EXPECT_EQ(VOQSystemAudit::SettingsReads(), settings) << "loading read a setting";
  }
};

// The answer of interface VOQIToyLoaded on a new object of `lateType`, or -1 when the
// object does not answer the interface.
int AskToy(const VOQModuleLoader& toy, const char* lateType) {
  // The result tells the failures apart: -1 when the interface is not answered, -2 when it is but
  // the module has no VOQToyAnswer symbol. Neither can be mistaken for the expected 41 and 42.
  VOQBaseUnknown_var object;
  object.Attach(new VOQExtensibleObject(lateType));
  void* out = nullptr;
  // The tests also call this while the module is not loaded; it then returns here, before a symbol
  // is asked for.
  if (FAILED(object->QueryInterface(kToyLoaded, &out))) return -1;
  auto answer = reinterpret_cast<int (*)(VOQBaseUnknown*)>(toy.Symbol("VOQToyAnswer"));
  auto* loaded = static_cast<VOQBaseUnknown*>(out);
  int result = answer ? answer(loaded) : -2;
  // Gives back the reference that QueryInterface handed out, so that none is left when the caller
  // unloads the module.
  loaded->Release();
  return result;
}

// Lists what the library defines in its dynamic symbol table, with C++ names demangled, so callers
// can search for names such as "X::MetaObject()". The result is empty when nm cannot be started or
// prints nothing.
std::string DynamicSymbols(const std::string& library) {
  std::string out;
  // pclose is the deleter, so the pipe is closed on each way out; unique_ptr does not call it for
  // a null pipe.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("nm -D -C --defined-only " + library).c_str(), "r"), pclose);
  if (!pipe) return out;
  // A demangled line may be longer than the buffer. fgets then delivers it in pieces, and
  // appending them restores the whole name.
  char buf[512];
  while (fgets(buf, sizeof buf, pipe.get())) out += buf;
  return out;
}

TEST(ModuleLoading, TheModuleLoadsWithoutSideEffectsAndUnloadsForReal) {
  VOQModuleLoader module(VOQ_MODULE_PATH);
  // The second round shows that unloading left nothing behind that stops or changes a new load.
  for (int round = 0; round < 2; ++round) {
    LoadAudit audit;
    ASSERT_TRUE(module.Load()) << module.Error();
    audit.ExpectUnchanged();
    // Looked up anew in each round, since an address from the earlier load is void once the module
    // is unmapped.
    auto marker = reinterpret_cast<int (*)()>(module.Symbol("VOQIsPlatformInternalModule"));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker(), 1);
    EXPECT_TRUE(module.Unload()) << "the module is still mapped after dlclose";
  }
}

TEST(ModuleLoading, RegistrationsComeAndGoWithTheirModule) {
  VOQModuleLoader toy(VOQ_TOY_MODULE_PATH);
  // Held across the unload to compare addresses: the meta class has to outlive the module that
  // registered it.
  const VOQMetaClass* firstMeta = nullptr;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first load" : "load again");
    // Asked before the audit begins. In the second round it also confirms that the first load's
    // registrations are gone.
    EXPECT_EQ(AskToy(toy, "ToyLoadType"), -1);
    LoadAudit audit;
    ASSERT_TRUE(toy.Load()) << toy.Error();
    audit.ExpectUnchanged();
    EXPECT_EQ(VOQDictionary::Find("ToyLoadType", kToyLoaded).size(), 1u);
    EXPECT_EQ(AskToy(toy, "ToyLoadType"), 41);
    EXPECT_EQ(AskToy(toy, "ToyLoadElement"), 41) << "second late type";
    EXPECT_EQ(AskToy(toy, "ToyTieType"), 42) << "kind-6 tie";
    const VOQMetaClass* meta = fct_FindMetaObject("VOQToyLoadedImpl");
    ASSERT_NE(meta, nullptr);
    if (!firstMeta) firstMeta = meta;
    EXPECT_EQ(meta, firstMeta) << "a module loaded again retrieves its meta class";
    // The meta class survives the unload, so a reload that added its extension again would give 2
    // here in the second round.
    EXPECT_EQ(meta->GetExtensionsOf().size(), 1u);
    EXPECT_STREQ(meta->GetModuleName(), "VOQLandShaper");
    ASSERT_TRUE(toy.Unload());
    EXPECT_TRUE(VOQDictionary::Find("ToyLoadType", kToyLoaded).empty()) << "entries outlived the module";
    EXPECT_EQ(AskToy(toy, "ToyLoadType"), -1);
  }
}

TEST(ModuleLoading, TheZLevelMapsExtensionsComeAndGoWithTheModule) {
  VOQModuleLoader module(VOQ_MODULE_PATH);
  const IID interfaces[] = {VOQI3DGeoVisu::ClassId(), VOQICldTools::ClassId(), VOQIContextualSubMenu::ClassId(),
                            VOQICldFeatureBase::ClassId(), VOQIAttrBehavior::ClassId(), VOQICldZLevelMap::ClassId()};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first load" : "load again");
    LoadAudit audit;
    ASSERT_TRUE(module.Load()) << module.Error();
    audit.ExpectUnchanged();
    // Exactly one entry is wanted: 0 would mean a missing registration, 2 a repeated one.
    for (const IID& iid : interfaces) EXPECT_EQ(VOQDictionary::Find("VOQCldZLevelMap", iid).size(), 1u);
    {
      // The inner block releases the map and its interface pointers before Unload(); releasing
      // them afterwards could call code that is no longer mapped.
      VOQBaseUnknown_var map;
      map.Attach(new VOQExtensibleObject("VOQCldZLevelMap"));
      // Each variable asks the map for the interface separately, so equal pointers show that the
      // tie is reused and not made per request.
      VOQI3DGeoVisu_var first = map, second = map;
      ASSERT_TRUE(first);
      EXPECT_EQ(first.get(), second.get()) << "the kept tie";
      EXPECT_EQ(first->GetRep(), nullptr);
    }
    ASSERT_TRUE(module.Unload());
    for (const IID& iid : interfaces) EXPECT_TRUE(VOQDictionary::Find("VOQCldZLevelMap", iid).empty());
  }
}

// The image mapping's registered classes: 22 classes, 23 entries (the tree node's class
// answers two interfaces).
int ImageMappingEntries() {
  static const char* const kClasses[] = {
      "VOQETrnImageMappingCCPable", "VOQETrnImageMappingCustomNaming", "VOQETrnImageMappingFormat",
      "VOQETrnImageMappingIcon", "VOQETrnImageMappingLifeCycleObject", "VOQETrnImageMappingNavigModify",
      "VOQETrnImageMappingNavigateFilter", "VOQETrnImageMappingNavigateObject", "VOQETrnImageMappingObservable",
      "VOQETrnImageMappingParmPublisher", "VOQETrnImageMappingProxyUpdate", "VOQETrnImageMappingUpgrade",
      "VOQETrnImgMappingInternalInstance", "VOQTrnImageMappingImpl", "VOQTrnImageMappingMmr3DListener",
      "VOQTrnImageMappingModelEvent", "VOQTrnImageMappingProxyImpl", "VOQTrnImageMappingVisu",
      "VOQTrnUpdateProvForExtCont", "VOQTrnVisuProvForExtCont", "VOQrnDataExtensionCCP", "VOQrnDataExtensionInit"};
  // Counts entries, not classes, so a class that answers two interfaces adds 2: 21 + 2 = 23. Names
  // are compared by content, and each stands once in the list, so an entry is counted at most
  // once.
  int n = 0;
  for (const VOQDictionaryEntry& e : VOQDictionary::All())
    for (const char* name : kClasses) n += std::string(e.classMeta->GetName()) == name;
  return n;
}

TEST(ModuleLoading, TheImageMappingsRegistrationsComeAndGoWithTheModuleReadingNothing) {
  VOQModuleLoader module(VOQ_MODULE_PATH);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first load" : "load again");
    EXPECT_EQ(ImageMappingEntries(), 0);
    LoadAudit audit;
    ASSERT_TRUE(module.Load()) << module.Error();
    audit.ExpectUnchanged();
    EXPECT_EQ(ImageMappingEntries(), 23);
    // The count above looks only at class names; these two lookups check that entries are also
    // filed under the right type and interface.
    EXPECT_EQ(VOQDictionary::Find("VOQTrnDataExtensionCont", VOQMakeIID("VOQInit")).size(), 1u);
    EXPECT_EQ(VOQDictionary::Find("VOQTrnDataExtensionCont", VOQMakeIID("VOQICutAndPastable")).size(), 1u);
    ASSERT_TRUE(module.Unload());
    EXPECT_EQ(ImageMappingEntries(), 0) << "entries outlived the module";
  }
}

TEST(ModuleLoading, OnlyCreationFunctionsTieMetaObjectsAndServicesAreExported) {
  std::string toy = DynamicSymbols(VOQ_TOY_MODULE_PATH);
  // The checks for absent names below would all pass on an empty listing, so the test stops here
  // if there is none.
  ASSERT_FALSE(toy.empty()) << "nm gave nothing";
  EXPECT_NE(toy.find("CreateBOAVOQIToyLoadedVOQToyLoadedImpl"), std::string::npos);
  EXPECT_NE(toy.find("CreateTIEVOQIToyLoadedVOQToyLoadedTieImpl"), std::string::npos);
  EXPECT_NE(toy.find("TIEVOQIToyLoadedVOQToyLoadedTieImpl::MetaObject()"), std::string::npos);
  EXPECT_EQ(toy.find("VOQCreateInstance"), std::string::npos) << "class creators must stay hidden";
  // The tie's exported MetaObject does not match this search, because its class name ends in
  // "TieImpl" and not in "LoadedImpl".
  EXPECT_EQ(toy.find("VOQToyLoadedImpl::MetaObject"), std::string::npos);

  std::string module = DynamicSymbols(VOQ_MODULE_PATH);
  EXPECT_NE(module.find("VOQIsPlatformInternalModule"), std::string::npos);
  EXPECT_EQ(module.find("VOQCreateInstance"), std::string::npos);
  // nm prints the symbol type as a single letter between blanks, and "u" marks a unique global
  // symbol. The dynamic loader keeps a library with such symbols mapped, which would make the
  // Unload() checks of the other tests fail.
  EXPECT_EQ(module.find(" u "), std::string::npos) << "GNU unique symbols keep dlclose from unloading";
}

}  // namespace
