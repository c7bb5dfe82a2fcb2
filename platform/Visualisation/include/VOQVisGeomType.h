#pragma once
// The kinds of geometry of an object that visual properties apply to (VOQIVisProperties).
enum VOQVisGeomType : int {
  VOQVPGlobalType = 0,  // the object as a whole
  VOQVPMesh = 1,        // its faces and triangles
  VOQVPEdge = 2,        // the edges of its faces
  VOQVPLine = 3,        // its curves and polylines
  VOQVPPoint = 4,       // its points
};
