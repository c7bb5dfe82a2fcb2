#pragma once
// Visits the knowledge literals of an object: for a feature, the parameters of its
// attributes that are knowledge values (attributes whose catalog declares a magnitude:
// lengths, angles, reals, integers, booleans) and the parameters its parameter attributes
// hold, in catalog order, each shown to `visitor` with `flag`. The parameters of attributes
// are made for the visit (VOQZvrAttributeParm), hence "new" literals: `mode` must be 1.
// An object that is no feature has no literals (S_OK, nothing visited).
// S_OK; E_FAIL for a null element or visitor; E_INVALIDARG for another mode.
// Cost: one parameter made per visited attribute.
#include "VOQBaseUnknown.h"
#include "VOQIVisitor.h"

HRESULT VOQZvr_VisitNewLitt(VOQBaseUnknown* element, VOQIVisitor* visitor, int mode, int flag);
