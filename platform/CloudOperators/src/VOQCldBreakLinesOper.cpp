/*
 * Writes break lines, taken as the point sequences of scan cells, into a triangulated polygon.
 * LoadMesh stores the polygon and must succeed before Run, which copies the mesh out through
 * ReadMesh, lets VOQBreakLineInserter edit the copy, and writes back only what differs. The
 * constrained edges of one run are kept as vertex pairs and handed to the next, so earlier lines
 * still count as constraints. Polygon numbers start at 1 and kernel indices at 0, and each
 * crossing between the two shifts by one.
 */
#include "VOQCldBreakLinesOper.h"

#include <algorithm>
#include <exception>
#include <set>
#include <stdexcept>

#include "VOQBreakLineInserter.h"
#include "VOQCldBody.h"
#include "VOQCldScan.h"
#include "VOQCldTolerance.h"
#include "VOQPlanTriangulation.h"

VOQCldBreakLinesOper::VOQCldBreakLinesOper() = default;

VOQCldBreakLinesOper::~VOQCldBreakLinesOper() = default;

// Inactive triangles are skipped, so a kernel triangle index is not simply a polygon number less
// one; `numbers` keeps the link. With triangle 2 of 3 inactive, `numbers` is {1, 3} and kernel
// triangle 1 is polygon triangle 3.
VOQEditableMesh VOQCldBreakLinesOper::ReadMesh(std::vector<int>& numbers) const {
  VOQEditableMesh m;
  const int nbVertices = polygon_->GetNbPoints(0);
  m.vertices.resize(static_cast<std::size_t>(nbVertices));
  for (int v = 1; v <= nbVertices; ++v) polygon_->GetPoint(v, m.vertices[static_cast<std::size_t>(v - 1)].data());
  numbers.clear();
  std::set<std::array<int, 2>> edges;
  for (int t = 1; t <= polygon_->GetNbTriangles(1); ++t) {
    if (!polygon_->IsTriangleActive(t)) continue;
    int c[3];
    polygon_->GetTriangle(t, c);
    m.triangles.push_back({c[0] - 1, c[1] - 1, c[2] - 1});
    numbers.push_back(t);
    for (int k = 0; k < 3; ++k) {
      const int a = c[k] - 1, b = c[(k + 1) % 3] - 1;
      // Smaller end first, so edge 7-3 of one triangle and 3-7 of its neighbour give the single
      // entry {3, 7}. The marks looked up below must have the same order to be found.
      edges.insert({std::min(a, b), std::max(a, b)});
    }
  }
  // The polygon may have been edited since the last run: keep only the marks on its edges.
  for (const auto& e : constrained_)
    if (edges.count(e)) m.constrainedEdges.push_back(e);
  return m;
}

// Keeps the pointer, not a copy, so the polygon must outlive its use by Run. Old marks are dropped
// because their vertex indices belong to the previous mesh.
HRESULT VOQCldBreakLinesOper::LoadMesh(VOQCldPolygon* polygon) {
  error_.clear();
  chains_.clear();
  newVertices_ = 0;
  polygon_ = nullptr;
  constrained_.clear();
  if (!polygon) {
    error_ = "break lines: no mesh was given";
    return E_INVALIDARG;
  }
  polygon_ = polygon;
  std::vector<int> numbers;
  VOQEditableMesh m = ReadMesh(numbers);
  try {
    std::vector<VOQPlanTriangulation::Point2> plan(m.vertices.size());
    for (std::size_t v = 0; v < plan.size(); ++v) plan[v] = {m.vertices[v][0], m.vertices[v][1]};
    // Built only for the exceptions its constructor may throw; a mesh refused here leaves no
    // polygon loaded, and Run then answers E_FAIL.
    VOQPlanTriangulation check(std::move(plan), m.triangles);
  } catch (const std::exception& e) {
    polygon_ = nullptr;
    error_ = std::string("break lines: the mesh cannot take break lines: ") + e.what();
    return E_INVALIDARG;
  }
  return S_OK;
}

