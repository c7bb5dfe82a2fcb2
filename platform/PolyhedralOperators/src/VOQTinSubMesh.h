#pragma once
// A new mesh of some triangles of a TIN: the triangles in the order given (ascending terrain
// numbers, as the catchment operators give them), their vertices renumbered from 1 in order of
// first use, each vertex carrying its terrain vertex number as its identifier, so that an
// operator handed the mesh later finds its vertices in the terrain again.
#include <vector>

#include "VOQCldPolyMesh.h"
#include "VOQTinFlowModel.h"

class VOQTinSubMesh {
 public:
  // A new mesh (one reference, the caller's).
  static VOQCldPolyMesh* Make(const VOQTinFlowModel& model, const std::vector<int>& triangles) {
    VOQCldPolyMesh* mesh = VOQCldPolyMesh::Create();
    std::vector<int> local(static_cast<std::size_t>(model.GetNbVertices()) + 1, 0);
    for (int t : triangles) {
      int n[3];
      for (int k = 0; k < 3; ++k) {
        const int v = model.GetTriangle(t)[k];
        if (!local[v]) {
          const VOQTinFlowModel::Position& p = model.GetPosition(v);
          local[v] = mesh->AddVertex({p.x, p.y, p.z}, v);
        }
        n[k] = local[v];
      }
      mesh->AddTriangle(n[0], n[1], n[2]);
    }
    return mesh;
  }
};
