/*
 * Registers the three DOM interfaces that the pugixml-backed classes implement.
 */
#include "VOQIDOMAttr.h"
#include "VOQIDOMDocument.h"
#include "VOQIDOMElement.h"

VOQImplementInterface(VOQIDOMAttr, VOQBaseUnknown)
VOQImplementInterface(VOQIDOMElement, VOQBaseUnknown)
VOQImplementInterface(VOQIDOMDocument, VOQBaseUnknown)
