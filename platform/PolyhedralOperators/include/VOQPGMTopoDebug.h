#pragma once
// Debug figures of polyhedral bodies for the modeler's trace.
class VOQBody;

class VOQPGMTopoDebug {
 public:
  // How far a body was completed: -1 for no body, 0 for an empty one, else the highest
  // dimension of its domains (2 for a surface, 3 for a volume).
  static int GetCompletedLevel(VOQBody* body);
};
