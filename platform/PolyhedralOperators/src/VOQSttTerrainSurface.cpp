#include "VOQSttTerrainSurface.h"

#include <algorithm>
#include <numeric>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "VOQCldUniCell.h"
#include "VOQError.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactory.h"
#include "VOQGreedyTinBuilder.h"
#include "VOQLargeBlockAllocator.h"
#include "VOQSttFootprint.h"
#include "VOQSttZoneClassifier.h"
#include "VOQThreadPool.h"
#include "VOQTopData.h"
#include "VOQZEKProgressBar.h"

namespace {
[[noreturn]] void Refuse(const std::string& why) { throw VOQError("Terrain surface: " + why, "VOQSttTerrainSurface"); }

bool Positive(double v) { return std::isfinite(v) && v > 0.0; }

// Takes a body made for the result out of its factory again at scope exit unless dismissed:
// a surface that fails half-way (a refusal, a failed allocation) leaves nothing behind.
class PendingBody {
 public:
  PendingBody(VOQGeoFactory* factory, VOQBody* body) : factory_(factory), body_(body) {}
  ~PendingBody() {
    if (body_) factory_->Remove(body_);
  }
  PendingBody(const PendingBody&) = delete;
  PendingBody& operator=(const PendingBody&) = delete;
  void Dismiss() { body_ = nullptr; }

