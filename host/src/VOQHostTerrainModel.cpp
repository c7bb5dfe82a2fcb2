/*
 * Runs the module's import and surface features on one document and keeps the figures for the
 * report. The constructor makes the refusals that need no import, then sets up the document;
 * Import fills import_ and terrain_; BuildSurface may replace terrain_ by its largest connected
 * part, builds the surface, hands over its mesh and then measures the deviation. The calls must
 * come in that order, and the two report methods only read what those steps stored. Model
 * coordinates are millimetres from the CRS's origin, while zones and messages use CRS units, a
 * factor of 1000 apart.
 */
#include "VOQHostTerrainModel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <numeric>
#include <set>
#include <utility>

#include "VOQBody.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQDocument.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQHostError.h"
#include "VOQHostMemoryBudget.h"
#include "VOQHostPeakMemory.h"
#include "VOQHostProgress.h"
#include "VOQHostReport.h"
#include "VOQHostText.h"
#include "VOQHostTraceSilencer.h"
#include "VOQHostZonePrism.h"
#include "VOQICldDistAnalysis.h"
#include "VOQICldImport.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQILinkableObject.h"
#include "VOQIPLMComponent.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQSpecObjectImpl.h"
#include "VOQThreadPool.h"
#include "VOQUninitialisedAllocator.h"

namespace {

namespace fs = std::filesystem;

// Gives a text in either case, so that an error message does not end after its colon.
std::string BuildMessage(const VOQISpecObject_var& feature) {
  const std::string text = feature->GetBuildMessage().ConvertToChar();
  return text.empty() ? std::string("no reason given") : text;
}

// The surface's vertices and triangles, read in runs on the hardware's threads: the writers
// and the deviation analysis both wait for them.
VOQHostMesh MeshOf(VOQBody* body) {
  constexpr std::size_t kRun = 16384;
  VOQHostMesh mesh;
  const std::vector<VOQMathPoint>& vertices = body->Vertices();
  const std::vector<std::array<int, 3>>& triangles = body->Triangles();
  // Filled once, on huge pages where the system has them: far fewer page faults.
  mesh.vertices.reserve(vertices.size());
  VOQAdviseHugePages(mesh.vertices.data(), mesh.vertices.capacity() * sizeof(mesh.vertices[0]));
  mesh.triangles.reserve(triangles.size());
  VOQAdviseHugePages(mesh.triangles.data(), mesh.triangles.capacity() * sizeof(mesh.triangles[0]));
  // Both arrays get their final size before the threads start: each thread then assigns only the
  // elements of its own range, and nothing is reallocated under another.
  mesh.vertices.resize(vertices.size());
  mesh.triangles.resize(triangles.size());
  VOQThreadPool pool;
  VOQThreadPool::ForRange(&pool, vertices.size(), kRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t v = begin; v < end; ++v)
      mesh.vertices[v] = {vertices[v].GetX(), vertices[v].GetY(), vertices[v].GetZ()};
  });
  VOQThreadPool::ForRange(&pool, triangles.size(), kRun, [&](std::size_t begin, std::size_t end) {
    // The body numbers vertices from 1, the mesh from 0: corners 1, 2, 3 become 0, 1, 2.
    for (std::size_t t = begin; t < end; ++t)
      mesh.triangles[t] = {triangles[t][0] - 1, triangles[t][1] - 1, triangles[t][2] - 1};
  });
  return mesh;
}

// Answers an empty list for a null body, so that callers need only one test for "no mesh". The
// pointers are borrowed from the body and are not to be deleted.
std::vector<VOQCldPolygon*> MeshCells(VOQCldBody* body) {
  std::vector<VOQCldPolygon*> meshes;
  if (!body) return meshes;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  for (VOQCldCell* cell : cells)
    if (auto* polygon = dynamic_cast<VOQCldPolygon*>(cell)) meshes.push_back(polygon);
  return meshes;
}

// Union-find over vertex numbers, with path halving.
struct Parts {
  std::vector<int> parent;
  // Each number starts as its own root. Vertices count from 1, so a mesh of n points needs n + 1
  // entries, and entry 0 stays a part without points.
  explicit Parts(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  int Find(int v) {
    while (parent[static_cast<std::size_t>(v)] != v) {
      int& p = parent[static_cast<std::size_t>(v)];
      // Each step links the vertex to its grandparent: in the chain 4 to 3 to 2 to 1, Find(4)
      // links 4 to 2, moves to 2 and ends at 1, leaving a shorter path for the next search.
      p = parent[static_cast<std::size_t>(p)];
      v = p;
    }
    return v;
  }
  void Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    // The direction of this link is a rule, not a choice: Flatten is correct only while parents
    // have smaller numbers than their children.
    if (a != b) parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
  }
  // Every vertex's parent made its part's root. A parent is always a smaller number (Join
  // links the larger root to the smaller, halving links a vertex to a smaller ancestor), so
  // one pass in order finds each parent's root already set.
  void Flatten() {
    // For vertices 1 to 4 with parents 1, 1, 2, 3, the pass sets 3's parent to 1 through 2, then
    // 4's to 1 through 3. After it a part is found by one array read, without Find, which writes
    // and so could not be shared by threads.
    for (std::size_t v = 1; v < parent.size(); ++v) parent[v] = parent[static_cast<std::size_t>(parent[v])];
  }
};

}  // namespace