// The polygon is not written to until the kernel has succeeded, so the error returns and S_FALSE
// leave it as it was.
HRESULT VOQCldBreakLinesOper::Run(VOQCldBody* scans) {
  error_.clear();
  chains_.clear();
  newVertices_ = 0;
  if (!polygon_) {
    error_ = "break lines: no mesh is loaded";
    return E_FAIL;
  }
  if (!scans) {
    error_ = "break lines: no body of break lines was given";
    return E_FAIL;
  }

  std::vector<VOQBreakLineInserter::Polyline> lines;
  VOQListPtrVOQCldCell cells;
  scans->GetAllCells(cells, VOQCldScan::TypeCode, 0);
  for (VOQCldCell* cell : cells) {
    auto* scan = static_cast<VOQCldScan*>(cell);
    VOQBreakLineInserter::Polyline line;
    for (int i = 1; i <= scan->GetNbPoints(0); ++i) {
      // Skipping an inactive point joins its active neighbours by one straight segment.
      if (!scan->IsPointActive(i)) continue;
      VOQBreakLineInserter::Point p;
      scan->GetPoint(i, p.data());
      line.push_back(p);
    }
    // A scan without active points still adds an empty line, which keeps chains_[l] in step with
    // the l-th cell.
    lines.push_back(std::move(line));
  }

  std::vector<int> numbers;
  const VOQEditableMesh before = ReadMesh(numbers);
  VOQBreakLineInserter::Options options;
  options.tolerance = VOQCldTolerance::ResolutionG0(polygon_->GetFactory());
  VOQBreakLineInserter::Result r;
  try {
    // The invalid_argument handler has to precede the std::exception one, its base class, or bad
    // input would be reported as E_FAIL.
    r = VOQBreakLineInserter(options).run(before, lines);
  } catch (const std::invalid_argument& e) {
    error_ = e.what();
    return E_INVALIDARG;
  } catch (const std::exception& e) {
    error_ = e.what();
    return E_FAIL;
  }

  bool onMesh = false;
  chains_.resize(r.lines.size());
  for (std::size_t l = 0; l < r.lines.size(); ++l) {
    for (const std::vector<int>& piece : r.lines[l].pieces) {
      std::vector<int> chain(piece.size());
      std::transform(piece.begin(), piece.end(), chain.begin(), [](int v) { return v + 1; });
      chains_[l].push_back(std::move(chain));
      onMesh = true;
    }
    // A line of one point yields no piece, yet may have added a vertex or changed a height, so a
    // point on the mesh is enough to go on.
    for (int v : r.lines[l].pointVertex) onMesh = onMesh || v >= 0;
  }
  if (!onMesh) return S_FALSE;

  // Old vertices keep their numbers; new ones come after them, in the kernel's order.
  const int nbOld = static_cast<int>(before.vertices.size());
  for (int v = 0; v < nbOld; ++v)
    if (r.mesh.vertices[static_cast<std::size_t>(v)] != before.vertices[static_cast<std::size_t>(v)])
      polygon_->SetPoint(v + 1, VOQMathPoint(r.mesh.vertices[static_cast<std::size_t>(v)].data()));
  // New vertices go in before the triangles that refer to them, and in kernel order: after 100 old
  // vertices, kernel index 100 must become number 101, as the chains already assume.
  for (std::size_t v = static_cast<std::size_t>(nbOld); v < r.mesh.vertices.size(); ++v) {
    polygon_->AddVertex(VOQMathPoint(r.mesh.vertices[v].data()));
    ++newVertices_;
  }
  // The kernel reuses the indices of the triangles it replaces and appends the others.
  for (std::size_t t = 0; t < r.mesh.triangles.size(); ++t) {
    const auto& c = r.mesh.triangles[t];
    if (t < numbers.size()) {
      if (c != before.triangles[t]) polygon_->SetTriangle(numbers[t], c[0] + 1, c[1] + 1, c[2] + 1);
    } else {
      polygon_->AddTriangle(c[0] + 1, c[1] + 1, c[2] + 1);
    }
  }
  constrained_ = r.mesh.constrainedEdges;
  polygon_->Complete();
  return S_OK;
}