 private:
  VOQGeoFactory* factory_;
  VOQBody* body_;
};

// An allocator that leaves new elements of a vector uninitialised: the sample arrays are
// sized for every point of the cells and written once each, so zeroing them first would be
// a wasted pass over tens of megabytes. Large ones are in huge pages: the TIN kernel reads
// the heights in place, at random (the worst node of every triangle it evaluates).
template <class T>
struct Uninitialised : VOQLargeBlockAllocator<T> {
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
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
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

// The samples as the phases of Run hand them on: x, y, h hold the input coordinates until the
// working frame is known, then the working coordinates (u, v, w); px, py, pz keep the input
// positions for the vertices unless the frame is the input's own. Written by position into
// arrays of the cells' size, cut to the samples kept. One tolerance per sample only with
// zones (a single one when all are equal), one survey flag per sample only with survey points.
struct VOQSttTerrainSurface::Samples {
  Coordinates x, y, h;
  Coordinates px, py, pz;
  bool inputFrame = true;
  std::vector<double> tol;
  std::vector<std::uint8_t> imposed;
  bool anyImposed = false;
  std::vector<std::array<std::uint32_t, 2>> outline;  // the meshes' footprint (VOQSttFootprint)
  std::size_t n = 0;
  std::size_t total = 0;  // points of the cells, inactive ones included
  std::size_t seen = 0;   // points read so far, for the progress
  // With the footprint rule and zones: the sample of each point of each cell (from point 1),
  // -1 for a point left out.
  std::vector<std::vector<std::int32_t>> zoneSampleOf;
};

// The working frame: normal w (imposed, or that of the least-squares plane), axes u, v.
struct VOQSttTerrainSurface::Frame {
  Vec3 u, v, w;
};

void VOQSttTerrainSurface::Run() {
  CheckInputs();
  Report(0.0);
  Samples samples;
  VOQSttFootprint footprint;
  onFootprint_ = VOQSttFootprint::Applies(cells_);
  if (onFootprint_ && HasZones()) {
    samples.zoneSampleOf.resize(cells_.size());
    for (std::size_t k = 0; k < cells_.size(); ++k)
      if (cells_[k]) samples.zoneSampleOf[k].assign(static_cast<std::size_t>(cells_[k]->GetNbPoints(0)), -1);
  }
  GatherSamples(samples);
  if (onFootprint_) KeepFootprintSamples(samples, footprint);
  const Frame frame = WorkingFrame(samples);
  ProjectToFrame(samples, frame);
  if (onFootprint_) {
    VOQThreadPool pool(Threads());
    samples.outline = footprint.Outline(samples.x, samples.y, pool);
  }
  // One tolerance for all when they are equal, which the kernel reads faster.
  bool uniform = true;
  for (std::size_t i = 1; i < samples.tol.size() && uniform; ++i) uniform = samples.tol[i] == samples.tol[0];
  if (uniform) samples.tol.assign(1, samples.tol.empty() ? tolerance_ : samples.tol[0]);
  Report(0.1);
  const VOQGreedyTinBuilder::Result tin = BuildTin(samples);
  MakeBody(samples, tin);
}

void VOQSttTerrainSurface::CheckInputs() {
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
}

void VOQSttTerrainSurface::Report(double fraction) const {
  if (progress_ && progress_->Progress(fraction)) Refuse("interrupted");
}

bool VOQSttTerrainSurface::HasZones() const {
  return std::any_of(zones_.begin(), zones_.end(), [](VOQBody* zone) { return zone != nullptr; });
}

void VOQSttTerrainSurface::GatherSamples(Samples& s) {
  for (VOQCldUniCell* cell : cells_)
    if (cell) s.total += static_cast<std::size_t>(cell->GetNbPoints(0));
  s.anyImposed = std::any_of(imposed_.begin(), imposed_.end(), [](const Imposed& e) { return !e.indices.empty(); });
  const bool zoned = HasZones();
  s.x.resize(s.total);
  s.y.resize(s.total);
  s.h.resize(s.total);
  s.tol.resize(zoned ? s.total : 0);
  s.imposed.resize(s.anyImposed ? s.total : 0);
  VOQThreadPool pool(Threads());
  const std::unique_ptr<const VOQSttZoneClassifier> zones(zoned ? new VOQSttZoneClassifier(zones_) : nullptr);
  for (std::size_t k = 0; k < cells_.size(); ++k) {
    if (!cells_[k]) continue;
    if (zoned)
      GatherByZone(k, s, *zones);
    else
      GatherAll(k, s, pool);
  }
  s.x.resize(s.n);
  s.y.resize(s.n);
  s.h.resize(s.n);
  if (zoned) s.tol.resize(s.n);
  if (s.anyImposed) s.imposed.resize(s.n);
  s.anyImposed = std::find(s.imposed.begin(), s.imposed.end(), 1) != s.imposed.end();
  if (s.n < 3) Refuse("fewer than three usable samples (" + std::to_string(s.n) + ")");
}

// The survey flags of cell k by point number (index 0 unused), empty without survey points.
std::vector<std::uint8_t> VOQSttTerrainSurface::SurveyFlags(std::size_t k, int count) const {
  std::vector<std::uint8_t> survey(imposed_[k].indices.empty() ? 0 : static_cast<std::size_t>(count) + 1, 0);
  for (int i : imposed_[k].indices) survey[static_cast<std::size_t>(i)] = 1;
  return survey;
}

// Without zones every active point is kept: chunks of points on the pool, each written at its
// chunk's place, then closed up in order (reading a cell is const).
void VOQSttTerrainSurface::GatherAll(std::size_t k, Samples& s, VOQThreadPool& pool) {
  VOQCldUniCell* cell = cells_[k];
  const int count = cell->GetNbPoints(0);
  const std::vector<std::uint8_t> survey = SurveyFlags(k, count);
  constexpr int kGatherChunk = 1 << 16;
  const auto chunks = static_cast<std::size_t>((count + kGatherChunk - 1) / kGatherChunk);
  std::vector<std::size_t> kept(chunks, 0);
  std::vector<int> bad(chunks, 0);
  const std::size_t base = s.n;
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
      s.x[out] = xyz[0];
      s.y[out] = xyz[1];
      s.h[out] = xyz[2];
      if (s.anyImposed) s.imposed[out] = !survey.empty() && survey[static_cast<std::size_t>(i)] != 0 ? 1 : 0;
      ++out;
    }
    kept[c] = out - first;
  };
  // Batches of chunks between two progress reports.
  constexpr std::size_t kBatch = 16;
  for (std::size_t c0 = 0; c0 < chunks; c0 += kBatch) {
    Report(0.1 * static_cast<double>(s.seen + c0 * kGatherChunk) / static_cast<double>(s.total));
    pool.For(std::min(chunks, c0 + kBatch) - c0, [&](std::size_t c) { gather(c0 + c); });
  }
  for (std::size_t c = 0; c < chunks; ++c)
    if (bad[c] != 0) Refuse("point " + std::to_string(bad[c]) + " of cell " + std::to_string(k + 1) + " is not finite");
  for (std::size_t c = 0; c < chunks; ++c) {
    const std::size_t from = base + c * kGatherChunk;
    if (from != s.n) {
      const auto closeUp = [&](auto& v) { std::copy_n(v.data() + from, kept[c], v.data() + s.n); };
      closeUp(s.x);
      closeUp(s.y);
      closeUp(s.h);
      if (s.anyImposed) closeUp(s.imposed);
    }
    s.n += kept[c];
  }
  s.seen += static_cast<std::size_t>(count);
}

