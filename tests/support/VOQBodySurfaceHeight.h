#pragma once
// The height oracle (VOQMeshHeight) over the triangles of a polyhedral body.
class VOQBody;
class VOQMathPoint;

// The z of the surface of `body` above (x, y); NaN when no triangle holds the position.
double VOQBodySurfaceHeight(VOQBody* body, double x, double y);
// |z - surface| at the plan position of p; +infinity when no triangle holds it.
double VOQBodySurfaceError(VOQBody* body, const VOQMathPoint& p);