// A null `surface` means an import alone: default surface options are stored, no zones are read
// and the smaller memory figure applies. The file, the zones and the memory are checked before the
// document is made, so that a run bound to be refused ends early.
VOQHostTerrainModel::VOQHostTerrainModel(const VOQHostCommonArguments& common, const VOQHostImportOptions& import,
                                         const VOQHostSurfaceOptions* surface)
    : common_(common), importOptions_(import), surfaceOptions_(surface ? *surface : VOQHostSurfaceOptions{}) {
  file_ = VOQHostTerrainFile::Inspect(common_.file);
  const std::string shown = VOQHostText::Escaped(common_.file);
  if (!file_.unidentifiedCrs.empty())
    throw VOQHostError(shown + ": its CRS (" + VOQHostText::Escaped(file_.unidentifiedCrs) +
                       ") has no EPSG identifier, so it cannot be converted; reproject the file first, e.g. gdalwarp "
                       "-t_srs " + VOQHostText::Escaped(common_.crs) + " FILE OUT.tif");
  if (surface && !surfaceOptions_.zonesFile.empty()) zones_ = VOQHostZoneFile::Read(surfaceOptions_.zonesFile);

  RequireMemory(file_, importOptions_.samplingPercent, surface ? kSurfaceBytesPerSample : kImportBytesPerSample,
                surface ? "the surface" : "the import");

  silencer_ = std::make_unique<VOQHostTraceSilencer>();
  document_.reset(VOQDocument::Create());
  if (!document_) throw VOQHostError("no document could be made");
  if (!document_->GetGeometricFactory()) {
    // Made only when the document has no geometric factory yet; the model keeps its own handle on
    // the one it adds.
    geometry_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(geometry_.get());
  }
  VOQILinkableObject_var linkable = static_cast<VOQBaseUnknown*>(document_.get());
  VOQIPLMComponent* component = nullptr;
  if (!linkable || linkable->GetPLMComponent(component) != S_OK) throw VOQHostError("the document has no part");
  VOQIPLMComponent_var reference;
  reference.Attach(component);
  VOQIGLGeolocalisable_var geolocalisable = reference;
  // The zero origin lets Import and AddZones convert between model and CRS by the factor 1000
  // alone; with another origin both would have to add its offset. This call is also where an
  // unknown --crs is found out.
  if (!geolocalisable || geolocalisable->AddGeolocation(common_.crs.c_str(), {0.0, 0.0}) != S_OK)
    throw VOQHostError("--crs: unknown CRS " + VOQHostText::Quoted(common_.crs));
  factory_ = document_->GetFeatContainer();
  if (!factory_) throw VOQHostError("the module's terrain factory is missing (is the module loaded?)");
}

// Returns when the samples to be read fit the available memory; otherwise it works out a sampling
// that would fit and passes it, with the figures, to the budget's refusal.
void VOQHostTerrainModel::RequireMemory(const VOQHostTerrainFile& file, double samplingPercent, double bytesPerSample,
                                        const std::string& need) {
  const std::uint64_t samples = file.SamplesRead(samplingPercent);
  const double bytes = static_cast<double>(samples) * bytesPerSample;
  const VOQHostMemoryBudget::Limit limit = VOQHostMemoryBudget::Available();
  if (!(bytes > limit.bytes)) return;
  // A sampling that keeps every k-th row and column (or point) and fits.
  std::string wayOut;
  // The share of the file's samples that fits, not of those read now: if half the need fits at
  // --sampling 50, the share is 0.25.
  const double fraction = limit.bytes / bytes * (samplingPercent / 100.0);
  if (fraction > 0.0) {
    // A grid is thinned along both axes, so its step is the square root, rounded up to stay within
    // the limit. With a share of 0.125 a grid gets k = 3 and 100 / 9 = 11.11 percent, a text k = 8
    // and 12.5 percent.
    const double k = file.IsGrid() ? std::ceil(std::sqrt(1.0 / fraction)) : std::ceil(1.0 / fraction);
    const double percent = 100.0 / (file.IsGrid() ? k * k : k);
    // Six decimals below 1 percent, where two could round the advice to 0. The zeros at the end
    // are then cut, as in 12.50 to 12.5.
    wayOut = "try --sampling " + VOQHostReport::FormatNumber(percent, percent >= 1.0 ? 2 : 6);
    while (wayOut.back() == '0') wayOut.pop_back();
    // A whole number has lost all its decimals by now: 25.00 is down to "25." and drops its point
    // here.
    if (wayOut.back() == '.') wayOut.pop_back();
  }
  std::string what = VOQHostText::Escaped(file.path) + (file.estimated ? " holds about " : " holds ") +
                     VOQHostText::Count(file.samples) + " samples";
  if (samplingPercent < 100.0)
    what += " (" + VOQHostText::Count(samples) + " read at --sampling " + VOQHostReport::FormatNumber(samplingPercent, 3) + ")";
  VOQHostMemoryBudget::Require(bytes, what, need, wayOut);
}

