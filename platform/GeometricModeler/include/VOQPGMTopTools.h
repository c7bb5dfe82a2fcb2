#pragma once
// Tests of the polyhedral modeler on topological bodies.
class VOQBody;

class VOQPGMTopTools {
 public:
  // 1 when the body is in polyhedral form (vertices and triangles the polyhedral tools
  // handle), 0 for a body of exact geometry and for null.
  static int IsAZEKPolyhedralTopology(const VOQBody* body);
};
