/*
 * Runs a feature's build as a fixed sequence whose steps derived classes replace. Build opens the
 * geometry, asks for a cloud body or else an ordinary body, closes the geometry, then stores the
 * result and message on the feature before the closing step. The default steps succeed or return
 * no body, so a class that overrides neither body step ends in E_FAIL.
 */
#include "VOQCldFtrBaseBuild.h"

#include "VOQErrorTrap.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureGeometryHooks.h"

VOQImplementClass(VOQCldFtrBaseBuild, TypeOfClass_CodeExtension, VOQIBuild, "")

VOQCldFtrBaseBuild::VOQCldFtrBaseBuild(const VOQString& commandName, bool report)
    : messages_(commandName), report_(report) {}

VOQCldFtrBaseBuild::~VOQCldFtrBaseBuild() = default;

// GetImpl returning this object means the extension is attached to no feature, and Build then
// fails without storing anything.
VOQISpecObject_var VOQCldFtrBaseBuild::GetFeature() const {
  VOQBaseUnknown* object = GetImpl();
  return object == this ? VOQISpecObject_var() : VOQISpecObject_var(object);
}

HRESULT VOQCldFtrBaseBuild::InitProcReport() { return S_OK; }

VOQBody* VOQCldFtrBaseBuild::BuildBody(VOQGeoFactory*, VOQTopData*, VOQUnicodeString&) { return nullptr; }

VOQCldBody* VOQCldFtrBaseBuild::BuildCldBody(VOQGeoFactory*, VOQTopData*, VOQUnicodeString&) {
  // Clearing the flag tells Build that no override ran. An override that calls this version
  // therefore sends Build on to BuildBody.
  cldStepOverridden_ = false;
  return nullptr;
}

HRESULT VOQCldFtrBaseBuild::StartOfBuild() { return S_OK; }

HRESULT VOQCldFtrBaseBuild::EndOfBuild() { return S_OK; }

namespace {
// Closes the build's geometry on every way out of the body step.
class GeometryScope {
 public:
  // The member initializers set both pointers to null before this body runs, so OpenForBuild
  // starts from known values.
  explicit GeometryScope(VOQISpecObject* feature) { VOQFeatureGeometryHooks::OpenForBuild(feature, factory, topData); }
  ~GeometryScope() { VOQFeatureGeometryHooks::CloseAfterBuild(factory, topData); }
  GeometryScope(const GeometryScope&) = delete;
  GeometryScope& operator=(const GeometryScope&) = delete;
  VOQGeoFactory* factory = nullptr;
  VOQTopData* topData = nullptr;
};
}  // namespace

HRESULT VOQCldFtrBaseBuild::Build() {
  VOQISpecObject_var feature = GetFeature();
  if (!feature) return E_FAIL;
  // This early exit clears any previous result and skips EndOfBuild.
  if (VOQFaultPoints::Hit("VOQCldFtrBaseBuild::Build") || FAILED(StartOfBuild())) {
    feature->SetResult(nullptr);
    feature->SetBuildMessage(BuildCommonMessage(VOQCldResErrorEnums::UndefinedError));
    return E_FAIL;
  }
  if (report_) InitProcReport();

  VOQUnicodeString message;
  VOQBaseUnknown* result = nullptr;
  bool unviewable = false;
  {
    GeometryScope geometry(feature);
    VOQTry {
      cldStepOverridden_ = true;
      VOQCldBody* cloud = BuildCldBody(geometry.factory, geometry.topData, message);
      if (cldStepOverridden_) {
        // A null cloud from an override is final: BuildBody is not tried.
        result = VOQFeatureGeometryHooks::AsObject(cloud);
        unviewable = cloud && !result;
      } else {
        VOQBody* body = BuildBody(geometry.factory, geometry.topData, message);
        result = VOQFeatureGeometryHooks::AsObject(body);
        unviewable = body && !result;
      }
    }
    VOQCatch(VOQError, error) {
      result = nullptr;
      message = error->GetMessageText();
    }
    VOQEndTry
  }
  if (unviewable) {
    VOQUnicodeString why(messages_.GetCommandName().str() +
                         ": the body returned by the build cannot be kept (no body view is installed).");
    message = message.IsNull() ? why : message + "\n" + why;
  }

  // The body belongs to its factory; the feature takes a reference of its own.
  feature->SetResult(result);
  // A failed build thus always carries a text, while a body that comes with a message gives
  // S_FALSE, a success with a warning.
  if (!result && message.IsNull()) message = BuildCommonMessage(VOQCldResErrorEnums::UndefinedError);
  feature->SetBuildMessage(message);
  EndOfBuild();
  if (!result) return E_FAIL;
  return message.IsNull() ? S_OK : S_FALSE;
}
