/*
 * Reports a body's dimension, raised to at least 0, or -1 for null.
 */
#include "VOQPGMTopoDebug.h"

#include <algorithm>

#include "VOQBody.h"

int VOQPGMTopoDebug::GetCompletedLevel(VOQBody* body) {
  if (!body) return -1;
  return std::max(0, body->GetDimension());
}
