// Finding the terrain factory of a part document from one of its features or from the
// document, as the host's commands and the module's own features do.
#include <stdexcept>

#include "VOQCldGenServices.h"
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIContainerOfDocument.h"
#include "VOQTrnFactoryFixture.h"
#include "VOQTrnFeatureServices.h"

namespace {

// A second implementation of the factory on every feature container, found only when the
// module's factory cannot be made; it raises the error that `raise` names (none: it answers
// nothing).
enum class Raise { Nothing, HostError, OtherError };
Raise raise = Raise::Nothing;
VOQBaseUnknown* CreateRaisingFactory(VOQBaseUnknown*, void*) {
  if (raise == Raise::HostError) throw VOQError("the factory cannot be reached");
  if (raise == Raise::OtherError) throw std::runtime_error("not a host error");
  return nullptr;
}
VOQFillDictionary raisingFactory{fct_RetrieveMetaObject("VOQRaisingTrnFactory", TypeOfClass_DataExtension,
                                                        VOQITrnFactory::MetaObject(), "VOQFeatCont", "VOQTests",
                                                        sizeof(void*)),
                                 VOQITrnFactory::MetaObject(), &CreateRaisingFactory, nullptr, 1};

class VOQTrnFeatureServicesGetTrnFactoryTest : public VOQTrnFactoryFixture {
 protected:
  // Takes over the reference that GetTrnFactory gives.
  static VOQITrnFactory_var Adopt(VOQITrnFactory* factory) {
    VOQITrnFactory_var handle;
    handle.Attach(factory);
    return handle;
  }
};

TEST_F(VOQTrnFeatureServicesGetTrnFactoryTest, AFeatureOfADocumentLeadsToTheFactoryOfItsFeatureContainer) {
  VOQISpecObject_var terrain = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
  VOQITrnFactory_var found = Adopt(VOQTrnFeatureServices::GetTrnFactory(terrain));
  ASSERT_TRUE(found);
  EXPECT_EQ(found.get(), factory_.get()) << "the one factory of the document's container";
  EXPECT_EQ(found->GetImpl(), static_cast<VOQBaseUnknown*>(document_->GetFeatContainer()));

  // It makes features in that document, and a feature extension leads to the same factory.
  VOQITrnImageMapping_var mapping = found->CreateImageMapping(terrain, 0);
  ASSERT_TRUE(mapping);
  EXPECT_EQ(Adopt(VOQTrnFeatureServices::GetTrnFactory(VOQISpecObject_var(mapping))).get(), found.get());
  VOQISpecObject_var surface = found->CreateTerrainSurface();
  EXPECT_EQ(surface->GetFeatContainer().get(), document_->GetFeatContainer());

  EXPECT_EQ(Adopt(VOQTrnFeatureServices::GetTrnFactory(document_)).get(), found.get()) << "from the document";
}

TEST_F(VOQTrnFeatureServicesGetTrnFactoryTest, EachDocumentHasItsOwnFactory) {
  VOQDocument* other = VOQDocument::Create();
  {
    VOQITrnFactory_var first = Adopt(VOQTrnFeatureServices::GetTrnFactory(document_));
    VOQITrnFactory_var second = Adopt(VOQTrnFeatureServices::GetTrnFactory(other));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.get(), second.get());
    VOQISpecObject_var watershed = second->CreateWatershed();
    EXPECT_EQ(watershed->GetFeatContainer().get(), other->GetFeatContainer());
  }
  other->Release();
}

TEST_F(VOQTrnFeatureServicesGetTrnFactoryTest, WhateverIsMissingOnTheWayGivesNoFactory) {
  EXPECT_FALSE(Adopt(VOQTrnFeatureServices::GetTrnFactory(VOQISpecObject_var())));
  EXPECT_FALSE(Adopt(VOQTrnFeatureServices::GetTrnFactory(static_cast<VOQDocument*>(nullptr))));

  VOQFeatContainer* loose = VOQFeatContainer::Create("NoDocument");
  {
    VOQISpecObject_var orphan = loose->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    EXPECT_FALSE(Adopt(VOQTrnFeatureServices::GetTrnFactory(orphan))) << "a feature outside any document";
  }
  loose->Release();

  {
    VOQFaultGuard noContainer("VOQIContainerOfDocument::GetSpecContainer");
    EXPECT_FALSE(Adopt(VOQTrnFeatureServices::GetTrnFactory(document_)));
  }
  document_->GetFeatContainer()->HideInterface(VOQITrnFactory::ClassId());
  EXPECT_FALSE(Adopt(VOQTrnFeatureServices::GetTrnFactory(document_))) << "a container without the factory";
  document_->GetFeatContainer()->ShowInterface(VOQITrnFactory::ClassId());
  EXPECT_TRUE(Adopt(VOQTrnFeatureServices::GetTrnFactory(document_)));
}

TEST_F(VOQTrnFeatureServicesGetTrnFactoryTest, AHostErrorOnTheWayGivesNoFactoryAndOtherErrorsPassOn) {
  // A document whose container has no factory yet, with its containers already reached, so
  // that the next object made is the module's factory: that allocation fails and the
  // container's second implementation raises.
  VOQDocument* fresh = VOQDocument::Create();
  {
    VOQIContainerOfDocument_var containers;
    containers.Attach(VOQCldGenServices::GetContainerOfDocument(fresh));
    ASSERT_TRUE(containers);
    raise = Raise::HostError;
    {
      VOQFaultGuard noMemory("VOQBaseUnknown::operator new");
      EXPECT_FALSE(Adopt(VOQTrnFeatureServices::GetTrnFactory(fresh)));
    }
    raise = Raise::OtherError;
    {
      VOQFaultGuard noMemory("VOQBaseUnknown::operator new");
      EXPECT_THROW(VOQTrnFeatureServices::GetTrnFactory(fresh), std::runtime_error);
    }
    raise = Raise::Nothing;
    EXPECT_TRUE(Adopt(VOQTrnFeatureServices::GetTrnFactory(fresh))) << "once the factory can be made";
  }
  fresh->Release();
}

}  // namespace