// With zones each point takes the tolerance of its zone, on this thread.
void VOQSttTerrainSurface::GatherByZone(std::size_t k, Samples& s, const VOQSttZoneClassifier& zones) {
  VOQCldUniCell* cell = cells_[k];
  const int count = cell->GetNbPoints(0);
  const std::vector<std::uint8_t> survey = SurveyFlags(k, count);
  const bool keepOutside = outside_ != 0;
  for (int i = 1; i <= count; ++i, ++s.seen) {
    if ((s.seen & 0xFFFF) == 0) Report(0.1 * static_cast<double>(s.seen) / static_cast<double>(s.total));
    if (!cell->IsPointActive(i)) continue;
    double xyz[3];
    if (FAILED(cell->GetPoint(i, xyz))) continue;
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2]))
      Refuse("point " + std::to_string(i) + " of cell " + std::to_string(k + 1) + " is not finite");
    const bool isSurvey = !survey.empty() && survey[static_cast<std::size_t>(i)] != 0;
    double t = ZoneTolerance(zones, xyz);
    if (t < 0.0) {
      if (!keepOutside && !isSurvey) continue;
      t = tolerance_;
    }
    if (!s.zoneSampleOf.empty()) s.zoneSampleOf[k][static_cast<std::size_t>(i - 1)] = static_cast<std::int32_t>(s.n);
    s.tol[s.n] = t;
    s.x[s.n] = xyz[0];
    s.y[s.n] = xyz[1];
    s.h[s.n] = xyz[2];
    if (s.anyImposed) s.imposed[s.n] = isSurvey ? 1 : 0;
    ++s.n;
  }
}

double VOQSttTerrainSurface::ZoneTolerance(const VOQSttZoneClassifier& zones, const double xyz[3]) const {
  const int zone = zones.Classify(xyz[0], xyz[1], xyz[2]);
  return zone >= 0 ? zoneTolerances_[static_cast<std::size_t>(zone)] : -1.0;
}

