/*
 * Keeps one pending object per thread; Take clears it, and the destructor puts the previous one
 * back, so bindings nest.
 */
#include "VOQExtensionBinding.h"

#include <utility>

namespace {
thread_local VOQBaseUnknown* t_pending = nullptr;
}

VOQExtensionBinding::VOQExtensionBinding(VOQBaseUnknown* extended)
    : previous_(std::exchange(t_pending, extended)) {}

VOQExtensionBinding::~VOQExtensionBinding() { t_pending = previous_; }

VOQBaseUnknown* VOQExtensionBinding::Take() { return std::exchange(t_pending, nullptr); }
