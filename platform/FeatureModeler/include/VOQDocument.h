#pragma once
// A part document (late type "VOQDocument"): its feature container ("VOQFeatCont"), its
// representation reference with the applicative containers, and the model's scale.
// Destroying the document destroys its containers and, with them, their features.
#include "VOQExtensibleObject.h"
#include "VOQFeatContainer.h"
#include "VOQPLMNavRepReference.h"
#include "VOQVar.h"

class VOQDocument : public VOQExtensibleObject {
  VOQDeclareClass
 public:
  // A new, empty document, counted (the caller releases it); null when memory is exhausted.
  static VOQDocument* Create();
  ~VOQDocument() override;

  // Not counted: the document keeps them.
  VOQFeatContainer* GetFeatContainer() const { return container_; }
  VOQPLMNavRepReference* GetRepReference() const { return reference_; }

  // The model's scale: the factor by which the model's default tolerances and parameter
  // ranges grow (1 for a standard model, 10, 100 ... for larger ones).
  double GetModelScale() const { return scale_; }
  void SetModelScale(double scale) { scale_ = scale; }

  // The geometric factory of the model (a VOQGeoFactory of the geometry areas, kept as an
  // object), null until one is set. The document keeps a reference and lets it go after its
  // containers, so the features' results go before their factory.
  VOQBaseUnknown* GetGeometricFactory() const { return factory_; }
  void SetGeometricFactory(VOQBaseUnknown* factory) { factory_ = factory; }

 private:
  VOQDocument();
  VOQFeatContainer* container_ = nullptr;
  VOQPLMNavRepReference* reference_ = nullptr;
  double scale_ = 1.0;
  VOQBaseUnknown_var factory_;
};
