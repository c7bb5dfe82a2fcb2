/*
 * Keeps one providers manager for the process, made on the first request, and calls the providers
 * listed in it. Running updates and collecting children do not create the manager: without one
 * there is nothing to call.
 */
#include "VOQMmiPubServicesAccess.h"

#include "VOQFaultPoints.h"
#include "VOQIUpdateProvider.h"
#include "VOQProvidersManager.h"

namespace {

VOQProvidersManager*& Manager() {  // counted
  static VOQProvidersManager* manager = nullptr;
  return manager;
}

bool g_updating = false;  // the update providers are running

}  // namespace

VOQIProviders* VOQMmiPubServicesAccess::GetProvidersManager() {
  if (VOQFaultPoints::Hit("VOQMmiPubServicesAccess::GetProvidersManager")) return nullptr;
  VOQProvidersManager*& manager = Manager();
  if (!manager) manager = new VOQProvidersManager;
  // This reference is the caller's to release; the static pointer keeps its own.
  manager->AddRef();
  return manager;
}

void VOQMmiPubServicesAccess::ReleaseProvidersManager() {
  VOQProvidersManager* manager = Manager();
  if (!manager) return;
  // Forgotten before it is cleared, so code that asks for the manager during the clearing gets a
  // new one.
  Manager() = nullptr;
  manager->Clear();
  manager->Release();
}

int VOQMmiPubServicesAccess::RunUpdateProviders(VOQBaseUnknown* object) {
  VOQProvidersManager* manager = Manager();
  // A provider that updates a feature comes back here through VOQISpecObject::Update; the flag
  // keeps the providers from being run again inside their own run.
  if (!manager || !object || g_updating) return 0;
  VOQListValVOQBaseUnknown_var providers;
  manager->ListProviders(VOQIUpdateProvider::ClassId(), providers);
  // The destructor resets the flag on the way out, even when a provider throws.
  struct Running {
    Running() { g_updating = true; }
    ~Running() { g_updating = false; }
  } running;
  int called = 0;
  for (VOQBaseUnknown_var& p : providers) {
    VOQIUpdateProvider_var provider = p;
    if (!provider) continue;
    provider->Update(object, VOQBaseUnknown_var());
    ++called;
  }
  return called;
}

HRESULT VOQMmiPubServicesAccess::GetProvidedChildren(VOQBaseUnknown* object, VOQListPtrVOQBaseUnknown*& children) {
  if (!object) return E_FAIL;
  VOQProvidersManager* manager = Manager();
  // No manager means no provided children, which is a success; the caller's list stays as it was.
  if (!manager) return S_OK;
  VOQListValVOQBaseUnknown_var providers;
  manager->ListProviders(VOQI3DVisuProvider::ClassId(), providers);
  for (VOQBaseUnknown_var& p : providers) {
    VOQI3DVisuProvider_var provider = p;
    if (provider) provider->GetChildren(object, children);
  }
  return S_OK;
}
