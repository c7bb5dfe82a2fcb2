#pragma once
// VOQPolyRidgeValleyOperator: the ridge and valley edges of a TIN. An interior edge is a
// valley edge when both its faces descend onto it (each face's steepest descent points, in
// plan, towards the edge), a ridge edge when both descend away from it; an edge with a
// horizontal or vertical face (VOQTinFaceSlope), a face descending along it, or one face of
// each kind is neither. The drops agree: a drop reaching a valley edge runs down it.
//
// Creation: CreateInstance(mesh, tolerance) -> operator, or null for a null mesh (or when the
// fault point "VOQPolyRidgeValleyOperator::CreateInstance" is armed); a counted reference on
// the mesh is held; deleted by its creator. SetCallback: optional progress and interruption,
// one step of three sub-steps per Run.
// Run() -> S_OK; E_FAIL for a mesh the flow model refuses (a non-manifold edge, a corrupt
// triangle) or when the fault point "VOQPolyRidgeValleyOperator::Run" is armed; S_FALSE when
// interrupted (the results of an earlier Run kept).
// GetRidges(groups, filter), GetValleys(groups, filter) -> status: `groups` (replaced) holds
// one group per edge of that kind that `filter` accepts (a null filter accepts all), in
// ascending (first, second) vertex pair; an edge names its two vertices, first < second, then
// its two faces, ascending. S_OK; E_FAIL before a successful Run. (Chains of edges are the
// graph operator's, VOQPolyRidgeValleyGraphOperator.)
// Cost: the flow model with its stars (VOQTinFlowModel; the graph operator walks them), then
// O(T) with 24 bytes per triangle while running; 16 bytes per ridge or valley edge kept.
#include <functional>
#include <memory>
#include <vector>

#include "VOQPolyMeshReference.h"
#include "VOQPolyOperatorCallbackHolder.h"
#include "VOQTinFlowModel.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQPolyRidgeValleyOperator : public VOQPolyOperatorCallbackHolder {
 public:
  struct Edge {
    int first = 0;
    int second = 0;
    int faces[2] = {0, 0};
    friend bool operator==(const Edge& a, const Edge& b) {
      return a.first == b.first && a.second == b.second && a.faces[0] == b.faces[0] && a.faces[1] == b.faces[1];
    }
  };
  using Group = std::vector<Edge>;
  using Groups = std::vector<Group>;
  using Filter = std::function<bool(const Edge&)>;

  static VOQPolyRidgeValleyOperator* CreateInstance(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  virtual ~VOQPolyRidgeValleyOperator();
  VOQPolyRidgeValleyOperator(const VOQPolyRidgeValleyOperator&) = delete;
  VOQPolyRidgeValleyOperator& operator=(const VOQPolyRidgeValleyOperator&) = delete;

  HRESULT Run();
  HRESULT GetRidges(Groups& groups, const Filter& filter) const;
  HRESULT GetValleys(Groups& groups, const Filter& filter) const;

  // After a successful Run: the edges of each kind, ascending, and the model they come from.
  const std::vector<Edge>& GetRidgeEdges() const { return ridges_; }
  const std::vector<Edge>& GetValleyEdges() const { return valleys_; }
  std::shared_ptr<const VOQTinFlowModel> GetFlowModel() const { return model_; }
  bool HasRun() const { return ran_; }

 private:
  VOQPolyRidgeValleyOperator(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  HRESULT Collect(const std::vector<Edge>& edges, Groups& groups, const Filter& filter) const;

  VOQPolyMeshReference mesh_;
  VOQTolerance tolerance_;
  std::shared_ptr<const VOQTinFlowModel> model_;
  std::vector<Edge> ridges_, valleys_;
  bool ran_ = false;
};
