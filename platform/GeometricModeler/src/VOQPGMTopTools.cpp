/*
 * Answers 1 for a non-null polyhedral body, otherwise 0.
 */
#include "VOQPGMTopTools.h"

#include "VOQBody.h"

int VOQPGMTopTools::IsAZEKPolyhedralTopology(const VOQBody* body) { return body && body->IsPolyhedral() ? 1 : 0; }
