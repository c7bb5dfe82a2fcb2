#include "VOQSttTerrainSurface.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "VOQCldUniCell.h"
#include "VOQError.h"
#include "VOQGeoFactory.h"
#include "VOQGreedyTinBuilder.h"
#include "VOQSttZoneClassifier.h"
#include "VOQTopData.h"
#include "VOQZEKProgressBar.h"

namespace {
[[noreturn]] void Refuse(const std::string& why) { throw VOQError("Terrain surface: " + why, "VOQSttTerrainSurface"); }

bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

// An allocator that leaves new elements of a vector uninitialised: the sample arrays are
// sized for every point of the cells and written once each, so zeroing them first would be
// a wasted pass over tens of megabytes.
template <class T>
struct Uninitialised : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = Uninitialised<U>;
  };
  Uninitialised() = default;
  template <class U>
  Uninitialised(const Uninitialised<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};
using Coordinates = std::vector<double, Uninitialised<double>>;

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
Vec3 Cross(const Vec3& a, const Vec3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Unit(const Vec3& a) {
  const double n = std::sqrt(Dot(a, a));
  return {a.x / n, a.y / n, a.z / n};
}

// Unit eigenvector of the smallest eigenvalue of a symmetric 3x3 matrix (cyclic Jacobi
// rotations; the covariance of the samples, so the normal of their least-squares plane).
Vec3 SmallestEigenvector(double a[3][3]) {
  double v[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int sweep = 0; sweep < 32; ++sweep) {
    const double off = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    if (off <= 1e-30 * (a[0][0] * a[0][0] + a[1][1] * a[1][1] + a[2][2] * a[2][2]) || off == 0.0) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
        for (int k = 0; k < 3; ++k) {
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {
          const double vkp = v[k][p], vkq = v[k][q];
          v[k][p] = c * vkp - s * vkq;
          v[k][q] = s * vkp + c * vkq;
        }
      }
  }
  int m = 0;
  for (int k = 1; k < 3; ++k)
    if (a[k][k] < a[m][m]) m = k;
  return Unit({v[0][m], v[1][m], v[2][m]});
}
}  // namespace

VOQSttTerrainSurface::VOQSttTerrainSurface(VOQGeoFactory* factory, VOQTopData* topData,
                                           const VOQListPtrVOQCldCell& cells, const VOQListPtrVOQBody& zones,
                                           const VOQRawColldouble& zoneTolerances)
    : factory_(factory), topData_(topData), zoneListsPaired_(zones.Size() == zoneTolerances.Size()) {
  for (VOQCldCell* cell : cells) cells_.push_back(dynamic_cast<VOQCldUniCell*>(cell));
  for (VOQBody* zone : zones) zones_.push_back(zone);
  for (double t : zoneTolerances) zoneTolerances_.push_back(t);
  imposed_.resize(cells_.size());
}

VOQSttTerrainSurface::~VOQSttTerrainSurface() {
  if (progress_) progress_->Release();
}

void VOQSttTerrainSurface::SetCallback(VOQZEKProgressBar* progress) {
  if (progress) progress->AddRef();
  if (progress_) progress_->Release();
  progress_ = progress;
}

void VOQSttTerrainSurface::SetParameters(double tolerance) { tolerance_ = tolerance; }

void VOQSttTerrainSurface::SetSurfaceDensity(int detail, int mode) {
  detail_ = detail;
  densityMode_ = mode;
}

void VOQSttTerrainSurface::ImposedDirection(const VOQMathVector& direction) {
  hasDirection_ = true;
  direction_ = direction;
}

void VOQSttTerrainSurface::SetDeformSurfaceToMesh(int deform, int keepBorder, int keepPoints) {
  deform_[0] = deform;
  deform_[1] = keepBorder;
  deform_[2] = keepPoints;
}

void VOQSttTerrainSurface::ForceOutSideWorkingZones(unsigned char on) { outside_ = on; }

void VOQSttTerrainSurface::ImposedPoints(int cell, const VOQRawCollint& indices, const VOQRawColldouble& weights) {
  if (cell < 1 || cell > static_cast<int>(imposed_.size())) {
    // Kept as an entry that Run refuses, so that the caller learns of it.
    imposed_.push_back({{-1}, {}});
    return;
  }
  Imposed& entry = imposed_[static_cast<std::size_t>(cell - 1)];
  entry.indices.assign(indices.begin(), indices.end());
  entry.weights.assign(weights.begin(), weights.end());
}

