/*
 * Makes a body holding one vertex at the given point; a null factory or a coordinate that is not
 * finite gives null before anything is created.
 */
#include "VOQCldTopPortage.h"

#include <cmath>

#include "VOQBody.h"
#include "VOQGeoFactory.h"
#include "VOQTopData.h"

VOQBody* VOQCldTopPortage::CreateTopPoint(VOQGeoFactory* factory, VOQTopData* topData, const VOQMathPoint& point) {
  if (!factory || !std::isfinite(point.GetX()) || !std::isfinite(point.GetY()) || !std::isfinite(point.GetZ()))
    return nullptr;
  VOQBody* body = VOQBody::Create(factory);
  if (!body) return nullptr;
  body->AddVertex(point);
  if (topData) topData->Report("CreateTopPoint", body);
  return body;
}
