#include "VOQZEKOutput.h"

#include <iostream>

namespace {
std::ostream* g_out = nullptr;
}

std::ostream& VOQZEKOutput::GetOut() { return g_out ? *g_out : std::cout; }

std::ostream* VOQZEKOutput::SetOut(std::ostream* out) {
  std::ostream* previous = g_out ? g_out : &std::cout;
  g_out = out;
  return previous;
}
