#pragma once
// The base of every build extension of a cloud feature: it runs the host's build sequence and
// calls the steps that a build overrides. A build derives from it, is registered as a BOA of
// VOQIBuild on its feature type (base meta class VOQIBuild's), and is constructed with the
// name of the command whose catalog its diagnostics use and the report flag.
//
// Build() on the feature that the extension extends:
// 1. StartOfBuild(); a failure ends the build (no body, message: common UndefinedError).
//    The fault point "VOQCldFtrBaseBuild::Build" fails the build here.
// 2. InitProcReport() when the report flag is true (its result is not used).
// 3. The geometric factory and new topological data for the feature
//    (VOQFeatureGeometryHooks; null when the geometry areas installed no hook).
// 4. BuildCldBody(factory, topData, message); when the build does not override it,
//    BuildBody(factory, topData, message). A VOQError thrown by either ends the step: no
//    body, the error's text as message. Other exceptions pass on (after step 5).
// 5. The topological data is closed.
// 6. The feature keeps the returned body as its result, replacing the previous one (a null
//    body leaves it without result). The body belongs to the factory it was made in, which
//    holds a reference on it; the feature takes a reference of its own, so the body lives
//    until both the factory and the feature let it go. A body that cannot be viewed as an
//    object (no hook installed) is a failure with a message.
//    Without body and without message, the message becomes the common UndefinedError text.
//    The feature keeps the message (VOQISpecObject::GetBuildMessage), empty on success.
// 7. EndOfBuild() (its result is not used).
// Answers S_OK with a body and no message, S_FALSE with a body and a message, E_FAIL
// without body. Cost: that of the overridden steps.
#include "VOQCldFtrMsgManager.h"
#include "VOQIBuild.h"
#include "VOQISpecObject.h"
#include "VOQString.h"

class VOQGeoFactory;
class VOQTopData;
class VOQCldBody;
class VOQBody;

class VOQCldFtrBaseBuild : public VOQIBuild {
  VOQDeclareClass
 public:
  // `commandName`: the catalog of the numbered messages; `report`: whether InitProcReport
  // runs before the body is built.
  VOQCldFtrBaseBuild(const VOQString& commandName, bool report);
  ~VOQCldFtrBaseBuild() override;

  HRESULT Build() override;
  // The procedural report of the build; the base does nothing (S_OK).
  virtual HRESULT InitProcReport();
  // The body steps; the base answers null (a build overrides one of them). The message is
  // written only on failure.
  virtual VOQBody* BuildBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message);
  virtual VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message);
  // Before and after the body steps; the base does nothing (S_OK).
  virtual HRESULT StartOfBuild();
  virtual HRESULT EndOfBuild();

  const VOQCldFtrMsgManager& GetMsgManager() const { return messages_; }
  bool GetReportFlag() const { return report_; }

 protected:
  // The feature the build extends, or null.
  VOQISpecObject_var GetFeature() const;
  VOQUnicodeString BuildCommonMessage(VOQCldResErrorEnums::ErrorCode code, const VOQUnicodeString* params = nullptr,
                                      int nbParams = 0) const {
    return messages_.BuildCommonMessage(code, params, nbParams);
  }
  VOQUnicodeString BuildMessage(int number, const VOQUnicodeString* params = nullptr, int nbParams = 0) const {
    return messages_.BuildMessage(number, params, nbParams);
  }
  VOQUnicodeString BuildSpecMessage(int number, VOQCldResErrorEnums::ErrorCode code) const {
    return messages_.BuildSpecMessage(number, code);
  }

 private:
  VOQCldFtrMsgManager messages_;
  bool report_;
  bool cldStepOverridden_ = true;  // cleared by the base BuildCldBody
};
