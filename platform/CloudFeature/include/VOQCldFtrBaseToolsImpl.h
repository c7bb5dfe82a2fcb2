#pragma once
// The base of the cloud tools extensions (VOQICldTools) of cloud features. A feature type
// registers a BOA of VOQICldTools over its subclass, which overrides GetCldBodyToDisassemble
// and GetCldBodyToExtract; the base runs the tools on the bodies they give.
//
// Body ownership, the integer setting (GetBodyOwnership / SetBodyOwnership):
//   0 (the default) the bodies the overrides give are borrowed (the feature's own result,
//     say): the tools leave them in place and place copies in the new features;
//   1 the bodies are new, made for the tools: Extract places its body itself, Disassemble
//     removes its body from its factory once it is taken apart.
//
// Disassemble(created): `created` emptied, then one new cloud feature (a datum feature of
//   the cloud factory of the feature's container, VOQICldFactory::CreateDatumFeature) per
//   set of scans that the body of GetCldBodyToDisassemble lists itself, in body order, whose
//   body holds a copy of that set with its scans (VOQCloudSmartDuplicateOper, option 1, on
//   the set's active points). The body's preparation call runs before each copy and once at
//   the end, so the body's selection values are left at 0. S_OK when every set gave a
//   feature, S_FALSE when some did, E_FAIL when none did: no body (the override gives null),
//   a body without set of scans, no cloud factory, copies or features that cannot be made.
// Extract(created): `created` null, then a new cloud feature (as above) whose body is the
//   body of GetCldBodyToExtract (ownership 1) or a copy of all its active points (ownership
//   0, the body's selection values left at 0). S_OK; E_FAIL, nothing made, when the override
//   gives null, the copy or the feature cannot be made (a body handed over is then removed
//   from its factory).
// GetCldBodyToDisassemble, GetCldBodyToExtract: the base gives none (null).
#include "VOQICldTools.h"

class VOQCldFtrBaseToolsImpl : public VOQICldTools {
  VOQDeclareClass
 public:
  VOQCldFtrBaseToolsImpl() = default;
  ~VOQCldFtrBaseToolsImpl() override = default;

  HRESULT Disassemble(VOQListValVOQISpecObject_var& created) override;
  HRESULT Extract(VOQISpecObject_var& created) override;
  VOQCldBody* GetCldBodyToDisassemble() override;
  VOQCldBody* GetCldBodyToExtract() override;

  int GetBodyOwnership() const { return ownership_; }
  void SetBodyOwnership(int ownership) { ownership_ = ownership; }

 private:
  int ownership_ = 0;
};
