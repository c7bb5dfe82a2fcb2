/*
 * Enters each primitive in the scene graph's register for exactly its own lifetime.
 */
#include "VOQGraphicPrimitive.h"

#include "VOQSceneGraph.h"

VOQImplementClass(VOQGraphicPrimitive, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQGraphicPrimitive::VOQGraphicPrimitive() { VOQSceneGraph::Register(this); }

VOQGraphicPrimitive::~VOQGraphicPrimitive() { VOQSceneGraph::Unregister(this); }