// The document is given back through Release, not deleted by its owning pointer.
void VOQHostTerrainModel::DocumentRelease::operator()(VOQDocument* document) const { document->Release(); }

VOQHostTerrainModel::~VOQHostTerrainModel() = default;

// Escapes the whole text, so callers pass file names as they are; a name escaped beforehand would
// be escaped twice.
void VOQHostTerrainModel::Notice(const std::string& text) {
  std::cerr << "voq-host: notice: " << VOQHostText::Escaped(text) << "\n";
}

// Sets the import feature up, updates it and checks what came out: a cloud body, coordinates
// within bounds and, for a text, a mesh. Only after these checks does terrain_ refer to the
// import, for BuildSurface to use.
void VOQHostTerrainModel::Import() {
  const std::string shown = VOQHostText::Escaped(common_.file);
  const std::string name = fs::path(common_.file).filename().string();
  // The file's own CRS, else the model's: a GeoTIFF without CRS and a text are taken to be
  // in it.
  fileCrs_ = file_.crs.empty() ? common_.crs : file_.crs;
  if (file_.format == "GeoTIFF" && file_.crs.empty())
    Notice(common_.file + " has no CRS of its own: its coordinates are taken to be in " + common_.crs);

  VOQHostProgress progress("importing " + name);
  VOQHostMemoryBudget::Guard("import " + shown, [&] {
    // One object held through three interfaces: for the CRS, for the file and its parameters, and
    // for the update. A null in any of them means it cannot be used.
    VOQITrnGeolocatedImport_var geolocated = factory_->CreateGeolocatedImport();
    VOQICldImport_var cloudImport = geolocated;
    import_ = geolocated;
    if (!geolocated || !cloudImport || !import_) throw VOQHostError("the factory made no geolocated import");
    cloudImport->SetFormat(file_.format.c_str());
    cloudImport->SetImportParameters(importOptions_.samplingPercent, 1.0, "M");
    geolocated->SetFileCRSIdentifier(fileCrs_.c_str());
    // Read in place: a copy would double the disk the run takes, and messages would name it.
    cloudImport->AddFile(file_.absolute.c_str(), name.c_str(), false);
    // An update that reports success but leaves no cloud body counts as failed too.
    if (import_->Update() != S_OK || !VOQCldGenServices::GetCldBody(import_)) {
      // This costs another pass over the file, made only on failure: "holds no valid height" tells
      // the user more than a build message, which serves when the file does have samples.
      const std::string why = file_.WhyNoSample();
      if (!why.empty()) throw VOQHostError(shown + " " + why);
      throw VOQHostError(shown + ": import failed: " + BuildMessage(import_));
    }
  });
  progress.Update(1.0);
  importSeconds_ = progress.Finish();
  importMemory_ = VOQHostPeakMemory::Now();

  VOQCldBody* body = VOQCldGenServices::GetCldBody(import_);
  double x0, x1, y0, y1, z0, z1;
  body->GetBoundingBox().GetLimits(x0, x1, y0, y1, z0, z1);
  // Each of the six limits is tested, and the first one out of range is named, in metres. The
  // finiteness test comes first, as a NaN would pass the comparison with the bound.
  for (double v : {x0, x1, y0, y1, z0, z1})
    if (!std::isfinite(v) || std::fabs(v) > kFarthestMm)
      throw VOQHostError(shown + ": its coordinates in " + VOQHostText::Escaped(common_.crs) + " reach " +
                         VOQHostReport::FormatNumber(v / 1000.0, 3) +
                         " m, which is no place on Earth (is its georeferencing right?)");
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldCell::TypeCode, 0);
  importedPoints_ = 0;
  // Points are summed over the cells that hold any, whatever their kind, so this count does not
  // depend on a mesh having been made.
  for (VOQCldCell* cell : cells)
    if (auto* u = dynamic_cast<VOQCldUniCell*>(cell)) importedPoints_ += static_cast<std::size_t>(u->GetNbPoints(0));
  // Only a text is refused here; for a raster KeepLargestPart makes the same test with a message
  // about its grid.
  if (file_.format == "XYZ" && MeshCells(body).empty())
    throw VOQHostError(shown + ": fewer than 3 of its points are off one line in plan: no terrain mesh can be made from them");
  // The input of the surface and of the analysis, until KeepLargestPart puts a copy in its place.
  terrain_ = import_;
}

