#pragma once
// A topological cell of a polyhedral body: the volume of a lump (dimension 3), the face of a
// shell (2, a VOQFace), the edge of a wire (1), or an isolated vertex (0). Cells belong to
// their body.
#include "VOQBaseUnknown.h"
#include "VOQList.h"

class VOQBody;
class VOQDomain;

class VOQCell : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  int GetDimension() const { return dimension_; }
  // The domain the cell spans (null for a vertex cell); not counted.
  VOQDomain* GetDomain() const { return domain_; }
  // The vertex of a vertex cell (0 for other cells).
  int GetVertex() const { return vertex_; }

 protected:
  VOQCell(int dimension, VOQDomain* domain, int vertex) : dimension_(dimension), domain_(domain), vertex_(vertex) {}

 private:
  friend class VOQBody;
  int dimension_;
  VOQDomain* domain_;
  int vertex_;
};
VOQDeclareListPtr(VOQCell);
