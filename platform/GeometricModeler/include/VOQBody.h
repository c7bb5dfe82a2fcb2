#pragma once
// A topological body of the geometric modeler, in its polyhedral form: vertices (millimetres)
// and triangles numbered from 1, and domains built on them: volumes (VOQLump), shells
// (VOQShell, with their closed flag) and polylines (VOQWire).
//
// A body is made in a geometric factory (Create), which holds it until VOQGeoFactory::Remove.
// A body made with `polyhedral` false stands for a body of exact geometry that the
// polyhedral tools do not handle: it keeps its data but VOQPGMTopTools::
// IsAZEKPolyhedralTopology answers false for it.
//
// Surfaces, volumes and curves of the stand-in are such bodies: their triangles and
// polylines are the geometry itself, so every tessellation of a body (VOQCldPolygonServices::
// Tessellate and the services built on it) gives its triangles and wires as they are. A body
// records the sag that a host surface would be tessellated within (SetSag), 0.1 mm unless set;
// the tessellation services report it (VOQCldTolerance::GetSagAndStep) so that callers choose
// their own accuracy from it.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "VOQCell.h"
#include "VOQGeometry.h"
#include "VOQLump.h"
#include "VOQMathPoint.h"
#include "VOQShell.h"
#include "VOQWire.h"

class VOQGeoFactory;

class VOQBody : public VOQGeometry {
  VOQDeclareClass
 public:
  // A new empty body held by `factory` (not counted for the caller); null for a null
  // factory, when memory is exhausted or when the fault point "VOQBody::Create" is armed.
  static VOQBody* Create(VOQGeoFactory* factory, bool polyhedral = true);

  bool IsPolyhedral() const { return polyhedral_; }

  // The recorded sag, millimetres: kDefaultSag until SetSag gives another. SetSag answers
  // E_INVALIDARG, nothing changed, for a sag that is not a positive finite number.
  static constexpr double kDefaultSag = 0.1;
  double GetSag() const { return sag_; }
  HRESULT SetSag(double sag);
  // The recorded sag and step 0 (a body's edges have no length limit).
  void GetSagAndStep(double& sag, double& step) const override;

  // Room for this many vertices and triangles in all, so that a large body is filled
  // without moving its arrays, on huge pages where the system has them (a hint: nothing
  // else changes).
  void Reserve(int vertices, int triangles);
  int AddVertex(const VOQMathPoint& p);
  int GetNbVertices() const { return static_cast<int>(vertices_.size()); }
  HRESULT GetVertex(int v, VOQMathPoint& p) const;
  // Moves vertex v to p (an edit of the terrain's heights, say); E_INVALIDARG for an invalid
  // number.
  HRESULT SetVertex(int v, const VOQMathPoint& p);
  // A triangle on three distinct existing vertices; answers its number, 0 when refused.
  int AddTriangle(int a, int b, int c);
  int GetNbTriangles() const { return static_cast<int>(triangles_.size()); }
  HRESULT GetTriangle(int t, int vertices[3]) const;
  // A large body in bulk, one edit each: n vertices appended as AddVertex would one by one;
  // n triangles (vertex numbers from 1) appended when AddTriangle would take every one of
  // them, else none (false).
  void AddVertices(const VOQMathPoint* p, std::size_t n);
  bool AddTriangles(const std::array<int, 3>* t, std::size_t n);
  // The vertices and triangles in number order (index i holds number i + 1), valid until the
  // next edit: what GetVertex and GetTriangle answer, read without a call per item.
  const std::vector<VOQMathPoint>& Vertices() const { return vertices_; }
  const std::vector<std::array<int, 3>>& Triangles() const { return triangles_; }

  // Domains. A shell on existing triangles (each once), a lump on shells of this body that
  // are closed and not yet bounding a lump (the shells then belong to the lump instead of
  // being domains of their own), a wire on at least two existing vertices. Each answers the
  // new domain (not counted) or null when refused.
  // AddShell decides the shell's closed flag: O(t) for an open shell of t triangles (a hash
  // of its directed edges tells it), O(t log t) for a closed one (sorted edge keys).
  VOQShell* AddShell(const std::vector<int>& triangles);
  VOQLump* AddLump(const std::vector<VOQShell*>& shells);
  VOQWire* AddWire(const std::vector<int>& vertices);
  int GetNbDomains() const { return static_cast<int>(domains_.size()); }
  // Domain i, 1 to GetNbDomains(), in the order they were made; null outside. Not counted.
  VOQDomain* GetDomain(int i) const;
  // The shells that bound volumes or could: the closed shell domains and the shells of the
  // lumps, in the order of the domains.
  std::vector<const VOQShell*> GetClosedShells() const;

  // The body's cells of one dimension (emptied first): 3 one per lump, 2 one per shell
  // (those bounding lumps included), 1 one per wire, 0 one per vertex used by no triangle
  // and no wire. E_INVALIDARG for another dimension.
  HRESULT GetAllCells(VOQListPtrVOQCell& cells, int dimension);
  // The highest dimension of its domains or cells; -1 for an empty body.
  int GetDimension();

  VOQMathBox GetBoundingBox() const override;

  // Counts the edits of the body (vertices added or moved, triangles, domains): what was
  // derived from the body at one count still matches it while the count is the same.
  std::uint64_t GetModificationCount() const { return modifications_; }

 private:
  VOQBody(VOQGeoFactory* factory, bool polyhedral);
  // Every edit: the count goes up and the attributes drop what they derived from the body.
  void Modified();
  ~VOQBody() override;
  VOQCell* NewCell(int dimension, VOQDomain* domain, int vertex);
  bool polyhedral_;
  std::uint64_t modifications_ = 0;
  double sag_ = kDefaultSag;
  std::vector<VOQMathPoint> vertices_;
  std::vector<std::array<int, 3>> triangles_;
  std::vector<VOQDomain*> domains_;  // counted
  std::vector<VOQShell*> lumpShells_;  // counted: the shells that bound lumps
  std::vector<VOQCell*> cells_;        // counted, made with the domains
  std::map<int, VOQCell*> vertexCells_;  // counted, made on demand
};
VOQDeclareHandle(VOQBody);
VOQDeclareListPtr(VOQBody);
