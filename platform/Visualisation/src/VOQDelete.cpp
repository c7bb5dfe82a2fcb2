/*
 * Holds only the class registration of the notification VOQDelete.
 */
#include "VOQDelete.h"

VOQImplementClass(VOQDelete, TypeOfClass_Implementation, VOQNotification, "")
