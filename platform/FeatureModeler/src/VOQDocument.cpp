/*
 * Makes a part document together with its feature container and its representation reference, and
 * unties both when it goes. Each part is given the document when it is made, so it must be
 * detached before it is released.
 */
#include "VOQDocument.h"

#include "VOQMetaClass.h"

namespace {
const VOQMetaClass* const kDocumentType = VOQDeclareLateType("VOQDocument", nullptr);
}

VOQImplementClass(VOQDocument, TypeOfClass_Implementation, VOQBaseUnknown, "VOQDocument")

VOQDocument::VOQDocument() : VOQExtensibleObject("VOQDocument") { (void)kDocumentType; }

VOQDocument* VOQDocument::Create() {
  VOQDocument* document = new VOQDocument;
  if (!document) return nullptr;
  document->container_ = VOQFeatContainer::Create("VOQFeatCont", document);
  document->reference_ = VOQPLMNavRepReference::Create(document);
  // Releasing the half-made document leaves the clean-up to the destructor, which skips a part
  // that is null.
  if (!document->container_ || !document->reference_) {
    document->Release();
    return nullptr;
  }
  return document;
}

VOQDocument::~VOQDocument() {
  // The containers may outlive us in the hands of others: they lose their document first.
  if (reference_) {
    reference_->DetachDocument();
    reference_->Release();
  }
  if (container_) {
    container_->DetachDocument();
    container_->Release();
  }
  factory_ = nullptr;
}