// Joins the corners of each active triangle into parts, counts the points of each part and, when
// there are several, copies the largest into a new feature that becomes terrain_. The import
// itself is left as it was. With a full grid, a single part or a number of meshes other than one,
// terrain_ stays the import.
void VOQHostTerrainModel::KeepLargestPart() {
  const std::string shown = VOQHostText::Escaped(common_.file);
  const std::vector<VOQCldPolygon*> meshes = MeshCells(VOQCldGenServices::GetCldBody(import_));
  if (meshes.empty())
    throw VOQHostError(shown + ": no 3 of its valid samples are neighbours in its grid, so no terrain mesh can be made");
  if (meshes.size() != 1) return;  // the importer makes one mesh per file; anything else is the build's to judge
  VOQCldPolygon* mesh = meshes.front();
  // A grid without void is one part.
  if (const VOQCldLattice* lattice = mesh->Lattice(); lattice && lattice->IsFullGrid()) return;
  const int nbPoints = mesh->GetNbPoints(0), nbTriangles = mesh->GetNbTriangles(1);
  // One entry more than points, since vertex numbers start at 1.
  Parts parts(static_cast<std::size_t>(nbPoints) + 1);
  // The active triangles of the mesh, read again from it when a copy is made.
  const auto eachTriangle = [mesh, nbTriangles](auto&& f) {
    // A lattice's triangles are all active: read from it without a call through the mesh.
    if (const VOQCldLattice* lattice = mesh->Lattice()) {
      for (int t = 1; t <= nbTriangles; ++t) f(lattice->Triangle(t));
      return;
    }
    for (int t = 1; t <= nbTriangles; ++t) {
      std::array<int, 3> v{};
      if (mesh->IsTriangleActive(t) && SUCCEEDED(mesh->GetTriangle(t, v.data()))) f(v);
    }
  };
  eachTriangle([&parts](const std::array<int, 3>& v) {
    // Two joins are enough: the third edge links corners that are then already in one part.
    parts.Join(v[0], v[1]);
    parts.Join(v[0], v[2]);
  });
  // Each vertex's part from here on is parts.parent[v], read on several threads.
  parts.Flatten();
  const std::vector<int>& partOf = parts.parent;
  VOQThreadPool pool(std::min<std::size_t>(VOQThreadPool::HardwareThreads(), 8));
  // Small chunks: the pool's cost per chunk is a few atomic operations, and a raster of a few
  // hundred samples already spans several.
  constexpr std::size_t kChunk = std::size_t{1} << 8;
  const auto points = static_cast<std::size_t>(nbPoints);
  // With 600 points there are 3 chunks: vertices 1 to 255, 256 to 511 and 512 to 600. The added 1
  // covers the remainder and keeps at least one chunk. Chunk 0 starts at vertex 1, as there is no
  // vertex 0.
  const std::size_t chunks = points / kChunk + 1;
  // f(v) for v from 1 to nbPoints, in chunks of vertices (chunk c from c * kChunk) on the pool.
  const auto inChunks = [&](auto&& f) {
    pool.For(chunks, [&](std::size_t c) {
      for (std::size_t v = std::max<std::size_t>(1, c * kChunk), end = std::min(points + 1, (c + 1) * kChunk); v < end; ++v)
        f(c, static_cast<int>(v));
    });
  };
  // Samples per part, over the vertices used by a triangle; a sample of no triangle (an
  // isolated valid pixel) is a part of its own.
  std::vector<int> size(static_cast<std::size_t>(nbPoints) + 1, 0);
  std::size_t partCount = 0;
  for (int v = 1; v <= nbPoints; ++v) {
    if (!mesh->IsPointActive(v)) continue;
    // The old count is compared, so a part is counted once, at its first active point.
    if (size[static_cast<std::size_t>(partOf[static_cast<std::size_t>(v)])]++ == 0) ++partCount;
  }
  if (partCount <= 1) return;
  // The index in `size` is the part's root, which is what partOf holds. Of parts of equal size the
  // one with the smallest root wins, so the choice is the same on each run.
  const int largest = static_cast<int>(std::max_element(size.begin(), size.end()) - size.begin());
  const std::size_t kept = static_cast<std::size_t>(size[static_cast<std::size_t>(largest)]);
  if (kept < 3) throw VOQHostError(shown + ": its largest part of connected valid samples holds fewer than 3 samples");
  // Samples left out: the places of the vertices of the other parts where the largest part has
  // none (a sample pinched between two parts is a vertex in each, and kept when one is kept).
  std::set<std::pair<double, double>> leftOut;
  // Places are compared by exact x and y, without z. A sample that is a vertex in two of the
  // left-out parts enters the set once, so the notice counts samples, not vertices.
  for (int v = 1; v <= nbPoints; ++v) {
    if (!mesh->IsPointActive(v) || partOf[static_cast<std::size_t>(v)] == largest) continue;
    double p[3];
    mesh->GetPoint(v, p);
    leftOut.insert({p[0], p[1]});
  }
  {
    // The places the largest part has too, found per chunk (the set is only read), then taken out.
    std::vector<std::vector<std::pair<double, double>>> shared(chunks);
    // Each chunk collects into a list of its own, so the threads need no lock; the set is changed
    // only after all have finished.
    inChunks([&](std::size_t c, int v) {
      if (!mesh->IsPointActive(v) || partOf[static_cast<std::size_t>(v)] != largest) return;
      double p[3];
      mesh->GetPoint(v, p);
      if (leftOut.count({p[0], p[1]}) != 0) shared[c].push_back({p[0], p[1]});
    });
    for (const auto& found : shared)
      for (const auto& place : found) leftOut.erase(place);
  }
  leftOutSamples_ = leftOut.size();
  leftOutParts_ = partCount - 1;

  // The largest part, copied into a cloud body of its own, renumbered in order: the lattice of
  // that part of the grid when the mesh is a lattice's and the part's points are its own, the
  // stored points and triangles otherwise.
  auto* modeler = dynamic_cast<VOQGeoFactoryProtected*>(document_->GetGeometricFactory());
  // A factory of another type, or a body or polygon that could not be made, each ends as a null
  // `part`, so one test covers the three.
  VOQCldBody* body = modeler ? modeler->CreateCldBody() : nullptr;
  VOQCldPolygon* part = body ? modeler->CreateCldPolygon(body) : nullptr;
  if (!part) throw VOQHostError("the largest part of the terrain could not be copied");
  std::shared_ptr<VOQCldLattice> partLattice;
  if (const VOQCldLattice* lattice = mesh->Lattice()) {
    // char rather than bool: std::vector<bool> packs its elements into shared words, and threads
    // writing neighbouring vertices would overwrite each other.
    std::vector<char> inPart(static_cast<std::size_t>(nbPoints) + 1, 0);
    std::vector<int> first(chunks + 1, 0);  // the part's points before each chunk's
    inChunks([&](std::size_t c, int v) {
      const bool in = mesh->IsPointActive(v) && partOf[static_cast<std::size_t>(v)] == largest;
      inPart[static_cast<std::size_t>(v)] = in;
      // Chunk c adds only to entry c + 1, so no two threads touch the same counter.
      first[c + 1] += in;
    });
    // Turns counts into running totals: chunks with 100, 0 and 50 points of the part give 0, 100,
    // 100, 150, so the third chunk's first point is number 101 of the part.
    for (std::size_t c = 0; c < chunks; ++c) first[c + 1] += first[c];
    // A null answer is no error: the stored points are copied further down instead.
    partLattice = lattice->Part(inPart, &pool);
    // Its points to the bit: those of a mesh whose points were moved are not the grid's.
    if (partLattice) {
      std::vector<char> same(chunks, 1);
      // Each chunk starts at its own total and adds 1 before each use, so the threads number the
      // part's points as one pass in order would.
      std::vector<int> next(first.begin(), first.end() - 1);
      inChunks([&](std::size_t c, int v) {
        // After a mismatch the chunk skips its other vertices. Its numbering then falls behind,
        // which does no harm, since the lattice is dropped anyway.
        if (!inPart[static_cast<std::size_t>(v)] || !same[c]) return;
        VOQMathPoint p, q = partLattice->Position(++next[c]);
        mesh->GetPoint(v, p);
        // Bits are compared because == would take 0.0 and -0.0 for the same value, and a NaN for
        // different from itself.
        if (std::bit_cast<std::uint64_t>(p.GetX()) != std::bit_cast<std::uint64_t>(q.GetX()) ||
            std::bit_cast<std::uint64_t>(p.GetY()) != std::bit_cast<std::uint64_t>(q.GetY()) ||
            std::bit_cast<std::uint64_t>(p.GetZ()) != std::bit_cast<std::uint64_t>(q.GetZ()))
          same[c] = 0;
      });
      // One differing point in any chunk is enough to give up the lattice for the stored points.
      if (std::find(same.begin(), same.end(), 0) != same.end()) partLattice.reset();
    }
    // Identifiers in one block, as the stored points would draw them one by one.
    VOQGeoFactory* ids = part->GetFactory();
    const int firstId = partLattice && ids ? ids->NewPointIdentifiers(partLattice->PointCount()) : 0;
    // With a factory, 0 stands for no identifiers given, and the lattice is dropped. Without a
    // factory the lattice is kept and its first identifier is 0.
    if (partLattice && ids && firstId == 0) partLattice.reset();
    if (partLattice) partLattice->SetFirstId(firstId);
  }
  if (partLattice) {
    if (FAILED(part->SetLattice(std::move(partLattice))))
      throw VOQHostError("the largest part of the terrain could not be copied");
  } else {
    // Maps a mesh vertex to its number in the part, from 1; 0 marks vertices outside it. It must
    // be filled completely before the triangles are read, as a corner may have any number.
    std::vector<int> number(static_cast<std::size_t>(nbPoints) + 1, 0);
    std::vector<double> xyz;
    xyz.reserve(3 * kept);
    int next = 0;
    for (int v = 1; v <= nbPoints; ++v) {
      if (!mesh->IsPointActive(v) || partOf[static_cast<std::size_t>(v)] != largest) continue;
      double p[3];
      mesh->GetPoint(v, p);
      xyz.insert(xyz.end(), p, p + 3);
      number[static_cast<std::size_t>(v)] = ++next;
    }
    std::vector<int> corners;
    eachTriangle([&](const std::array<int, 3>& t) {
      // Testing one corner suffices: the three corners of a triangle were joined, so they are in
      // the same part.
      if (partOf[static_cast<std::size_t>(t[0])] == largest)
        for (int v : t) corners.push_back(number[static_cast<std::size_t>(v)]);
    });
    if (FAILED(part->SetPointsAndTriangles(next, xyz.data(), static_cast<int>(corners.size() / 3), corners.data())))
      throw VOQHostError("the largest part of the terrain could not be copied");
  }
  // The polygon is completed before it joins the body, and the body after it has its cell.
  part->Complete(&pool);
  body->AddCell(part);
  body->Complete();
  VOQISpecObject_var feature;
  feature.Attach(new VOQSpecObjectImpl("VOQSpecObject", nullptr, nullptr));
  // The document adopts the feature before it receives its result, the same order as for the zones
  // in AddZones.
  if (document_->GetFeatContainer()->Adopt(feature.get()) != S_OK)
    throw VOQHostError("the document refused the largest part of the terrain");
  feature->SetResult(body);
  // From here on the surface is built on the copy and measured against it; the samples left out do
  // not count as deviations.
  terrain_ = feature;
  Notice(common_.file + ": " + VOQHostText::Count(leftOutSamples_) + (leftOutSamples_ == 1 ? " valid sample" : " valid samples") +
         " in " + VOQHostText::Count(leftOutParts_) + (leftOutParts_ == 1 ? " part" : " parts") +
         " cut off by voids " + (leftOutSamples_ == 1 ? "is" : "are") +
         " left out; the surface is built on the largest part (" + VOQHostText::Count(kept) + " vertices)");
}

