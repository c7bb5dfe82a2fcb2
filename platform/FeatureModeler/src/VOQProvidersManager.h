#pragma once
// The session's providers manager (VOQIProviders): providers per interface, in the order
// they were added, each counted.
#include <utility>
#include <vector>

#include "VOQIProviders.h"

class VOQProvidersManager : public VOQIProviders {
  VOQDeclareClass
 public:
  VOQProvidersManager();
  ~VOQProvidersManager() override;

  HRESULT AddProvider(const IID& iid, VOQBaseUnknown* provider) override;
  HRESULT RemoveProvider(const IID& iid, VOQBaseUnknown* provider) override;
  HRESULT ListProviders(const IID& iid, VOQListValVOQBaseUnknown_var& providers) override;
  // Lets every provider go.
  void Clear();

 private:
  struct Entry {
    IID iid;
    VOQBaseUnknown_var provider;  // as interface iid
  };
  std::vector<Entry> entries_;
};
