#pragma once
// The display modes of a cloud body (VOQICldDisplayModesEdit): which of its parts the host's
// cloud display shows. A new set shows points and meshes, without the points' own colours.
class VOQCldDisplayModes {
 public:
  enum Mode : unsigned {
    Points = 1,   // the points of clouds and scans
    Meshes = 2,   // the triangles of meshes
    Edges = 4,    // the edges of the triangles
    Colors = 8,   // the points' own colours (VOQCldUniCell::SetPointColor) instead of the cell's
    Vectors = 16,       // the vectors of vector sets, from their origins
    VectorArrows = 32,  // those vectors drawn as arrows, their origins with the points' symbol
  };
  void Set(Mode mode, bool on) { modes_ = on ? modes_ | mode : modes_ & ~static_cast<unsigned>(mode); }
  bool IsSet(Mode mode) const { return (modes_ & mode) != 0; }
  unsigned GetModes() const { return modes_; }

 private:
  unsigned modes_ = Points | Meshes;
};
