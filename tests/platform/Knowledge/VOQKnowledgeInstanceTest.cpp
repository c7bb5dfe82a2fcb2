// The knowledge side of a feature: its literals visited, the values of its attributes read and
// written as knowledge values with the advice to its instance, and the path names and display
// formats of its parameters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQDocument.h"
#include "VOQFeatureCatalog.h"
#include "VOQIInstance.h"
#include "VOQIParmFormat.h"
#include "VOQISpecAttrAccess.h"
#include "VOQRegistrationKit.h"
#include "VOQValue.h"
#include "VOQZvrAttributeParm.h"
#include "VOQZvrInstanceAdapter.h"
#include "VOQZvr_VisitNewLitt.h"

// The knowledge instance of the test features: the platform's, recording the advices.
class VOQToyKnowledgeInstance : public VOQZvrInstanceAdapter {
  VOQDeclareModuleClass(VOQToyKnowledgeInstance)
 public:
  HRESULT AdviseAttributeChanged(const VOQUnicodeString& name, const VOQIValue_var& value) override {
    advised.push_back(name.str() + "=" + value->AsString().str());
    return VOQZvrInstanceAdapter::AdviseAttributeChanged(name, value);
  }
  std::vector<std::string> advised;
};
VOQModuleClass(VOQToyKnowledgeInstance, VOQBaseUnknown, "KnowNode", TypeOfClass_DataExtension)
VOQRegisterTIEchain(VOQIInstance, VOQToyKnowledgeInstance)

// A format that shows lengths in centimetres.
class VOQToyFormat : public VOQIParmFormat {
 public:
  VOQUnicodeString FormatLength(VOQIZvrParm* parameter) override {
    return VOQFormatC("%.1f cm", parameter->Value() * 100.0);
  }
};

namespace {

using C = VOQFeatureCatalog;
constexpr C::Attribute kNode[] = {
    {"Width", tk_double, C::Value(1500.0), "LENGTH"}, {"Plain", tk_double, C::Value(2.0)},
    {"Count", tk_integer, C::Value(3), "INTEGER"},    {"Shown", tk_boolean, C::Value(1), "BOOLEAN"},
    {"Label", tk_string, C::Text("a")},               {"Owner", tk_list, C::Empty()},
};
constexpr C::Type kTypes[] = {{"KnowNode", "VOQSpecObject", kNode, 6}};
const C::Registration registration{"KnowledgeTest.feat", kTypes, 1};

class VOQKnowledgeInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    document_ = VOQDocument::Create();
    node_ = document_->GetFeatContainer()->Instanciate("KnowNode", "KnowledgeTest.feat");
    instance_ = node_;
    ASSERT_TRUE(instance_);
  }
  void TearDown() override {
    instance_ = nullptr;
    node_ = nullptr;
    document_->Release();
  }
  std::vector<std::string>& Advised() {
    return dynamic_cast<VOQToyKnowledgeInstance*>(dynamic_cast<VOQTieData<VOQIInstance>*>(instance_.get())->tieImplWord())
        ->advised;
  }
  VOQDocument* document_ = nullptr;
  VOQISpecObject_var node_;
  VOQIInstance_var instance_;
};

class NameVisitor : public VOQIVisitor {
 public:
  HRESULT Visit(VOQBaseUnknown* element, int flag) override {
    names.push_back(VOQISpecObject_var(element)->GetName().str() + "/" + std::to_string(flag));
    return S_OK;
  }
  std::vector<std::string> names;
};

TEST_F(VOQKnowledgeInstanceTest, TheLiteralsOfAFeatureAreItsAttributesWithAMagnitude) {
  NameVisitor visitor;
  ASSERT_EQ(VOQZvr_VisitNewLitt(node_, &visitor, 1, 9), S_OK);
  const std::string n = node_->GetName().str();
  EXPECT_EQ(visitor.names, (std::vector<std::string>{n + "\\Width/9", n + "\\Count/9", n + "\\Shown/9"}));
  EXPECT_EQ(VOQZvr_VisitNewLitt(node_, &visitor, 2, 9), E_INVALIDARG);
  EXPECT_EQ(VOQZvr_VisitNewLitt(nullptr, &visitor, 1, 9), E_FAIL);
}

