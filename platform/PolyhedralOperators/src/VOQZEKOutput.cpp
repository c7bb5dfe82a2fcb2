/*
 * Output goes to std::cout until SetOut installs a stream, which must outlive its use.
 */
#include "VOQZEKOutput.h"

#include <iostream>
#include <utility>

namespace {
std::ostream* g_out = nullptr;
}

std::ostream& VOQZEKOutput::GetOut() { return g_out ? *g_out : std::cout; }

std::ostream* VOQZEKOutput::SetOut(std::ostream* out) { return std::exchange(g_out, out); }