// The samples of the meshes' triangles; the others (points of no triangle, or whose every
// triangle lost a corner to the zones) lie off the footprint and are left out.
void VOQSttTerrainSurface::KeepFootprintSamples(Samples& s, VOQSttFootprint& footprint) const {
  std::vector<std::vector<std::int32_t>> sampleOf = std::move(s.zoneSampleOf);
  // Without zones the samples are the active points in order: a whole grid keeps them all.
  if (sampleOf.empty() && footprint.ReadWholeGrid(cells_, s.n)) return;
  if (sampleOf.empty()) {
    // Without zones every active point is a sample, in cell order.
    sampleOf.resize(cells_.size());
    std::int32_t next = 0;
    for (std::size_t k = 0; k < cells_.size(); ++k) {
      if (!cells_[k]) continue;
      const int count = cells_[k]->GetNbPoints(0);
      std::vector<std::int32_t>& of = sampleOf[k];
      if (cells_[k]->GetNbPoints(1) == count) {
        // Every point active (a raster's lattice, most meshes): the samples in point order.
        of.resize(static_cast<std::size_t>(count));
        std::iota(of.begin(), of.end(), next);
        next += count;
        continue;
      }
      of.assign(static_cast<std::size_t>(count), -1);
      for (int i = 1; i <= count; ++i)
        if (cells_[k]->IsPointActive(i)) of[static_cast<std::size_t>(i - 1)] = next++;
    }
  }
  VOQThreadPool pool(Threads());
  footprint.Read(cells_, sampleOf, pool);
  sampleOf = {};
  const std::vector<std::uint8_t> used = footprint.Used(s.n);
  if (std::find(used.begin(), used.end(), 0) == used.end()) return;
  std::vector<std::int32_t> number(s.n, -1);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < s.n; ++i) {
    if (!used[i]) continue;
    number[i] = static_cast<std::int32_t>(kept);
    s.x[kept] = s.x[i];
    s.y[kept] = s.y[i];
    s.h[kept] = s.h[i];
    if (!s.tol.empty()) s.tol[kept] = s.tol[i];
    if (!s.imposed.empty()) s.imposed[kept] = s.imposed[i];
    ++kept;
  }
  footprint.Renumber(number);
  s.n = kept;
  s.x.resize(kept);
  s.y.resize(kept);
  s.h.resize(kept);
  if (!s.tol.empty()) s.tol.resize(kept);
  if (!s.imposed.empty()) s.imposed.resize(kept);
  s.anyImposed = std::find(s.imposed.begin(), s.imposed.end(), 1) != s.imposed.end();
  if (s.n < 3) Refuse("fewer than three usable samples (" + std::to_string(s.n) + ")");
}

