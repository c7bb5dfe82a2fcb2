// Meta objects of the geolocation services' interfaces.
#include "VOQIGLCRS.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"

// Gives each interface its parent: the 2D and 3D Cartesian extensions name VOQIGLExtension and so
// reach VOQBaseUnknown through it, while the other four, VOQIGLExtension included, name
// VOQBaseUnknown directly.
VOQImplementInterface(VOQIGLCRS, VOQBaseUnknown)
VOQImplementInterface(VOQIGLExtension, VOQBaseUnknown)
VOQImplementInterface(VOQIGLCartesian2DExtension, VOQIGLExtension)
VOQImplementInterface(VOQIGLCartesian3DExtension, VOQIGLExtension)
VOQImplementInterface(VOQIGLGeolocalisable, VOQBaseUnknown)
VOQImplementInterface(VOQIGLServices, VOQBaseUnknown)
