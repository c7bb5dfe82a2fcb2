#pragma once
// A PLM reference seen from the navigation of the product structure: the part or product
// that a document represents. The reference carries what belongs to the part as a whole,
// its geolocation among them (VOQIGLGeolocalisable, an extension of late type
// "VOQPLMReference").
#include "VOQIPLMComponent.h"

class VOQIPLMNavReference : public VOQIPLMComponent {
  VOQDeclareInterface(VOQIPLMNavReference)
 protected:
  explicit VOQIPLMNavReference(const char* lateType) : VOQIPLMComponent(lateType) {}
};
VOQDeclareHandle(VOQIPLMNavReference);