VOQSttTerrainSurface::Frame VOQSttTerrainSurface::WorkingFrame(const Samples& s) const {
  Vec3 w;
  if (hasDirection_) {
    w = {direction_.GetX(), direction_.GetY(), direction_.GetZ()};
    const double len = std::sqrt(Dot(w, w));
    if (!(len > 0.0) || !std::isfinite(len)) Refuse("the imposed direction has no length");
    w = Unit(w);
  } else {
    double c[3] = {0, 0, 0};
    for (std::size_t i = 0; i < s.n; ++i) {
      c[0] += s.x[i];
      c[1] += s.y[i];
      c[2] += s.h[i];
    }
    for (double& v : c) v /= static_cast<double>(s.n);
    double m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (std::size_t i = 0; i < s.n; ++i) {
      const double d[3] = {s.x[i] - c[0], s.y[i] - c[1], s.h[i] - c[2]};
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
  return {u, Cross(w, u), w};
}

// The vertical frame is the input frame itself (u = x, v = y, w = z exactly): the samples are
// used as they are. Otherwise the input positions are kept for the vertices.
void VOQSttTerrainSurface::ProjectToFrame(Samples& s, const Frame& f) const {
  s.inputFrame = f.w.x == 0.0 && f.w.y == 0.0 && f.w.z == 1.0;
  if (s.inputFrame) return;
  s.px = s.x;
  s.py = s.y;
  s.pz = s.h;
  for (std::size_t i = 0; i < s.n; ++i) {
    const Vec3 p{s.px[i], s.py[i], s.pz[i]};
    s.x[i] = Dot(p, f.u);
    s.y[i] = Dot(p, f.v);
    s.h[i] = Dot(p, f.w);
  }
}

VOQGreedyTinBuilder::Result VOQSttTerrainSurface::BuildTin(const Samples& s) const {
  VOQGreedyTinBuilder::Options options;
  options.maxVertices = static_cast<std::size_t>(std::ceil(static_cast<double>(s.n) * detail_ / 5000.0));
  options.threads = threads_;
  bool interrupted = false;
  if (progress_)
    options.progress = [this, &interrupted](double f) {
      if (progress_->Progress(0.1 + 0.9 * f)) interrupted = true;
      return interrupted;
    };
  VOQGreedyTinBuilder::Result r;
  try {
    const VOQGreedyTinBuilder builder(options);
    r = builder.Run({s.x, s.y, s.h, s.tol,
                     s.anyImposed ? std::span<const std::uint8_t>(s.imposed) : std::span<const std::uint8_t>(),
                     s.outline});
  } catch (const std::invalid_argument& error) {
    Refuse(error.what());
  } catch (const std::length_error& error) {
    Refuse(error.what());
  }
  if (interrupted || r.status == VOQGreedyTinBuilder::Status::Interrupted) Refuse("interrupted");
  return r;
}

// The kept samples at their input positions, one open shell along +w. The body leaves the
// factory again when any step fails, a failed allocation included.
void VOQSttTerrainSurface::MakeBody(const Samples& s, const VOQGreedyTinBuilder::Result& r) {
  VOQBody* body = VOQBody::Create(factory_);
  if (!body) Refuse("no body could be made");
  PendingBody pending(factory_, body);
  const Coordinates& vx = s.inputFrame ? s.x : s.px;
  const Coordinates& vy = s.inputFrame ? s.y : s.py;
  const Coordinates& vz = s.inputFrame ? s.h : s.pz;
  // The vertices' positions are read at their samples, scattered over the sample arrays, and
  // the triangles renumbered from 1: in chunks on the pool, then added in bulk.
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  VOQThreadPool pool(Threads());
  body->Reserve(static_cast<int>(r.vertices.size()), static_cast<int>(r.triangles.size()));
  {
    std::vector<VOQMathPoint, Uninitialised<VOQMathPoint>> positions(r.vertices.size());
    pool.For((positions.size() + kChunk - 1) / kChunk, [&](std::size_t chunk) {
      for (std::size_t v = chunk * kChunk, end = std::min(positions.size(), v + kChunk); v < end; ++v) {
        const std::size_t sample = r.vertices[v].sample;
        positions[v] = VOQMathPoint(vx[sample], vy[sample], vz[sample]);
      }
    });
    body->AddVertices(positions.data(), positions.size());
  }
  if (VOQFaultPoints::Hit("VOQSttTerrainSurface::MakeBody")) throw std::bad_alloc();
  std::vector<int> shell(r.triangles.size());
  {
    std::vector<std::array<int, 3>, Uninitialised<std::array<int, 3>>> corners(r.triangles.size());
    pool.For((corners.size() + kChunk - 1) / kChunk, [&](std::size_t chunk) {
      for (std::size_t t = chunk * kChunk, end = std::min(corners.size(), t + kChunk); t < end; ++t) {
        for (std::size_t k = 0; k < 3; ++k) corners[t][k] = static_cast<int>(r.triangles[t][k]) + 1;
        shell[t] = static_cast<int>(t) + 1;
      }
    });
    if (!body->AddTriangles(corners.data(), corners.size())) Refuse("a triangle of the surface was refused");
  }
  if (!body->AddShell(shell)) Refuse("the shell of the surface was refused");
  pending.Dismiss();
  if (topData_) topData_->Report("VOQSttTerrainSurface", body);
  body_ = body;
  nbSamples_ = static_cast<int>(s.n);
  maxError_ = r.maxAbsoluteError;
  maxRelativeError_ = r.maxRelativeError;
  nbAbove_ = static_cast<int>(r.samplesAboveTolerance);
  converged_ = r.status == VOQGreedyTinBuilder::Status::Converged;
  if (r.outlineCrossed) onFootprint_ = false;
  if (progress_) progress_->Progress(1.0);
}

std::size_t VOQSttTerrainSurface::Threads() const { return VOQGreedyTinBuilder::Threads(threads_); }
