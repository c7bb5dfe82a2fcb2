#pragma once
// The host's error traps. They catch VOQError (and its subclasses) only; every other
// exception passes on unchanged.
//
//   VOQTry { ... }
//   VOQCatch(VOQError, error) { ... error->GetMessageText() ... }
//   VOQEndTry
#include "VOQError.h"

#define VOQTry try
#define VOQCatch(Class, name) catch (Class & name##_ref) { [[maybe_unused]] Class* name = &name##_ref;
#define VOQEndTry }