// Makes an upright prism of each zone's polygon, puts it into the document as a feature and gives
// it to the surface with its tolerance. terrain_ must already be the final one, because its box
// decides both the prisms' height and whether a zone lies outside.
void VOQHostTerrainModel::AddZones(const VOQITrnTerrainSurface_var& surface) {
  double x0, x1, y0, y1, z0, z1;
  VOQCldGenServices::GetCldBody(terrain_)->GetBoundingBox().GetLimits(x0, x1, y0, y1, z0, z1);
  // Lets the prisms reach beyond the terrain above and below. Heights from 0 to 50,000 mm give a
  // margin of 6,000 mm, so prisms from -6,000 to 56,000; the fixed 1,000 mm keeps a flat terrain's
  // prism from having no height.
  const double margin = 1000.0 + 0.1 * (z1 - z0);
  auto* factory = dynamic_cast<VOQGeoFactory*>(document_->GetGeometricFactory());
  const std::string zonesFile = VOQHostText::Escaped(surfaceOptions_.zonesFile);
  for (std::size_t k = 0; k < zones_.size(); ++k) {
    const VOQHostZoneFile::Zone& zone = zones_[k];
    const std::string which = "working zone " + std::to_string(k + 1) + " (line " + std::to_string(zone.line) + ")";
    // CRS units to model millimetres: the model's origin is the CRS's.
    std::vector<std::array<double, 2>> polygon;
    // Starting from opposite infinities, the first vertex sets all four limits.
    double zx0 = INFINITY, zx1 = -INFINITY, zy0 = INFINITY, zy1 = -INFINITY;
    for (const auto& p : zone.polygon) {
      polygon.push_back({p[0] * 1000.0, p[1] * 1000.0});
      zx0 = std::min(zx0, p[0]);
      zx1 = std::max(zx1, p[0]);
      zy0 = std::min(zy0, p[1]);
      zy1 = std::max(zy1, p[1]);
    }
    // Compares bounding boxes, the zone's scaled from CRS units to millimetres. A zone that only
    // touches the terrain's box is accepted.
    if (zx1 * 1000.0 < x0 || zx0 * 1000.0 > x1 || zy1 * 1000.0 < y0 || zy0 * 1000.0 > y1) {
      const auto range = [](double a, double b) {
        return VOQHostReport::FormatNumber(a, 3) + " to " + VOQHostReport::FormatNumber(b, 3);
      };
      throw VOQHostError("--zones " + zonesFile + ":" + std::to_string(zone.line) + ": zone " + std::to_string(k + 1) +
                         " lies outside the terrain: it spans x " + range(zx0, zx1) + ", y " + range(zy0, zy1) +
                         " and the terrain x " + range(x0 / 1000.0, x1 / 1000.0) + ", y " +
                         range(y0 / 1000.0, y1 / 1000.0) + " (" + VOQHostText::Escaped(common_.crs) + ")");
    }
    VOQBody* body = VOQHostZonePrism::Make(factory, polygon, z0 - margin, z1 + margin);
    VOQISpecObject_var feature;
    feature.Attach(new VOQSpecObjectImpl("VOQSpecObject", nullptr, nullptr));
    if (document_->GetFeatContainer()->Adopt(feature.get()) != S_OK) throw VOQHostError("the document refused " + which);
    feature->SetResult(body);
    // The surface counts zones from 1, in the order added, so a zone has to be added before its
    // tolerance can be set under this number.
    const int index = static_cast<int>(k) + 1;
    if (surface->AddWorkingZone(feature) != S_OK || surface->SetWorkingZoneTolerance(zone.toleranceMm, index) != S_OK)
      throw VOQHostError("the terrain surface refused " + which);
  }
  // Outside the zones the surface is built too, within its own tolerance.
  if (surface->SetOutsideWZStatus(1) != S_OK) throw VOQHostError("the terrain surface refused to build outside its zones");
}