TEST_F(VOQKnowledgeInstanceTest, ValuesAreWrittenInSIUnitsAndAdvisedToTheInstance) {
  VOQIValue_var width, count, label;
  width.Attach(VOQValue::CreateReal(2.5));
  count.Attach(VOQValue::CreateInteger(7));
  label.Attach(VOQValue::CreateText("b"));
  EXPECT_EQ(instance_->SetValue("Width", width), S_OK);
  EXPECT_EQ(instance_->SetValue("Count", count), S_OK);
  EXPECT_EQ(instance_->SetValue("Label", label), S_OK);
  EXPECT_EQ(instance_->SetValue("Label", count), E_FAIL) << "a number into a text";
  EXPECT_EQ(instance_->SetValue("Nothing", count), E_FAIL);
  EXPECT_EQ(Advised(), (std::vector<std::string>{"Width=2.5", "Count=7", "Label=b"}));

  VOQISpecAttrAccess_var access = node_;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey("Width"));
  EXPECT_EQ(access->GetDouble(key), 2500.0) << "millimetres stored";
  VOQIValue_var read;
  ASSERT_EQ(instance_->GetValue("Width", read), S_OK);
  EXPECT_EQ(read->AsReal(), 2.5);
  ASSERT_EQ(instance_->GetValue("Shown", read), S_OK);
  EXPECT_EQ(read->GetKind(), VOQIValue::Boolean);
  EXPECT_TRUE(read->AsBoolean());

  // A parameter of the attribute advises as well.
  VOQIZvrParm_var parameter;
  parameter.Attach(VOQZvrAttributeParm::Create(node_, "Width"));
  parameter->ValuateInSI(0.5);
  EXPECT_EQ(Advised().back(), "Width=0.5");
}

TEST_F(VOQKnowledgeInstanceTest, AParameterHasAPathAndShowsThroughItsFormat) {
  VOQIZvrParm_var parameter;
  parameter.Attach(VOQZvrAttributeParm::Create(node_, "Width"));
  const std::string n = node_->GetName().str();
  EXPECT_EQ(parameter->GetPathName(), (n + "\\Width").c_str());
  EXPECT_EQ(parameter->GetPathName(node_), "Width") << "relative to its feature";
  EXPECT_EQ(parameter->Show(), "1500mm");
  VOQIParmFormat_var format;
  format.Attach(new VOQToyFormat);
  ASSERT_EQ(parameter->SetDisplayFormat(format), S_OK);
  EXPECT_EQ(parameter->Show(), "150.0 cm");
  EXPECT_EQ(parameter->GetDisplayFormat().get(), format.get());
  parameter->SetDisplayFormat(nullptr);
  EXPECT_EQ(parameter->Show(), "1500mm");
}

TEST_F(VOQKnowledgeInstanceTest, TheOwnerOfAFeatureIsTheOneWhoseListHoldsIt) {
  VOQISpecObject_var owner = document_->GetFeatContainer()->Instanciate("KnowNode", "KnowledgeTest.feat");
  EXPECT_FALSE(instance_->GetOwner());
  VOQISpecAttrAccess_var access = owner;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey("Owner"));
  access->InsertSpecObject(key, node_, 0);
  EXPECT_EQ(instance_->GetOwner().get(), owner.get());
  VOQUnicodeString name;
  instance_->GetLogicalName(name);
  EXPECT_EQ(name, node_->GetName());
  EXPECT_TRUE(instance_->IsSupporting("VOQSpecObject"));
  VOQListValVOQUnicodeString types;
  instance_->ListSupportedTypes(types);
  EXPECT_EQ(types, (VOQListValVOQUnicodeString{"KnowNode", "VOQSpecObject"}));
  access->UnsetAttributeValue(key);
}

}  // namespace
