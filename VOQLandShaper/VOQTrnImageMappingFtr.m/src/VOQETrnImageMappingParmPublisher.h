#pragma once
// The parameter publisher of an image mapping: VOQIParmPublisher through a tie over this code
// extension of "TrnImageMapping", with the knowledge layer's publisher behaviour
// (VOQZvrInstanceAdapter) but for the visit: the mapping's own images, with their corner
// parameters, are shown first.
#include "VOQIParmPublisher.h"
#include "VOQRegistrationKit.h"
#include "VOQZvrInstanceAdapter.h"

class VOQETrnImageMappingParmPublisher : public VOQZvrInstanceAdapter {
  VOQDeclareModuleClass(VOQETrnImageMappingParmPublisher)
 public:
  VOQETrnImageMappingParmPublisher() = default;
  ~VOQETrnImageMappingParmPublisher() override = default;

  // A null visitor: the base's visit only. Otherwise each image of the mapping's own list
  // (not a linked mapping's), in order, is visited as a new literal
  // (VOQZvr_VisitNewLitt(image, visitor, 1, flag)), then the base visits the mapping's own
  // parameters. A mapping without VOQITrnImageMapping: assertion report and no visit at all;
  // without its list or image count: assertion report, then the base's visit.
  void VisitChildren(VOQIVisitor* visitor, int flag) override;
};
