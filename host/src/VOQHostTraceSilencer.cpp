/*
 * Swaps the debug stream on construction and restores the saved one on destruction.
 */
#include "VOQHostTraceSilencer.h"

#include "VOQZEKOutput.h"

VOQHostTraceSilencer::VOQHostTraceSilencer() : previous_(VOQZEKOutput::SetOut(&discard_)) {}

VOQHostTraceSilencer::~VOQHostTraceSilencer() { VOQZEKOutput::SetOut(previous_); }
