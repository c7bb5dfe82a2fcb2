#pragma once
// Counts of the polyhedral modeler on topological bodies.
class VOQBody;

class VOQPGMTopBodyTools {
 public:
  // The number of polyhedral sub-elements of the body's highest dimension, with that
  // dimension: its triangles (2) when it has any, else the segments of its wires (1), else
  // its vertices (0). An empty body, a null body or a body that is not polyhedral answers
  // 0 with dimension -1.
  static int GetNbPolySubElementsFromBody(const VOQBody* body, int& dimension);
};
