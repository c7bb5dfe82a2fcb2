#pragma once
// Height of a polyhedral surface above a plan position, for tests that check a terrain
// surface against its samples independently of the code that built it.
class VOQBody;

// The z of the surface of `body` above (x, y), from the first triangle that holds the
// position in plan (barycentric test with a 1e-9 margin); NaN when none does.
double VOQBodySurfaceHeight(VOQBody* body, double x, double y);