// Works in three stages: prepare the terrain and the surface's settings, update the surface and
// copy its mesh, then make and update the deviation analysis. `surfaceBuilt` runs between the last
// two in the calling thread, so it should start work and return; the analysis waits until it does.
void VOQHostTerrainModel::BuildSurface(const std::function<void()>& surfaceBuilt) {
  if (!import_) throw VOQHostError("the terrain surface needs the import first");
  VOQHostProgress progress("building the terrain surface");
  VOQHostMemoryBudget::Guard("build the terrain surface", [&] {
    if (file_.IsGrid()) KeepLargestPart();
    VOQITrnTerrainSurface_var surface = factory_->CreateTerrainSurface();
    surface_ = surface;
    if (!surface || !surface_) throw VOQHostError("the factory made no terrain surface");
    VOQListValVOQISpecObject_var terrains;
    terrains.Append(terrain_);
    // The terrain, the tolerance, the detail and the zones are all set before the update, which
    // builds with them. A refused setting ends the run instead of giving a surface built with
    // another value.
    if (surface->SetTerrains(terrains) != S_OK) throw VOQHostError("the terrain surface refused the import");
    if (surface->SetTolerance(surfaceOptions_.toleranceMm) != S_OK) throw VOQHostError("--tolerance: refused by the surface");
    if (surface->SetSurfaceDetail(surfaceOptions_.detail) != S_OK) throw VOQHostError("--detail: refused by the surface");
    if (!zones_.empty()) AddZones(surface);
    // The surface alone first: its deviation analysis, made once the surface is built, is
    // updated on its own, so that what needs only the surface can run beside it.
    if (surface_->Update() != S_OK || !VOQCldGenServices::GetBody(surface_))
      throw VOQHostError("terrain surface failed: " + BuildMessage(surface_));
    // Shared and const: several writers can read the mesh at once, and it lives until the last of
    // them lets go.
    auto mesh = std::make_shared<const VOQHostMesh>(MeshOf(VOQCldGenServices::GetBody(surface_)));
    if (mesh->triangles.empty()) throw VOQHostError("the terrain surface has no triangle");
    // Checked before the callback, so that no writer starts on a damaged mesh.
    if (const std::string fault = mesh->Validate(); !fault.empty())
      throw VOQHostError("the terrain surface is damaged: " + fault);
    // The counts are stored now because the callback may take the mesh away, and ReportSurface
    // still needs them.
    vertices_ = mesh->vertices.size();
    triangles_ = mesh->triangles.size();
    mesh_ = std::move(mesh);
    if (surfaceBuilt) surfaceBuilt();

    VOQICldDistAnalysis_var analysis;
    if (surface->CreateDeviationAnalysis() != S_OK || surface->GetDeviationAnalysis(analysis) != S_OK || !analysis)
      throw VOQHostError("the terrain surface made no deviation analysis");
    VOQListValVOQISpecObject_var sources, targets;
    // The points measured are those of terrain_, the same terrain the surface was built on.
    sources.Append(terrain_);
    targets.Append(surface_);
    analysis->SetSources(sources);
    analysis->SetTargets(targets);
    analysis->SetNormal(1);
    double sampling = -1.0, threshold = -1.0;
    // Reads the settings back from the analysis. Accuracy and the two flags are kept, as
    // ReportSurface words its lines by them; sampling and threshold are only needed to make the
    // call.
    analysis->GetParameters(accuracy_, sampling, onlyOrtho_, absolute_, threshold);
    analysis_ = analysis;
    // An analysis that is already up to date is not computed a second time.
    if (analysis_ && !analysis_->IsUpToDate() && analysis_->Update() != S_OK)
      throw VOQHostError("deviation analysis failed: " + BuildMessage(analysis_));
    if (analysis->GetResult(deviation_) != S_OK) throw VOQHostError("the deviation analysis has no result");
  });
  progress.Update(1.0);
  surfaceSeconds_ = progress.Finish();
  surfaceMemory_ = VOQHostPeakMemory::Now();
  // Has to come before the tolerance test: a NaN could pass the comparison there and leave a
  // useless result without a word.
  for (double v : {deviation_.GetMinimum(), deviation_.GetMaximum(), deviation_.GetMean(),
                   deviation_.GetStandardDeviation()})
    if (!std::isfinite(v))
      throw VOQHostError("the deviation analysis gave figures that are not finite numbers: the coordinates of " +
                         VOQHostText::Escaped(common_.file) + " are too large to compute with");

  // The figures cover the whole terrain and do not tell which zone a point is in, so the bound is
  // the loosest tolerance: with 100 mm outside and zones of 20 and 250 mm it is 250.
  double largestTolerance = surfaceOptions_.toleranceMm;
  for (const auto& zone : zones_) largestTolerance = std::max(largestTolerance, zone.toleranceMm);
  // Signed distances can be worst at either end: a minimum of -130 and a maximum of 90 give 130.
  const double worst = std::max(std::fabs(deviation_.GetMinimum()), std::fabs(deviation_.GetMaximum()));
  if (worst > largestTolerance) {
    // Not an error: the results are still written, and the text is kept so that the report repeats
    // the notice.
    beyondTolerance_ = "the largest deviation, " + VOQHostReport::FormatNumber(worst, 3) + " mm, is above the " +
                       VOQHostReport::FormatNumber(largestTolerance, 3) + " mm allowed" +
                       (surfaceOptions_.detail < 5000 ? " (--detail " + std::to_string(surfaceOptions_.detail) +
                                                            " caps the vertices; 5000 lets the tolerance decide)"
                                                      : std::string());
    Notice("the surface leaves the tolerance: " + beyondTolerance_);
  }
}

