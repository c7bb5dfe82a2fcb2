/*
 * Registers the operation class that VOQCivilObservable::NotifyAll invokes on each observer.
 */
#include "VOQCivilInvokeOperation.h"

VOQImplementClass(VOQCivilInvokeOperation, TypeOfClass_Implementation, VOQBaseUnknown, "VOQNull")

VOQCivilInvokeOperation::~VOQCivilInvokeOperation() = default;
