// The identities of the cloud-import interfaces that several classes of the area implement.
#include "VOQICloudReadFile.h"
#include "VOQICloudReadFileFactory.h"
#include "VOQICloudReadReverseFileFactory.h"

VOQImplementInterface(VOQICloudReadFile, VOQBaseUnknown)
VOQImplementInterface(VOQICloudReadFileFactory, VOQBaseUnknown)
VOQImplementInterface(VOQICloudReadReverseFileFactory, VOQICloudReadFileFactory)
