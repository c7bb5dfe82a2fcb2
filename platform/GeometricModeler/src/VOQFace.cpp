/*
 * Defines the object-model class data of VOQFace, derived from VOQCell, and finds a face's body
 * through its shell, null without one.
 */
#include "VOQFace.h"

VOQImplementClass(VOQFace, TypeOfClass_Implementation, VOQCell, "")

VOQBody* VOQFace::GetBody() const { return GetShell() ? GetShell()->GetBody() : nullptr; }