void VOQSttTerrainSurface::Run() {
  if (ran_) Refuse("the operator has already run");
  ran_ = true;
  if (!factory_) Refuse("no geometric factory");
  if (!Positive(tolerance_)) Refuse("the surface tolerance must be a positive length");
  if (detail_ < 10 || detail_ > 5000) Refuse("the surface detail must lie between 10 and 5000");
  if (!zoneListsPaired_) Refuse("the working zones and their tolerances do not pair up");
  for (std::size_t k = 0; k < zones_.size(); ++k)
    if (zones_[k] && !Positive(zoneTolerances_[k]))
      Refuse("working zone " + std::to_string(k + 1) + " has no positive tolerance");
  if (imposed_.size() != cells_.size()) Refuse("imposed points given for a cell that is not an input");
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    const Imposed& entry = imposed_[k];
    if (entry.indices.size() != entry.weights.size())
      Refuse("imposed points of cell " + std::to_string(k + 1) + " and their weights do not pair up");
    for (std::size_t i = 0; i < entry.indices.size(); ++i)
      if (!cells_[k] || !cells_[k]->IsPointActive(entry.indices[i]) || !Positive(entry.weights[i]))
        Refuse("imposed point " + std::to_string(entry.indices[i]) + " of cell " + std::to_string(k + 1) +
               " is no active point with a positive weight");
  }

  auto report = [this](double fraction) {
    if (progress_ && progress_->Progress(fraction)) Refuse("interrupted");
  };
  report(0.0);

  // Samples with their tolerance; positions kept for the vertices of the result.
  bool anyZone = false;
  for (VOQBody* zone : zones_) anyZone = anyZone || zone;
  const bool keepOutside = !anyZone || outside_ != 0;
  std::size_t total = 0;
  for (VOQCldUniCell* cell : cells_)
    if (cell) total += static_cast<std::size_t>(cell->GetNbPoints(0));
  // x, y, h hold the input coordinates until the working plane is known. Written by
  // position into arrays of the cells' size, cut to the samples kept at the end. One
  // tolerance per sample only with zones, one survey flag per sample only with survey points.
  bool anyImposed = false;
  for (const Imposed& entry : imposed_) anyImposed = anyImposed || !entry.indices.empty();
  Coordinates x(total), y(total), h(total);
  std::vector<double> tol(anyZone ? total : 0);
  std::vector<std::uint8_t> imposed(anyImposed ? total : 0);
  std::size_t n = 0, seen = 0;
  std::vector<std::uint8_t> survey;
  const std::unique_ptr<const VOQSttZoneClassifier> classifier(anyZone ? new VOQSttZoneClassifier(zones_) : nullptr);
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    VOQCldUniCell* cell = cells_[k];
    if (!cell) continue;
    const int count = cell->GetNbPoints(0);
    survey.assign(imposed_[k].indices.empty() ? 0 : static_cast<std::size_t>(count) + 1, 0);
    for (int i : imposed_[k].indices) survey[static_cast<std::size_t>(i)] = 1;
    if (!anyZone) {
      // Without zones every active point is kept: chunks of points on several threads, each
      // written at its chunk's place, then closed up in order (reading a cell is const).
      // Zones are classified on this thread only.
      constexpr int kGatherChunk = 1 << 16;
      const auto chunks = static_cast<std::size_t>((count + kGatherChunk - 1) / kGatherChunk);
      std::vector<std::size_t> kept(chunks, 0);
      std::vector<int> bad(chunks, 0);
      const std::size_t base = n;
      const auto gather = [&](std::size_t c) {
        const int lo = static_cast<int>(c) * kGatherChunk + 1, hi = std::min(count, lo + kGatherChunk - 1);
        std::size_t out = base + static_cast<std::size_t>(lo - 1);
        const std::size_t first = out;
        for (int i = lo; i <= hi; ++i) {
          double xyz[3];
          if (!cell->IsPointActive(i) || FAILED(cell->GetPoint(i, xyz))) continue;
          if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) {
            bad[c] = i;
            break;
          }
          x[out] = xyz[0];
          y[out] = xyz[1];
          h[out] = xyz[2];
          if (anyImposed) imposed[out] = !survey.empty() && survey[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
          ++out;
        }
        kept[c] = out - first;
      };
      // Batches of chunks between two progress reports, each on up to 8 threads.
      constexpr std::size_t kBatch = 16;
      for (std::size_t c0 = 0; c0 < chunks; c0 += kBatch) {
        report(0.1 * static_cast<double>(seen + c0 * kGatherChunk) / static_cast<double>(total));
        const std::size_t c1 = std::min(chunks, c0 + kBatch);
        const std::size_t threads = std::min<std::size_t>({8, std::max(1U, std::thread::hardware_concurrency()), c1 - c0});
        std::atomic<std::size_t> next{c0};
        const auto run = [&] {
          for (std::size_t c; (c = next.fetch_add(1)) < c1;) gather(c);
        };
        std::vector<std::thread> pool;
        for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run);
        run();
        for (std::thread& t : pool) t.join();
      }
      for (std::size_t c = 0; c < chunks; ++c)
        if (bad[c] != 0)
          Refuse("point " + std::to_string(bad[c]) + " of cell " + std::to_string(k + 1) + " is not finite");
      for (std::size_t c = 0; c < chunks; ++c) {
        const std::size_t from = base + c * kGatherChunk;
        if (from != n) {
          const auto closeUp = [&](auto& v) { std::copy_n(v.data() + from, kept[c], v.data() + n); };
          closeUp(x);
          closeUp(y);
          closeUp(h);
          if (anyImposed) closeUp(imposed);
        }
        n += kept[c];
      }
      seen += static_cast<std::size_t>(count);
      continue;
    }
    for (int i = 1; i <= count; ++i, ++seen) {
      if ((seen & 0xFFFF) == 0) report(0.1 * static_cast<double>(seen) / static_cast<double>(total));
      if (!cell->IsPointActive(i)) continue;
      double xyz[3];
      if (FAILED(cell->GetPoint(i, xyz))) continue;
      if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
        Refuse("point " + std::to_string(i) + " of cell " + std::to_string(k + 1) + " is not finite");
      const bool isSurvey = !survey.empty() && survey[static_cast<std::size_t>(i)] != 0;
      if (anyZone) {
        const int zone = classifier->Classify(xyz[0], xyz[1], xyz[2]);
        double t = zone >= 0 ? zoneTolerances_[static_cast<std::size_t>(zone)] : -1.0;
        if (t < 0.0) {
          if (!keepOutside && !isSurvey) continue;
          t = tolerance_;
        }
        tol[n] = t;
      }
      x[n] = xyz[0];
      y[n] = xyz[1];
      h[n] = xyz[2];
      if (anyImposed) imposed[n] = isSurvey ? 1 : 0;
      ++n;
    }
  }
  x.resize(n);
  y.resize(n);
  h.resize(n);
  if (anyZone) tol.resize(n);
  if (anyImposed) imposed.resize(n);
  anyImposed = std::find(imposed.begin(), imposed.end(), 1) != imposed.end();
  if (n < 3) Refuse("fewer than three usable samples (" + std::to_string(n) + ")");

  // The working plane: normal w (imposed, or that of the least-squares plane), axes u, v.
  Vec3 w;
  if (hasDirection_) {
    w = {direction_.GetX(), direction_.GetY(), direction_.GetZ()};
    const double len = std::sqrt(Dot(w, w));
    if (!(len > 0.0) || !std::isfinite(len)) Refuse("the imposed direction has no length");
    w = Unit(w);
  } else {
    double c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
      c[0] += x[i];
      c[1] += y[i];
      c[2] += h[i];
    }
    for (double& v : c) v /= static_cast<double>(n);
    double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i < n; ++i) {
      const double d[3] = {x[i] - c[0], y[i] - c[1], h[i] - c[2]};
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) m[a][b] += d[a] * d[b];
    }
    w = SmallestEigenvector(m);
    // Up when the plane is not vertical; otherwise towards +y, then +x (components below
    // 1e-12 count as rounding noise of the rotations).
    constexpr double kFlat = 1e-12;
    const double side = std::fabs(w.z) > kFlat ? w.z : (std::fabs(w.y) > kFlat ? w.y : w.x);
    if (side < 0.0) w = {-w.x, -w.y, -w.z};
  }
  Vec3 e{1, 0, 0};
  if (std::fabs(w.y) < std::fabs(w.x) && std::fabs(w.y) <= std::fabs(w.z)) e = {0, 1, 0};
  else if (std::fabs(w.z) < std::fabs(w.x) && std::fabs(w.z) < std::fabs(w.y)) e = {0, 0, 1};
  const double ew = Dot(e, w);
  const Vec3 u = Unit({e.x - ew * w.x, e.y - ew * w.y, e.z - ew * w.z});
  const Vec3 v = Cross(w, u);

  // The vertical plane is the input frame itself (u = x, v = y, w = z exactly): the samples
  // are used as they are. Otherwise the input positions are kept for the vertices.
  const bool inputFrame = w.x == 0.0 && w.y == 0.0 && w.z == 1.0;
  Coordinates px, py, pz;
  if (!inputFrame) {
    px = x;
    py = y;
    pz = h;
    for (std::size_t i = 0; i < n; ++i) {
      const Vec3 p{px[i], py[i], pz[i]};
      x[i] = Dot(p, u);
      y[i] = Dot(p, v);
      h[i] = Dot(p, w);
    }
  }
  const Coordinates& vx = inputFrame ? x : px;
  const Coordinates& vy = inputFrame ? y : py;
  const Coordinates& vz = inputFrame ? h : pz;
  // One tolerance for all when they are equal, which the kernel reads faster.
  bool uniform = true;
  for (std::size_t i = 1; i < tol.size() && uniform; ++i) uniform = tol[i] == tol[0];
  if (uniform) tol.assign(1, tol.empty() ? tolerance_ : tol[0]);
  report(0.1);

  // Greedy insertion.
  VOQGreedyTinBuilder::Options options;
  options.maxVertices = static_cast<std::size_t>(std::ceil(static_cast<double>(n) * detail_ / 5000.0));
  bool interrupted = false;
  if (progress_)
    options.progress = [this, &interrupted](double f) {
      if (progress_->Progress(0.1 + 0.9 * f)) interrupted = true;
      return interrupted;
    };
  const std::vector<std::uint8_t> none;
  VOQGreedyTinBuilder::Result r;
  try {
    const VOQGreedyTinBuilder builder(options);
    r = builder.Run({x, y, h, tol, anyImposed ? std::span<const std::uint8_t>(imposed) : std::span<const std::uint8_t>()});
  } catch (const std::invalid_argument& error) {
    Refuse(error.what());
  } catch (const std::length_error& error) {
    Refuse(error.what());
  }
  if (interrupted || r.status == VOQGreedyTinBuilder::Status::Interrupted) Refuse("interrupted");

  // The body: kept samples at their input positions, one open shell along +w.
  VOQBody* body = VOQBody::Create(factory_);
  if (!body) Refuse("no body could be made");
  body->Reserve(static_cast<int>(r.vertices.size()), static_cast<int>(r.triangles.size()));
  for (const VOQGreedyTinBuilder::Vertex& vertex : r.vertices)
    body->AddVertex(VOQMathPoint(vx[vertex.sample], vy[vertex.sample], vz[vertex.sample]));
  std::vector<int> shell;
  shell.reserve(r.triangles.size());
  for (const auto& t : r.triangles) {
    const int made = body->AddTriangle(static_cast<int>(t[0]) + 1, static_cast<int>(t[1]) + 1, static_cast<int>(t[2]) + 1);
    if (made == 0) {
      factory_->Remove(body);
      Refuse("a triangle of the surface was refused");
    }
    shell.push_back(made);
  }
  if (!body->AddShell(shell)) {
    factory_->Remove(body);
    Refuse("the shell of the surface was refused");
  }
  if (topData_) topData_->Report("VOQSttTerrainSurface", body);
  body_ = body;
  nbSamples_ = static_cast<int>(n);
  maxError_ = r.maxAbsoluteError;
  maxRelativeError_ = r.maxRelativeError;
  nbAbove_ = static_cast<int>(r.samplesAboveTolerance);
  converged_ = r.status == VOQGreedyTinBuilder::Status::Converged;
  if (progress_) progress_->Progress(1.0);
}
