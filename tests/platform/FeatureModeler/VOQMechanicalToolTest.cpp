// Mechanical tools and the result feature they show.
#include <gtest/gtest.h>

#include "VOQDocument.h"
#include "VOQIMechanicalTool.h"

namespace {
TEST(MechanicalTool, ToolsKeepTheirResultFeature) {
  VOQDocument* document = VOQDocument::Create();
  {
    VOQIContainer* container = document->GetFeatContainer();
    VOQIMechanicalTool_var tool = container->Instanciate("MechanicalTool", "VOQMechanicalModeler.feat");
    ASSERT_TRUE(tool);
    EXPECT_FALSE(tool->GetResultFeature()) << "a new tool shows nothing";
    VOQISpecObject_var result = container->Instanciate("TrnElementBase", "VeltrixPhase2.feat");
    ASSERT_EQ(tool->SetResultFeature(result), S_OK);
    EXPECT_EQ(tool->GetResultFeature().get(), result.get());
    ASSERT_EQ(tool->SetResultFeature(nullptr), S_OK);
    EXPECT_FALSE(tool->GetResultFeature());
    EXPECT_FALSE(VOQIMechanicalTool_var(result)) << "other features are no tools";
  }
  document->Release();
}
}  // namespace
