/*
 * Gets a loaded container ready in two independent steps: its providers are added to the manager,
 * then each stored extension is connected to the feature it extends. The pointers received go into
 * handles, so leaving a step early still releases them.
 */
#include "VOQrnDataExtensionInit.h"

#include <vector>

#include "VOQI3DVisuProvider.h"
#include "VOQIContainer.h"
#include "VOQIMechanicalFeature.h"
#include "VOQIMmiGlobalDispatcher.h"
#include "VOQIMmiGlobalListener.h"
#include "VOQIModelEvents.h"
#include "VOQIOsmExtension.h"
#include "VOQIUpdateProvider.h"
#include "VOQMmiPubServicesAccess.h"
#include "VOQTrnDataExtensionCont.h"
#include "VOQTrnUpdateProvForExtCont.h"
#include "VOQTrnVisuProvForExtCont.h"

VOQModuleClass(VOQrnDataExtensionInit, VOQInit, "VOQTrnDataExtensionCont", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQInit, VOQrnDataExtensionInit)

namespace {

// Adds a new Provider for `iid`, unless the manager has one of that class already.
template <class Provider>
void AddOnce(VOQIProviders* manager, const IID& iid) {
  // The test is by class name and also accepts a derived class, so running Init again for another
  // container adds no duplicate as long as the manager still lists the first provider.
  VOQListValVOQBaseUnknown_var known;
  manager->ListProviders(iid, known);
  for (const VOQBaseUnknown_var& p : known)
    if (p && p->IsAKindOf(Provider::MetaObject()->GetName())) return;
  VOQBaseUnknown_var made;
  made.Attach(Provider::Make());
  if (made) manager->AddProvider(iid, made);
}

}  // namespace

void VOQrnDataExtensionInit::Init(int) {
  VOQIContainer_var container = GetImpl();
  if (!container) return;

  VOQIProviders_var manager;
  manager.Attach(VOQMmiPubServicesAccess::GetProvidersManager());
  if (manager) {
    AddOnce<VOQTrnUpdateProvForExtCont>(manager, VOQIUpdateProvider::ClassId());
    AddOnce<VOQTrnVisuProvForExtCont>(manager, VOQI3DVisuProvider::ClassId());
  }

  _SEQUENCE_VOQBaseUnknown_ptr members;
  container->ListMembersHere("VOQISpecObject", members);
  // Every member is attached before the first one is wired: the loop below skips members with
  // `continue`, and a pointer left raw would keep its reference.
  std::vector<VOQBaseUnknown_var> held(members.size());
  for (std::size_t i = 0; i < members.size(); ++i) held[i].Attach(members[i]);
  for (const VOQBaseUnknown_var& member : held) {
    VOQIOsmExtension_var extension = member;
    if (!extension) continue;
    void* out = nullptr;
    if (FAILED(extension->GetExtendedFeature(VOQBaseUnknown::ClassId(), &out)) || !out) continue;
    VOQBaseUnknown_var extended;
    extended.Attach(static_cast<VOQBaseUnknown*>(out));
    if (VOQIModelEvents_var events = member) events->ConnectTo(extended);
    // The part's events follow the extension too, as at the extension's making.
    VOQIMechanicalFeature_var mechanical = extended;
    // A feature that is not mechanical gives a null part, which makes the next test false; the
    // listener connection is still tried.
    VOQBaseUnknown_var part = mechanical ? mechanical->GetPart() : nullptr;
    if (VOQIModelEvents_var partEvents = part) partEvents->ConnectTo(member);
    VOQIMmiGlobalListener_var listener = member;
    VOQIMmiGlobalDispatcher_var dispatcher = extended;
    if (listener && dispatcher) dispatcher->AddGlobalListener(listener);
  }
}

VOQBaseUnknown* VOQrnDataExtensionInit::GetRootContainer(const char*) { return nullptr; }
