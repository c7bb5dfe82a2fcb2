/*
 * Builds a VOQCldUniCell under its own type name, adding nothing else.
 */
#include "VOQCldCloud.h"

VOQImplementClass(VOQCldCloud, TypeOfClass_Implementation, VOQCldUniCell, "VOQCldCloud")

VOQCldCloud::VOQCldCloud(VOQCldBody* body) : VOQCldUniCell(MetaObject()->GetName(), body) {}