std::shared_ptr<const VOQHostMesh> VOQHostTerrainModel::TakeSurfaceMesh() {
  // Leaves an empty mesh, not a null pointer, in the model. The model gives up its share, so the
  // memory is freed as soon as the takers drop theirs; a second call gets the empty mesh.
  return std::exchange(mesh_, std::make_shared<const VOQHostMesh>());
}

void VOQHostTerrainModel::ReportImport(VOQHostReport& report) const {
  report.Add("file read", file_.absolute);
  report.Add("format", file_.format);
  report.Add("crs", common_.crs);
  // A raster whose CRS was assumed is marked as such. A text has no place for a CRS, so the
  // model's is given without remark.
  report.Add("file crs", file_.crs.empty() && file_.format != "XYZ"
                             ? "none: taken to be " + fileCrs_
                             : fileCrs_);
  report.AddCount("points", importedPoints_);
  if (importOptions_.samplingPercent < 100.0) report.AddNumber("sampling", importOptions_.samplingPercent, 3, "%");
  report.AddStep("import", importSeconds_, importMemory_.peakBytes, importMemory_.residentBytes);
}

// Meant for after BuildSurface, whose stored counts and deviation figures it prints; it does not
// touch the mesh, which may be gone by then.
void VOQHostTerrainModel::ReportSurface(VOQHostReport& report) const {
  if (leftOutParts_ > 0) {
    report.AddCount("samples left out", leftOutSamples_);
    report.AddCount("parts left out", leftOutParts_);
  }
  report.AddCount("vertices", vertices_);
  report.AddCount("triangles", triangles_);
  report.AddNumber("tolerance", surfaceOptions_.toleranceMm, 3, "mm");
  report.AddCount("surface detail", static_cast<std::uint64_t>(surfaceOptions_.detail));
  if (!zones_.empty()) {
    // Made absolute so that the report still names the file when read from another folder.
    report.Add("zones file", fs::absolute(surfaceOptions_.zonesFile).string());
    report.AddCount("zones", zones_.size());
    for (std::size_t k = 0; k < zones_.size(); ++k)
      report.AddNumber("zone " + std::to_string(k + 1) + " tolerance", zones_[k].toleranceMm, 3, "mm");
  }
  report.Add("deviation measure", std::string(absolute_ ? "distance" : "signed distance (positive above)") +
                                      " of each point to the surface along the surface's normal; the tolerance bounds "
                                      "the vertical distance, which is never smaller");
  const auto measured = static_cast<std::uint64_t>(deviation_.GetNbPoints());
  // The larger of the two counts, so that the unsigned difference below cannot wrap: if 0
  // candidates came with 500 measured points, it would be 0 and not a huge number.
  const auto candidates = static_cast<std::uint64_t>(std::max(deviation_.GetNbCandidates(), deviation_.GetNbPoints()));
  report.AddCount("deviation points", measured);
  report.Add("deviation points not measured",
             VOQHostText::Count(candidates - measured) +
                 (onlyOrtho_ ? " (points without a perpendicular foot on the surface within " +
                                   VOQHostReport::FormatNumber(accuracy_, 3) + " mm: beyond its border or above a ridge)"
                             : std::string(" (points beyond the analysis' threshold)")));
  report.AddNumber("deviation minimum", deviation_.GetMinimum(), 3, "mm");
  report.AddNumber("deviation maximum", deviation_.GetMaximum(), 3, "mm");
  report.AddNumber("deviation mean", deviation_.GetMean(), 3, "mm");
  report.AddNumber("deviation standard deviation", deviation_.GetStandardDeviation(), 3, "mm");
  // The text is empty, and the entry absent, when the largest deviation stayed within the bound.
  if (!beyondTolerance_.empty()) report.Add("deviation beyond the tolerance", beyondTolerance_);
  report.AddStep("terrain surface and deviation", surfaceSeconds_, surfaceMemory_.peakBytes,
                 surfaceMemory_.residentBytes);
}
