/*
 * Defines the class metadata that makes the observer an implementation of
 * VOQITrnWatershedObserver.
 */
#include "VOQWatershedObserver.h"

VOQImplementClass(VOQWatershedObserver, TypeOfClass_Implementation, VOQITrnWatershedObserver, "")
