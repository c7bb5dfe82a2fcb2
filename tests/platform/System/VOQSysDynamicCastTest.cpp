// The dynamic cast by class name: the object when its class or a base bears the name.
#include "VOQSysDynamicCast.h"

#include <gtest/gtest.h>

#include "VOQUpgradeContextImpl.h"

namespace {

// Casts one upgrade context by metaclass, by name or by both, and expects either the object's own
// address or null. A row with a null name asks by metaclass alone, and one with a null metaclass
// by name alone.
TEST(SysDynamicCast, AnObjectIsAnsweredForItsClassAndItsBasesOnly) {
  auto* context = new VOQUpgradeContextImpl();
  struct Case {
    const VOQMetaClass* meta;
    const char* name;
    bool answered;
  } cases[] = {
      {VOQUpgradeContextImpl::MetaObject(), "VOQUpgradeContextImpl", true},
      {nullptr, "VOQIUpgradeContext", true},
      {nullptr, "VOQBaseUnknown", true},
      {VOQUpgradeContextImpl::MetaObject(), nullptr, true},
      {VOQIUpgradeContext::MetaObject(), nullptr, true},
      {nullptr, "VOQMmUpgradeAdapter", false},
      {VOQUpgradeContextImpl::MetaObject(), "VOQTrnWatershedFtrCallBack", false},
      {nullptr, nullptr, false},
      {nullptr, "", false},
  };
  // When both are given the name decides: the object's own metaclass with the name of an unrelated
  // class still gives null.
  for (const Case& c : cases)
    EXPECT_EQ(VOQSysDynamicCast(c.meta, context, c.name), c.answered ? context : nullptr)
        << (c.name ? c.name : c.meta ? c.meta->GetName() : "(nothing)");
  EXPECT_EQ(VOQSysDynamicCast(VOQUpgradeContextImpl::MetaObject(), nullptr, "VOQUpgradeContextImpl"), nullptr);
  context->Release();
}

}  // namespace
