#include "VOQGreedyTinBuilder.h"

#include "VOQTinLattice.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

constexpr std::int32_t kNone = -1;

// Sample states (bits).
constexpr std::uint8_t kDuplicate = 1;  // same (x, y) as an earlier sample, or a lattice hole: skipped
constexpr std::uint8_t kVertex = 2;     // a vertex of the triangulation
constexpr std::uint8_t kImposed = 4;    // must become a vertex

// Work between two polls of the progress callback, in samples handled.
constexpr std::size_t kPollWork = 65536;

// Helper threads: at most this many threads in all, and only for loops over at least
// kChunk samples, cut in chunks of kChunk.
constexpr std::size_t kMaxThreads = 8;
constexpr std::size_t kChunk = 16384;
constexpr std::size_t kMinParallelChunks = 4;

// Prefetch distance, in samples, when reading the samples of a triangle.
constexpr std::int32_t kAhead = 16;

// A lattice triangle whose box holds more nodes than this is scanned in parallel row bands.
constexpr std::int64_t kParallelNodes = 4 * static_cast<std::int64_t>(kChunk);

// Scan team of the lattice insertions: this many helpers, which wait for work by spinning
// (an insertion takes a few microseconds, far less than waking a sleeping thread), used
// from this many nodes on. The triangles of a new vertex's star are cut into bands of
// about kBandNodes nodes of their boxes, taken by any member of the team.
constexpr std::size_t kScanHelpers = 3;
constexpr std::size_t kScanTeamNodes = 4 * kChunk;
constexpr std::int64_t kBandNodes = 768;
// The bands of a triangle whose box holds more than kParallelNodes nodes.
constexpr std::int64_t kLargeBandNodes = 4096;
// A star whose triangles' boxes hold fewer nodes than this is scanned on this thread alone:
// handing it over would cost more than it saves.
constexpr std::int64_t kTeamStarNodes = 1536;

inline void Pause()
{
#if defined(__SSE2__)
    _mm_pause();
#endif
}

inline std::int32_t Next(std::int32_t e) { return e % 3 == 2 ? e - 2 : e + 1; }
inline std::int32_t Prev(std::int32_t e) { return e % 3 == 0 ? e + 2 : e - 1; }

// Exact sign of the orientation of (a, b, c): +1 counter-clockwise, -1 clockwise, 0 collinear.
inline int Orient(double ax, double ay, double bx, double by, double cx, double cy)
{
    return static_cast<int>(CGAL::orientation(Point(ax, ay), Point(bx, by), Point(cx, cy)));
}

// Exact: d strictly inside the circle through the counter-clockwise triangle (a, b, c).
inline bool InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    return CGAL::side_of_oriented_circle(Point(ax, ay), Point(bx, by), Point(cx, cy), Point(dx, dy)) ==
           CGAL::ON_POSITIVE_SIDE;
}

// The same two tests for points with whole coordinates below 2^24 in magnitude (the lattice
// path with square steps), exact in 64-bit and 128-bit integers: no filter to fail on the
// many cocircular points of a grid.
inline int OrientWhole(double ax, double ay, double bx, double by, double cx, double cy)
{
    const auto abx = static_cast<std::int64_t>(bx - ax), aby = static_cast<std::int64_t>(by - ay);
    const auto acx = static_cast<std::int64_t>(cx - ax), acy = static_cast<std::int64_t>(cy - ay);
    const std::int64_t d = abx * acy - aby * acx;
    return (d > 0) - (d < 0);
}

// The in-circle test for them, with the lifts and the determinant in Wide: __int128 for
// any such coordinates; std::int64_t for coordinates in [0, 2^14) (a lattice of at most
// 2^14 nodes a side), where differences stay below 2^14, lifts and 2 x 2 minors below
// 2^29, and the determinant below 2^60.
template <class Wide>
inline bool InCircleWhole(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy)
{
    const auto adx = static_cast<std::int64_t>(ax - dx), ady = static_cast<std::int64_t>(ay - dy);
    const auto bdx = static_cast<std::int64_t>(bx - dx), bdy = static_cast<std::int64_t>(by - dy);
    const auto cdx = static_cast<std::int64_t>(cx - dx), cdy = static_cast<std::int64_t>(cy - dy);
    const Wide alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy, clift = cdx * cdx + cdy * cdy;
    const Wide det = alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) +
                     clift * (adx * bdy - bdx * ady);
    return det > 0;
}

// Spreads the 16 low bits of v to the even bits of the result (Morton interleaving).
inline std::uint32_t Spread(std::uint32_t v)
{
    v &= 0xFFFFu;
    v = (v | v << 8) & 0x00FF00FFu;
    v = (v | v << 4) & 0x0F0F0F0Fu;
    v = (v | v << 2) & 0x33333333u;
    v = (v | v << 1) & 0x55555555u;
    return v;
}

// Asks the kernel to back [p, p + bytes) with huge pages: the large arrays are read in
// an order that a page table of 4 KiB pages serves badly (a TLB miss per few samples).
// Only untouched memory gets huge pages at once, hence the advice before any write.
void AdviseHuge(const void* p, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1), to = (begin + bytes) & ~(kHuge - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

// Reserves room for n elements in v, in huge pages.
template <class T>
void ReserveHuge(std::vector<T>& v, std::size_t n)
{
    v.reserve(n);
    AdviseHuge(v.data(), v.capacity() * sizeof(T));
}

// n elements left uninitialised (pages are only committed when written), in huge pages.
template <class T>
std::unique_ptr<T[]> AllocateHuge(std::size_t n)
{
    std::unique_ptr<T[]> p = std::make_unique_for_overwrite<T[]>(n);
    AdviseHuge(p.get(), n * sizeof(T));
    return p;
}

// Corners of the convex hull of points sorted by u then v, counter-clockwise (Andrew's
// monotone chain); turn(a, b, c) is the exact sign of the orientation of three of them.
// Collinear points are dropped, so only strict corners remain.
template <class TurnSign>
std::vector<std::int32_t> MonotoneChain(const std::vector<std::int32_t>& sorted, TurnSign turn)
{
    std::vector<std::int32_t> h(2 * sorted.size() + 1);
    std::size_t k = 0;
    for (std::int32_t p : sorted)
    {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p) <= 0)
            --k;
        h[k++] = p;
    }
    const std::size_t lower = k + 1;
    for (std::size_t j = sorted.size() - 1; j-- > 0;)
    {
        const std::int32_t p = sorted[j];
        while (k >= lower && turn(h[k - 2], h[k - 1], p) <= 0)
            --k;
        h[k++] = p;
    }
    h.resize(k - 1);
    return h;
}

std::invalid_argument SampleError(std::size_t i, const char* what)
{
    return std::invalid_argument("VOQGreedyTinBuilder: sample " + std::to_string(i) + ": " + what);
}
}  // namespace

// The state of one run: samples in flat arrays, a half-edge triangulation, the samples
// of every triangle and the priority queue.
//
// Samples are kept in Z order (Morton order of their position), so that the samples of
// a triangle lie in few runs of memory, as one record of position and height each.
//
// Triangles: triangle t has the half-edges 3t, 3t+1, 3t+2; half-edge e goes from vertex
// Vert(e) to Vert(Next(e)), counter-clockwise around t; Twin(e) is the opposite half-edge
// in the neighbour, or kNone on the hull. Both are kept in the triangle's record (tri[t]),
// with its worst sample. Triangle numbers are never freed: an insertion
// or a flip rewrites the triangles it replaces in place and appends the others.
//
// Samples of a triangle: every sample that is not a vertex (nor a duplicate) belongs to
// one triangle that contains it, and the numbers of a triangle's samples are contiguous
// in the pool (samplesOf[t]). Re-assignment writes the new triangles'
// ranges at the end of the pool; the ranges left behind are reclaimed by compacting the
// pool when it is full. Contiguous ranges are read as streams, where linked lists would
// make every sample a dependent cache miss.
// The triangles of the star of a new vertex have that vertex at position 2, which the
// re-assignment walk relies on.
//
// Lattice path: when the samples lie on a regular lattice (VOQTinLattice), a sample is a
// lattice node (its number j * width + i), nothing is sorted and no triangle keeps a list:
// a triangle is evaluated by scanning its nodes over the lattice. The triangulation then
// works in the lattice's coordinates (u = i, v = j * aspect), exact images of the nodes.
//
// Hidden from the library's exports: its many small members are then called directly
// (or inlined) rather than through the procedure linkage table.
struct __attribute__((visibility("hidden"))) VOQGreedyTinBuilder::Work
{
    struct SampleRecord
    {
        double x;
        double y;
        double h;
    };

    // What an insertion reads or writes of a triangle, on one cache line: the legalization
    // reaches the neighbours at random, one miss each. The samples of the vertices give
    // their lattice positions without a look-up of the vertex (a miss more per edge tested).
    // The sample of the vertex across each edge spares the edge tests of the legalization
    // the neighbour's record: it is only read when the edge flips.
    struct alignas(64) TriangleData
    {
        std::int32_t vert[3];   // vertices, counter-clockwise: half-edge 3t + k starts at vert[k]
        std::int32_t node[3];   // the sample of each vertex (a node on the lattice path)
        std::int32_t twin[3];   // opposite half-edge of half-edge 3t + k, kNone on the hull
        std::int32_t across[3]; // sample of the neighbour's vertex opposite edge k, kNone on the hull
        std::int32_t worst;     // sample with the largest relative error, kNone when none
        std::int32_t above;     // samples with relative error > 1
        double worstErr;        // its relative error (0 when no sample)
    };
    static_assert(sizeof(TriangleData) == 64);

    // Priority queue entry: a triangle with a sample above tolerance and its worst error;
    // the largest error first, then the lower triangle number.
    struct alignas(16) Entry
    {
        double err;
        std::int32_t tri;
        bool operator<(const Entry& o) const { return err < o.err || (err == o.err && tri > o.tri); }
    };

    // A pool range whose samples wait for re-assignment.
    struct Range
    {
        std::size_t start;
        std::int32_t count;
    };

    const Options& options;
    Samples input;

    // Lattice path: the nodes; whole: the working coordinates are whole numbers (square
    // steps), tested in integers.
    bool lattice = false;
    bool whole = false;
    bool small = false;  // whole, and sides of at most 2^14 nodes: in-circle tests in 64 bits
    std::int32_t width32 = 1;  // nodes per row
    VOQTinLattice grid;

    int Turn(double ax, double ay, double bx, double by, double cx, double cy) const
    {
        return whole ? OrientWhole(ax, ay, bx, by, cx, cy) : Orient(ax, ay, bx, by, cx, cy);
    }
    std::vector<VOQTinLattice::Worst> bands;
    std::vector<VOQTinLattice::Prepared> prepared;

    // Scan team (lattice path, during the insertions). A batch is a list of bands (star
    // triangle, first and last row); its state word packs the batch number (high 32 bits),
    // the number of bands (16 bits) and the next band to take (low 16 bits), so that a
    // helper late for one batch can never take a band of the next. A band's result goes
    // to its own slot; the bands are merged in order, so the result is that of one scan.
    struct Band
    {
        std::uint32_t k;
        std::int64_t j0, j1;
    };
    static constexpr std::size_t kMaxBands = 0xFFFF;
    std::vector<Band> teamBands;
    std::vector<VOQTinLattice::Worst> teamOut;
    // Each on a cache line of its own: the helpers read teamState all the time, and no
    // write of this thread to a neighbouring field should take that line from them.
    alignas(64) std::atomic<std::uint64_t> teamState{0};
    alignas(64) std::atomic<std::uint32_t> teamDone{0};
    alignas(64) std::atomic<bool> teamStop{false};
    alignas(64) std::vector<std::thread> team;

    // Samples, in Z order (scattered path); per node, state only (lattice path).
    std::vector<SampleRecord> rec;     // position and height
    std::vector<double> invTol;        // 1 / tolerance; empty when one tolerance applies to all
    double invTol0 = 1.0;              // 1 / the tolerance that applies to all
    std::vector<std::int32_t> orig;    // input number
    std::vector<std::uint32_t> zkey;   // Z key (set-up only)
    std::vector<std::uint8_t> state;   // kDuplicate | kVertex | kImposed
    std::size_t distinct = 0;

    // Vertices: working position, height and (lattice path) node indices, together since
    // they are read together at random; and the sample of each.
    struct VertexData
    {
        double x, y, h;
        std::int32_t i, j;
    };
    std::vector<VertexData> vtx;
    // The heights alone, 8 to a cache line: the scans of a star read those of its vertices,
    // which no other step of the lattice path reads.
    std::vector<double> vheight;
    std::vector<std::int32_t> vsample;

    // Triangles.
    std::vector<TriangleData> tri;
    std::vector<Range> samplesOf;  // scattered path: the pool range of each triangle's samples
    // Queue position of each triangle, kNone when not queued: apart from the records, as
    // the heap's moves write it at random and the array stays in cache.
    std::vector<std::int32_t> heapPos;
    std::int32_t& Vert(std::int32_t e) { return tri[static_cast<std::size_t>(e / 3)].vert[e % 3]; }
    std::int32_t Vert(std::int32_t e) const { return tri[static_cast<std::size_t>(e / 3)].vert[e % 3]; }
    // A vertex of a triangle: its number and its sample.
    struct Corner
    {
        std::int32_t v, node;
    };
    Corner At(std::int32_t e) const
    {
        const TriangleData& d = tri[static_cast<std::size_t>(e / 3)];
        return {d.vert[e % 3], d.node[e % 3]};
    }
    // Sample of the vertex across half-edge e, kNone on the hull.
    std::int32_t Across(std::int32_t e) const { return tri[static_cast<std::size_t>(e / 3)].across[e % 3]; }
    std::int32_t& Twin(std::int32_t e) { return tri[static_cast<std::size_t>(e / 3)].twin[e % 3]; }
    std::int32_t Twin(std::int32_t e) const { return tri[static_cast<std::size_t>(e / 3)].twin[e % 3]; }
    std::int32_t lastWritten = kNone;

    // Sample pool and its spare buffer for compaction.
    std::unique_ptr<std::int32_t[]> pool, spare;
    std::size_t poolCap = 0, spareCap = 0;
    std::size_t poolEnd = 0;

    // Max-heap of the triangles above tolerance, each at most once (heapPos: its
    // position, kNone when not queued): updated in place when a triangle changes, so that
    // the heap stays as small as the triangles above tolerance and mostly in cache.
    // Entry 1 (the root's first child) starts a cache line, so that the four children of
    // every entry share one line.
    std::unique_ptr<Entry[]> queueStore;
    Entry* queue = nullptr;
    std::size_t queueSize = 0, queueCap = 0;

    // Room for n entries in the heap.
    void HeapReserve(std::size_t n)
    {
        if (n <= queueCap)
            return;
        n = std::max(n, 2 * queueCap);
        std::unique_ptr<Entry[]> store = AllocateHuge<Entry>(n + 4);
        Entry* at = store.get();
        while (reinterpret_cast<std::uintptr_t>(at + 1) % 64 != 0)
            ++at;
        std::copy_n(queue, queueSize, at);
        queueStore = std::move(store);
        queue = at;
        queueCap = n;
    }
    std::size_t aboveTotal = 0;

    // Ranges of the triangles an insertion destroys.
    std::vector<Range> gathered;
    std::vector<std::int32_t> flips;

    // Star of the new vertex: triangles counter-clockwise, ray i = vertex i of the star
    // minus the new vertex (one more ray than triangles), plane slopes per triangle.
    std::vector<std::int32_t> fan;
    std::vector<double> rayX, rayY, slopeX, slopeY;
    // Figures per chunk (see Distribute) and new triangle, chunk-major.
    std::vector<std::int32_t> chunkCount, chunkWorst, chunkAbove;
    std::vector<double> chunkErr;
    std::vector<std::size_t> chunkPos;
    std::vector<std::size_t> rangeFirst;  // position of each gathered range in the sequence
    std::unique_ptr<std::uint32_t[]> movingTo;  // new triangle (index into fan) of each gathered sample
    std::size_t movingCap = 0;

    // Progress.
    std::size_t work = 0;
    double reported = 0.0;
    std::size_t insertions = 0;
    std::size_t aboveInitial = 0;
    std::size_t budgetInsertions = 0;

    // Helper threads for the large loops (set-up, early insertions, measurement): they
    // take fixed-size chunks of a loop from a counter, and every chunk does the same work
    // whichever thread runs it, so the result does not depend on the number of threads.
    // They never call the progress callback.
    std::vector<std::thread> helpers;
    std::mutex helperMutex;
    std::condition_variable helperWake, helperDone;
    const std::function<void(std::size_t)>* job = nullptr;
    std::size_t jobChunks = 0;
    std::atomic<std::size_t> nextChunk{0};
    std::size_t generation = 0, busy = 0;
    bool quit = false;
    std::mutex failureMutex;
    std::exception_ptr failure;

    explicit Work(const Options& o) : options(o) {}

    ~Work()
    {
        StopTeam();
        {
            std::lock_guard<std::mutex> lock(helperMutex);
            quit = true;
        }
        helperWake.notify_all();
        for (std::thread& t : helpers)
            t.join();
    }

    void Helper()
    {
        std::size_t seen = 0;
        for (;;)
        {
            std::unique_lock<std::mutex> lock(helperMutex);
            helperWake.wait(lock, [&] { return quit || generation != seen; });
            if (quit)
                return;
            seen = generation;
            const std::function<void(std::size_t)>& f = *job;
            const std::size_t chunks = jobChunks;
            lock.unlock();
            RunTaken(chunks, f);
            lock.lock();
            if (--busy == 0)
                helperDone.notify_one();
        }
    }

    // Runs f(c) for every chunk c in [0, chunks), in order on this thread when they are
    // few, else on the helpers too.
    // The callable is only wrapped (by reference, without allocation) for the helpers:
    // the many small calls of the insertions stay plain loops.
    template <class F>
    void RunChunks(std::size_t chunks, F&& f)
    {
        if (chunks < kMinParallelChunks)
        {
            for (std::size_t c = 0; c < chunks; ++c)
                f(c);
            return;
        }
        ForChunks(chunks, std::function<void(std::size_t)>(std::ref(f)));
    }

    // Runs f(c) for every chunk c in [0, chunks), on the helpers and this thread.
    void ForChunks(std::size_t chunks, const std::function<void(std::size_t)>& f)
    {
        if (chunks > 1 && helpers.empty())
        {
            const std::size_t n = std::min<std::size_t>(kMaxThreads, std::thread::hardware_concurrency());
            for (std::size_t i = 1; i < n; ++i)
                helpers.emplace_back([this] { Helper(); });
        }
        if (chunks <= 1 || helpers.empty())
        {
            for (std::size_t c = 0; c < chunks; ++c)
                f(c);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(helperMutex);
            job = &f;
            jobChunks = chunks;
            nextChunk.store(0);
            busy = helpers.size();
            ++generation;
        }
        helperWake.notify_all();
        RunTaken(chunks, f);
        std::unique_lock<std::mutex> lock(helperMutex);
        helperDone.wait(lock, [&] { return busy == 0; });
        if (failure)
            std::rethrow_exception(std::exchange(failure, nullptr));
    }

    // Takes chunks from the counter until none is left; the first error of any thread is
    // kept for the caller, and the other chunks are skipped.
    void RunTaken(std::size_t chunks, const std::function<void(std::size_t)>& f)
    {
        for (std::size_t c; (c = nextChunk.fetch_add(1)) < chunks;)
        {
            try
            {
                f(c);
            }
            catch (...)
            {
                std::lock_guard<std::mutex> lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                nextChunk.store(chunks);
            }
        }
    }

    void StartTeam()
    {
        const std::size_t cores = std::thread::hardware_concurrency();
        // Spinning helpers need cores of their own: none on a machine of few cores.
        if (!lattice || grid.Nodes() < kScanTeamNodes || cores <= kScanHelpers || !team.empty())
            return;
        teamStop.store(false);
        for (std::size_t i = 0; i < kScanHelpers; ++i)
            team.emplace_back([this] { TeamMember(); });
    }

    void StopTeam()
    {
        teamStop.store(true);
        for (std::thread& t : team)
            t.join();
        team.clear();
    }

    void TeamMember()
    {
        std::uint64_t seen = 0;
        for (std::uint32_t idle = 0;;)
        {
            const std::uint64_t v = teamState.load(std::memory_order_acquire);
            if ((v >> 32) != seen)
            {
                seen = v >> 32;
                TakeBands();
                idle = 0;
                continue;
            }
            if (teamStop.load(std::memory_order_relaxed))
                return;
            // Long without work (a progress callback, a large scan on the other helpers):
            // let other threads run.
            if (++idle > 4096)
                std::this_thread::yield();
            else
                Pause();
        }
    }

    // Takes bands of the current batch until none is left.
    void TakeBands()
    {
        std::uint64_t v = teamState.load(std::memory_order_acquire);
        for (;;)
        {
            const std::uint64_t next = v & 0xFFFF, count = (v >> 16) & 0xFFFF;
            if (next >= count)
                return;
            if (!teamState.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                continue;
            const Band& b = teamBands[next];
            VOQTinLattice::Worst w;
            grid.ScanRows(prepared[b.k], b.j0, b.j1, w);
            teamOut[next] = w;
            teamDone.fetch_add(1, std::memory_order_release);
            v = teamState.load(std::memory_order_acquire);
        }
    }

    // Scans the bands of teamBands on the team and this thread; answers when all are done.
    void RunBands()
    {
        const auto count = static_cast<std::uint32_t>(teamBands.size());
        teamOut.resize(count);
        teamDone.store(0, std::memory_order_relaxed);
        const std::uint64_t batch = (teamState.load(std::memory_order_relaxed) >> 32) + 1;
        teamState.store(batch << 32 | std::uint64_t{count} << 16, std::memory_order_release);
        TakeBands();
        while (teamDone.load(std::memory_order_acquire) < count)
            Pause();
    }

    double InvTol(std::int32_t q) const { return invTol.empty() ? invTol0 : invTol[static_cast<std::size_t>(q)]; }

    // Number of samples (nodes on the lattice path), their working position and input number.
    std::size_t SampleCount() const { return state.size(); }
    double SampleU(std::int32_t s) const
    {
        return lattice ? static_cast<double>(s % grid.Width()) : rec[static_cast<std::size_t>(s)].x;
    }
    double SampleV(std::int32_t s) const
    {
        return lattice ? static_cast<double>(s / grid.Width()) * grid.Aspect() : rec[static_cast<std::size_t>(s)].y;
    }
    std::int32_t Orig(std::int32_t s) const
    {
        return lattice ? grid.Sample(static_cast<std::size_t>(s)) : orig[static_cast<std::size_t>(s)];
    }

    // Polls the callback; true when it asks to stop.
    bool Poll(double fraction)
    {
        work = 0;
        if (!options.progress)
            return false;
        reported = std::max(reported, std::clamp(fraction, 0.0, 1.0));
        return options.progress(reported);
    }

    double GreedyFraction() const
    {
        double f = 0.0;
        if (aboveInitial > 0)
            f = 1.0 - static_cast<double>(aboveTotal) / static_cast<double>(aboveInitial);
        if (budgetInsertions > 0)
            f = std::max(f, static_cast<double>(insertions) / static_cast<double>(budgetInsertions));
        return 0.1 + 0.9 * f;
    }

    void Load(const Samples& in)
    {
        const std::size_t n = in.x.size();
        if (in.y.size() != n || in.h.size() != n)
            throw std::invalid_argument("VOQGreedyTinBuilder: x, y and h have different lengths");
        if (in.tolerance.size() != n && in.tolerance.size() != 1)
            throw std::invalid_argument("VOQGreedyTinBuilder: tolerance must have one value per sample, or one value");
        if (!in.imposed.empty() && in.imposed.size() != n)
            throw std::invalid_argument("VOQGreedyTinBuilder: imposed must be empty or have one flag per sample");
        if (n > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
            throw std::length_error("VOQGreedyTinBuilder: more than 2^31 - 1 samples");

        const bool oneTol = in.tolerance.size() == 1;
        const std::size_t chunks = (n + kChunk - 1) / kChunk;

        // Checks and bounding box, per chunk; the first faulty sample is reported.
        struct Check
        {
            std::size_t bad = std::numeric_limits<std::size_t>::max();
            const char* why = nullptr;
            double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
        };
        std::vector<Check> checks(chunks);
        RunChunks(chunks, [&](std::size_t c) {
            // Figures are kept locally and written once: chunks of neighbouring threads
            // share cache lines.
            Check k;
            for (std::size_t i = c * kChunk, hi = std::min(n, i + kChunk); i < hi; ++i)
            {
                const double tol = in.tolerance[oneTol ? 0 : i];
                const char* why = nullptr;
                if (!std::isfinite(in.x[i]) || !std::isfinite(in.y[i]))
                    why = "coordinate is not finite";
                else if (!std::isfinite(in.h[i]))
                    why = "height is not finite";
                else if (!(tol > 0.0) || !std::isfinite(tol))
                    why = "tolerance must be finite and > 0";
                if (why)
                {
                    k.bad = i;
                    k.why = why;
                    break;
                }
                k.x0 = std::min(k.x0, in.x[i]);
                k.x1 = std::max(k.x1, in.x[i]);
                k.y0 = std::min(k.y0, in.y[i]);
                k.y1 = std::max(k.y1, in.y[i]);
            }
            checks[c] = k;
        });
        Check box;
        for (const Check& k : checks)
        {
            if (k.why)
                throw SampleError(k.bad, k.why);
            box.x0 = std::min(box.x0, k.x0);
            box.x1 = std::max(box.x1, k.x1);
            box.y0 = std::min(box.y0, k.y0);
            box.y1 = std::max(box.y1, k.y1);
        }
        input = in;
        const VOQTinLattice::Parallel parallel = [this](std::size_t count, const std::function<void(std::size_t)>& f) {
            ForChunks(count, f);
        };
        if (grid.Build(in.x, in.y, in.h, in.tolerance, in.imposed, box.x0, box.x1, box.y0, box.y1, parallel,
                       AdviseHuge))
        {
            lattice = true;
            whole = grid.Aspect() == 1.0;  // sides below 2^24 nodes
            small = whole && grid.Width() <= (1 << 14) && grid.Height() <= (1 << 14);
            width32 = static_cast<std::int32_t>(grid.Width());
            const std::size_t nodes = grid.Nodes();
            state.resize(nodes);
            RunChunks((nodes + kChunk - 1) / kChunk, [&](std::size_t c) {
                for (std::size_t q = c * kChunk, hi = std::min(nodes, q + kChunk); q < hi; ++q)
                    state[q] = grid.Sample(q) < 0 ? kDuplicate : (grid.IsImposed(q) ? kImposed : 0);
            });
            return;
        }

        // Z order: the Morton key of the position on a 2^16 x 2^16 grid over the bounding
        // box. Equal positions have equal keys and the sort is stable, so the duplicates
        // of a sample follow it in input order. LSD radix sort of (key << 32 | input
        // number), three passes of 11 bits, each pass counted and scattered per chunk.
        const double extent = std::max(box.x1 - box.x0, box.y1 - box.y0);
        const double scale = extent > 0.0 ? 65535.0 / extent : 0.0;
        std::vector<std::uint64_t> keys, tmp;
        ReserveHuge(keys, n);
        ReserveHuge(tmp, n);
        keys.resize(n);
        tmp.resize(n);
        RunChunks(chunks, [&](std::size_t c) {
            for (std::size_t i = c * kChunk, hi = std::min(n, i + kChunk); i < hi; ++i)
            {
                const auto cx = static_cast<std::uint32_t>((in.x[i] - box.x0) * scale);
                const auto cy = static_cast<std::uint32_t>((in.y[i] - box.y0) * scale);
                keys[i] = static_cast<std::uint64_t>(Spread(cx) | Spread(cy) << 1) << 32 | i;
            }
        });
        constexpr std::size_t kDigits = 2048;
        std::vector<std::size_t> count(chunks * kDigits);
        for (int shift = 32; shift < 64; shift += 11)
        {
            std::fill(count.begin(), count.end(), 0);
            RunChunks(chunks, [&](std::size_t c) {
                std::size_t* h = count.data() + c * kDigits;
                for (std::size_t i = c * kChunk, hi = std::min(n, i + kChunk); i < hi; ++i)
                    ++h[(keys[i] >> shift) & (kDigits - 1)];
            });
            // Digit-major, then chunk order: the start of each (digit, chunk) bucket.
            std::size_t at = 0;
            for (std::size_t d = 0; d < kDigits; ++d)
                for (std::size_t c = 0; c < chunks; ++c)
                {
                    const std::size_t m = count[c * kDigits + d];
                    count[c * kDigits + d] = at;
                    at += m;
                }
            RunChunks(chunks, [&](std::size_t c) {
                std::size_t* h = count.data() + c * kDigits;
                for (std::size_t i = c * kChunk, hi = std::min(n, i + kChunk); i < hi; ++i)
                    tmp[h[(keys[i] >> shift) & (kDigits - 1)]++] = keys[i];
            });
            keys.swap(tmp);
        }
        tmp = {};

        ReserveHuge(rec, n);
        rec.resize(n);
        orig.resize(n);
        zkey.resize(n);
        state.resize(n);
        if (oneTol)
            invTol0 = 1.0 / in.tolerance[0];
        else
        {
            ReserveHuge(invTol, n);
            invTol.resize(n);
        }
        RunChunks(chunks, [&](std::size_t c) {
            for (std::size_t j = c * kChunk, hi = std::min(n, j + kChunk); j < hi; ++j)
            {
                const std::size_t i = static_cast<std::size_t>(keys[j] & 0xFFFFFFFFu);
                // + 0.0 turns -0.0 into +0.0.
                rec[j] = {in.x[i] + 0.0, in.y[i] + 0.0, in.h[i]};
                if (!oneTol)
                    invTol[j] = 1.0 / in.tolerance[i];
                orig[j] = static_cast<std::int32_t>(i);
                zkey[j] = static_cast<std::uint32_t>(keys[j] >> 32);
                state[j] = !in.imposed.empty() && in.imposed[i] != 0 ? kImposed : 0;
            }
        });
    }

    // Marks every sample whose (x, y) equals that of an earlier one in input order; an
    // imposed duplicate makes the kept sample imposed. Duplicates share a Z key and the
    // first comes first, so only runs of equal keys are compared.
    void MarkDuplicates()
    {
        const std::size_t n = rec.size();
        std::vector<std::size_t> run;
        for (std::size_t b = 0; b < n;)
        {
            std::size_t e = b + 1;
            while (e < n && zkey[e] == zkey[b])
                ++e;
            if (e - b > 1)
            {
                // Sorted by position then input number, the first of a group leads it.
                run.clear();
                for (std::size_t j = b; j < e; ++j)
                    run.push_back(j);
                std::sort(run.begin(), run.end(), [&](std::size_t u, std::size_t v) {
                    const SampleRecord &a = rec[u], &b = rec[v];
                    return a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && orig[u] < orig[v])));
                });
                std::size_t lead = run[0];
                for (std::size_t r = 1; r < run.size(); ++r)
                {
                    const std::size_t j = run[r];
                    if (rec[j].x == rec[lead].x && rec[j].y == rec[lead].y)
                    {
                        if (state[j] & kImposed)
                            state[lead] |= kImposed;
                        state[j] = kDuplicate;
                    }
                    else
                        lead = j;
                }
            }
            b = e;
        }
        zkey = {};
    }

    // Counts the distinct samples; fewer than three are refused.
    void CountDistinct()
    {
        distinct = 0;
        for (const std::uint8_t st : state)
            distinct += !(st & kDuplicate);
        if (distinct < 3)
            throw std::invalid_argument("VOQGreedyTinBuilder: fewer than three distinct samples (" +
                                        std::to_string(distinct) + ")");
    }

    // Corners of the convex hull of the distinct samples, counter-clockwise.
    std::vector<std::int32_t> Hull()
    {
        if (lattice)
            return LatticeHull();
        const std::size_t n = rec.size();
        // Akl-Toussaint: the samples extreme in eight directions span a convex polygon;
        // a sample clearly inside it cannot be a hull corner and is left out of the sort.
        // Directions counter-clockwise: +x, +x+y, +y, -x+y, -x, -x-y, -y, +x-y.
        struct Extremes
        {
            double best[8];
            std::int32_t ext[8];
        };
        const std::size_t chunks = (n + kChunk - 1) / kChunk;
        std::vector<Extremes> part(chunks);
        RunChunks(chunks, [&](std::size_t c) {
            Extremes& x = part[c];
            std::fill(std::begin(x.best), std::end(x.best), -std::numeric_limits<double>::infinity());
            std::fill(std::begin(x.ext), std::end(x.ext), kNone);
            for (std::size_t i = c * kChunk, hi = std::min(n, i + kChunk); i < hi; ++i)
            {
                if (state[i] & kDuplicate)
                    continue;
                const double px = rec[i].x, py = rec[i].y;
                const double key[8] = {px, px + py, py, py - px, -px, -px - py, -py, px - py};
                for (int d = 0; d < 8; ++d)
                    if (key[d] > x.best[d])
                    {
                        x.best[d] = key[d];
                        x.ext[d] = static_cast<std::int32_t>(i);
                    }
            }
        });
        double best[8];
        std::int32_t ext[8];
        std::fill(std::begin(best), std::end(best), -std::numeric_limits<double>::infinity());
        std::fill(std::begin(ext), std::end(ext), kNone);
        for (const Extremes& x : part)
            for (int d = 0; d < 8; ++d)
                if (x.ext[d] != kNone && x.best[d] > best[d])
                {
                    best[d] = x.best[d];
                    ext[d] = x.ext[d];
                }
        std::vector<std::int32_t> poly;
        for (int d = 0; d < 8; ++d)
            if (poly.empty() || (ext[d] != poly.back() && ext[d] != poly.front()))
                poly.push_back(ext[d]);
        struct Edge
        {
            double ax, ay, ex, ey;
        };
        std::vector<Edge> edges;
        for (std::size_t k = 0; poly.size() >= 3 && k < poly.size(); ++k)
        {
            const std::int32_t a = poly[k], b = poly[(k + 1) % poly.size()];
            edges.push_back({rec[a].x, rec[a].y, rec[b].x - rec[a].x, rec[b].y - rec[a].y});
        }

        std::vector<std::vector<std::int32_t>> kept(chunks);
        RunChunks(chunks, [&](std::size_t c) {
            for (std::size_t i = c * kChunk, hi = std::min(n, i + kChunk); i < hi; ++i)
            {
                if (state[i] & kDuplicate)
                    continue;
                bool inside = !edges.empty();
                for (const Edge& e : edges)
                {
                    const double dx = rec[i].x - e.ax, dy = rec[i].y - e.ay;
                    // The differences are correctly rounded; 1e-12 of the product magnitude
                    // is far above the rounding of the two products and their difference.
                    const double margin = 1e-12 * (std::abs(e.ex * dy) + std::abs(e.ey * dx));
                    if (!(e.ex * dy - e.ey * dx > margin))
                    {
                        inside = false;
                        break;
                    }
                }
                if (!inside)
                    kept[c].push_back(static_cast<std::int32_t>(i));
            }
        });
        std::vector<std::int32_t> cand;
        for (const std::vector<std::int32_t>& k : kept)
            cand.insert(cand.end(), k.begin(), k.end());
        if (cand.size() < 3)
            return cand;
        std::sort(cand.begin(), cand.end(),
                  [&](std::int32_t a, std::int32_t b) {
                      return rec[a].x < rec[b].x || (rec[a].x == rec[b].x && rec[a].y < rec[b].y);
                  });
        return MonotoneChain(cand, [&](std::int32_t a, std::int32_t b, std::int32_t c) {
            return Orient(rec[a].x, rec[a].y, rec[b].x, rec[b].y, rec[c].x, rec[c].y);
        });
    }

    // Corners of the convex hull of the lattice's nodes, counter-clockwise: the hull of the
    // first and last node of every row (monotone chain, exact orientation).
    std::vector<std::int32_t> LatticeHull() const
    {
        const std::int64_t width = grid.Width(), height = grid.Height();
        std::vector<std::int32_t> cand;
        for (std::int64_t j = 0; j < height; ++j)
        {
            const std::uint8_t* row = state.data() + j * width;
            std::int64_t lo = 0, hi = width - 1;
            while (lo < width && (row[lo] & kDuplicate))
                ++lo;
            if (lo == width)
                continue;
            while (row[hi] & kDuplicate)
                --hi;
            cand.push_back(static_cast<std::int32_t>(j * width + lo));
            if (hi > lo)
                cand.push_back(static_cast<std::int32_t>(j * width + hi));
        }
        if (cand.size() < 3)
            return cand;
        // By u, then v: column first, then row.
        std::sort(cand.begin(), cand.end(), [&](std::int32_t a, std::int32_t b) {
            const std::int32_t ia = a % static_cast<std::int32_t>(width), ib = b % static_cast<std::int32_t>(width);
            return ia < ib || (ia == ib && a < b);
        });
        return MonotoneChain(cand, [&](std::int32_t a, std::int32_t b, std::int32_t c) {
            return Turn(SampleU(a), SampleV(a), SampleU(b), SampleV(b), SampleU(c), SampleV(c));
        });
    }

    // Room for a triangulation of up to v vertices (2v triangles), in huge pages: its
    // arrays are read at random. Memory is only committed as it is used.
    void ReserveTriangulation(std::size_t v)
    {
        v = std::min(v, SampleCount()) + 16;
        ReserveHuge(vtx, v);
        ReserveHuge(vheight, v);
        ReserveHuge(vsample, v);
        ReserveHuge(tri, 2 * v);
        if (!lattice)
            ReserveHuge(samplesOf, 2 * v);
        ReserveHuge(heapPos, 2 * v);
        HeapReserve(2 * v);
    }

    std::int32_t AddVertex(std::int32_t s)
    {
        if (lattice)
        {
            const std::int32_t width = static_cast<std::int32_t>(grid.Width());
            vtx.push_back({SampleU(s), SampleV(s), grid.MarkVertex(static_cast<std::size_t>(s)), s % width, s / width});
        }
        else
            vtx.push_back({rec[s].x, rec[s].y, rec[s].h, 0, 0});
        vheight.push_back(vtx.back().h);
        vsample.push_back(s);
        state[s] |= kVertex;
        return static_cast<std::int32_t>(vsample.size() - 1);
    }

    std::int32_t NewTriangle()
    {
        const std::int32_t t = static_cast<std::int32_t>(tri.size());
        tri.push_back({{kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone},
                       kNone, 0, 0.0});
        if (!lattice)
            samplesOf.push_back({0, 0});
        heapPos.push_back(kNone);
        return t;
    }

    // Writes triangle t = (a, b, c) with the twins of its half-edges a-b, b-c, c-a and the
    // samples of the vertices across them (oab, obc, oca), and links those twins back. Its
    // samples must have been gathered, or it has none.
    void SetTriangle(std::int32_t t, Corner a, Corner b, Corner c, std::int32_t tab, std::int32_t tbc,
                     std::int32_t tca, std::int32_t oab, std::int32_t obc, std::int32_t oca)
    {
        const std::int32_t e = 3 * t;
        TriangleData& d = tri[t];
        d.vert[0] = a.v;
        d.vert[1] = b.v;
        d.vert[2] = c.v;
        d.node[0] = a.node;
        d.node[1] = b.node;
        d.node[2] = c.node;
        d.twin[0] = tab;
        d.twin[1] = tbc;
        d.twin[2] = tca;
        d.across[0] = oab;
        d.across[1] = obc;
        d.across[2] = oca;
        const auto link = [&](std::int32_t h, std::int32_t to, std::int32_t apex) {
            TriangleData& n = tri[static_cast<std::size_t>(h / 3)];
            n.twin[h % 3] = to;
            n.across[h % 3] = apex;
        };
        if (tab != kNone)
            link(tab, e, c.node);
        if (tbc != kNone)
            link(tbc, e + 1, a.node);
        if (tca != kNone)
            link(tca, e + 2, b.node);
        if (!lattice)
            samplesOf[t].count = 0;
        d.worst = kNone;
        d.worstErr = 0.0;
        lastWritten = t;
    }

    // Hands the samples of triangle t over for re-assignment.
    void Gather(std::int32_t t)
    {
        if (!lattice)
        {
            Range& r = samplesOf[t];
            if (r.count > 0)
                gathered.push_back(r);
            r.count = 0;
        }
        TriangleData& d = tri[t];
        aboveTotal -= static_cast<std::size_t>(d.above);
        d.above = 0;
    }

    // Replaces the edge of half-edge a, between triangles (x, y, p) and (y, x, q), by the
    // edge p-q: the triangles become (x, q, p) and (q, y, p), keeping their numbers.
    // Their edges x-q and q-y are half-edges 3ta and 3tb (opposite p).
    void Flip(std::int32_t a)
    {
        const std::int32_t b = Twin(a);
        const std::int32_t ta = a / 3, tb = b / 3;
        const Corner x = At(a), y = At(Next(a)), p = At(Prev(a)), q = At(Prev(b));
        const std::int32_t hxq = Twin(Next(b)), hqy = Twin(Prev(b)), hyp = Twin(Next(a)), hpx = Twin(Prev(a));
        const std::int32_t oxq = Across(Next(b)), oqy = Across(Prev(b)), oyp = Across(Next(a)), opx = Across(Prev(a));
        Gather(ta);
        Gather(tb);
        SetTriangle(ta, x, q, p, hxq, 3 * tb + 2, hpx, oxq, y.node, opx);
        SetTriangle(tb, q, y, p, hqy, hyp, 3 * ta + 1, oqy, oyp, x.node);
    }

    // Lattice path: the working position of node n, as SampleU and SampleV answer it.
    double NodeU(std::int32_t n) const { return static_cast<double>(n % width32); }
    double NodeV(std::int32_t n) const { return static_cast<double>(n / width32) * grid.Aspect(); }

    bool Illegal(std::int32_t a) const
    {
        const std::int32_t b = Twin(a);
        if (b == kNone)
            return false;
        if (lattice)
        {
            // The positions from the nodes in the record: neither the neighbour nor a vertex
            // to fetch.
            const TriangleData& ta = tri[static_cast<std::size_t>(a / 3)];
            const int ka = a % 3;
            const std::int32_t x = ta.node[ka], y = ta.node[ka == 2 ? 0 : ka + 1], p = ta.node[ka == 0 ? 2 : ka - 1];
            const std::int32_t q = ta.across[ka];
            const double xu = NodeU(x), xv = NodeV(x), yu = NodeU(y), yv = NodeV(y);
            const double pu = NodeU(p), pv = NodeV(p), qu = NodeU(q), qv = NodeV(q);
            if (small)
                return InCircleWhole<std::int64_t>(xu, xv, yu, yv, pu, pv, qu, qv);
            return whole ? InCircleWhole<__int128>(xu, xv, yu, yv, pu, pv, qu, qv)
                         : InCircle(xu, xv, yu, yv, pu, pv, qu, qv);
        }
        const std::int32_t x = Vert(a), y = Vert(Next(a)), p = Vert(Prev(a)), q = Vert(Prev(b));
        if (small)
            return InCircleWhole<std::int64_t>(vtx[x].x, vtx[x].y, vtx[y].x, vtx[y].y, vtx[p].x, vtx[p].y, vtx[q].x,
                                               vtx[q].y);
        return whole ? InCircleWhole<__int128>(vtx[x].x, vtx[x].y, vtx[y].x, vtx[y].y, vtx[p].x, vtx[p].y, vtx[q].x,
                                               vtx[q].y)
                     : InCircle(vtx[x].x, vtx[x].y, vtx[y].x, vtx[y].y, vtx[p].x, vtx[p].y, vtx[q].x, vtx[q].y);
    }

    // Restores the Delaunay property after an insertion: the edges on the stack are
    // opposite the new vertex, which stays at position 2 of every triangle made.
    void LegalizeStar()
    {
        // The vertices across the first edges, fetched together rather than one test after
        // the other (their triangles were fetched when the insertion began).
        // On the lattice path the records hold the nodes: nothing more to fetch.
        if (!lattice)
            for (const std::int32_t a : flips)
                if (const std::int32_t b = Twin(a); b != kNone)
                    __builtin_prefetch(&vtx[Vert(Prev(b))]);
        while (!flips.empty())
        {
            const std::int32_t a = flips.back();
            flips.pop_back();
            if (!Illegal(a))
                continue;
            const std::int32_t ta = a / 3, tb = Twin(a) / 3;
            Flip(a);
            // The triangles across the two edges to test next (read if they flip, written
            // by any change of their edges), fetched together, and the vertex brought into
            // the star, whose height its scans will need.
            for (const std::int32_t h : {tri[ta].twin[0], tri[tb].twin[0]})
                if (h != kNone)
                    __builtin_prefetch(&tri[static_cast<std::size_t>(h / 3)]);
            __builtin_prefetch(&vheight[tri[ta].vert[1]]);
            __builtin_prefetch(&heapPos[ta]);
            __builtin_prefetch(&heapPos[tb]);
            flips.push_back(3 * ta);
            flips.push_back(3 * tb);
        }
    }

    // Starting triangulation: a fan over the hull corners made Delaunay by flips (Lawson).
    void TriangulateHull(const std::vector<std::int32_t>& corners)
    {
        std::vector<std::int32_t> v;
        for (std::int32_t s : corners)
            v.push_back(AddVertex(s));
        std::int32_t prevEdge = kNone;
        for (std::size_t i = 1; i + 1 < v.size(); ++i)
        {
            const std::int32_t t = NewTriangle();
            SetTriangle(t, {v[0], vsample[v[0]]}, {v[i], vsample[v[i]]}, {v[i + 1], vsample[v[i + 1]]}, prevEdge,
                        kNone, kNone, prevEdge == kNone ? kNone : tri[t - 1].node[1], kNone, kNone);
            prevEdge = 3 * t + 2;
        }
        std::vector<std::int32_t> stack;
        for (std::int32_t e = 0; e < static_cast<std::int32_t>(3 * tri.size()); ++e)
            if (Twin(e) != kNone)
                stack.push_back(e);
        while (!stack.empty())
        {
            const std::int32_t a = stack.back();
            stack.pop_back();
            if (!Illegal(a))
                continue;
            const std::int32_t ta = a / 3, tb = Twin(a) / 3;
            Flip(a);
            for (std::int32_t e : {3 * ta, 3 * ta + 2, 3 * tb, 3 * tb + 1})
                stack.push_back(e);
        }
    }

    // Triangle containing (qx, qy) (on its boundary included), by a visibility walk from t.
    std::int32_t Locate(double qx, double qy, std::int32_t t) const
    {
        for (;;)
        {
            int k = 0;
            for (; k < 3; ++k)
            {
                const std::int32_t e = 3 * t + k;
                const std::int32_t a = Vert(e), b = Vert(Next(e));
                if (Turn(vtx[a].x, vtx[a].y, vtx[b].x, vtx[b].y, qx, qy) < 0)
                {
                    if (Twin(e) == kNone)
                        throw std::logic_error("VOQGreedyTinBuilder: sample outside the hull");
                    t = Twin(e) / 3;
                    break;
                }
            }
            if (k == 3)
                return t;
        }
    }

    // Inserts sample s, which lies in (or on the boundary of) triangle t, as a vertex:
    // gathers the samples of every triangle it destroys and leaves the new triangles
    // (all with the new vertex at position 2) Delaunay. Answers the new vertex.
    std::int32_t Insert(std::int32_t s, std::int32_t t)
    {
        int o[3];
        Sides(s, t, o);
        return Insert(s, t, o);
    }

    // Exact side of sample s for each edge of triangle t (+1 inside, 0 on it, -1 outside).
    void Sides(std::int32_t s, std::int32_t t, int o[3]) const
    {
        if (lattice)
        {
            const TriangleData& d = tri[t];
            for (int k = 0; k < 3; ++k)
            {
                const std::int32_t a = d.node[k], b = d.node[k == 2 ? 0 : k + 1];
                o[k] = Turn(NodeU(a), NodeV(a), NodeU(b), NodeV(b), NodeU(s), NodeV(s));
            }
            return;
        }
        for (int k = 0; k < 3; ++k)
        {
            const std::int32_t e = 3 * t + k;
            const std::int32_t a = Vert(e), b = Vert(Next(e));
            o[k] = Turn(vtx[a].x, vtx[a].y, vtx[b].x, vtx[b].y, SampleU(s), SampleV(s));
        }
    }

    // Insert with the sides o of s for the edges of t already known (none negative).
    std::int32_t Insert(std::int32_t s, std::int32_t t, const int o[3])
    {
        int zeros = 0, zeroEdge = 0;
        for (int k = 0; k < 3; ++k)
            if (o[k] == 0)
            {
                ++zeros;
                zeroEdge = k;
            }
        if (zeros > 1)
            throw std::logic_error("VOQGreedyTinBuilder: inserted sample on a vertex");
        const Corner p{AddVertex(s), s};
        if (zeros == 0)
        {
            const Corner a = At(3 * t), b = At(3 * t + 1), c = At(3 * t + 2);
            const std::int32_t hab = Twin(3 * t), hbc = Twin(3 * t + 1), hca = Twin(3 * t + 2);
            const std::int32_t oab = Across(3 * t), obc = Across(3 * t + 1), oca = Across(3 * t + 2);
            Gather(t);
            const std::int32_t t1 = NewTriangle(), t2 = NewTriangle();
            SetTriangle(t, a, b, p, hab, 3 * t1 + 2, 3 * t2 + 1, oab, c.node, c.node);
            SetTriangle(t1, b, c, p, hbc, 3 * t2 + 2, 3 * t + 1, obc, a.node, a.node);
            SetTriangle(t2, c, a, p, hca, 3 * t + 2, 3 * t1 + 1, oca, b.node, b.node);
            flips.insert(flips.end(), {3 * t, 3 * t1, 3 * t2});
        }
        else
        {
            // On edge a-b of t = (a, b, c); across it, (b, a, d) unless a-b is on the hull.
            const std::int32_t e = 3 * t + zeroEdge;
            const Corner a = At(e), b = At(Next(e)), c = At(Prev(e));
            const std::int32_t hbc = Twin(Next(e)), hca = Twin(Prev(e));
            const std::int32_t obc = Across(Next(e)), oca = Across(Prev(e));
            const std::int32_t f = Twin(e);
            Gather(t);
            if (f == kNone)
            {
                const std::int32_t t1 = NewTriangle();
                SetTriangle(t, b, c, p, hbc, 3 * t1 + 2, kNone, obc, a.node, kNone);
                SetTriangle(t1, c, a, p, hca, kNone, 3 * t + 1, oca, kNone, b.node);
                flips.insert(flips.end(), {3 * t, 3 * t1});
            }
            else
            {
                const std::int32_t ts = f / 3;
                const Corner d = At(Prev(f));
                const std::int32_t had = Twin(Next(f)), hdb = Twin(Prev(f));
                const std::int32_t oad = Across(Next(f)), odb = Across(Prev(f));
                Gather(ts);
                const std::int32_t t1 = NewTriangle(), t3 = NewTriangle();
                SetTriangle(t, b, c, p, hbc, 3 * t1 + 2, 3 * t3 + 1, obc, a.node, d.node);
                SetTriangle(t1, c, a, p, hca, 3 * ts + 2, 3 * t + 1, oca, d.node, b.node);
                SetTriangle(ts, a, d, p, had, 3 * t3 + 2, 3 * t1 + 1, oad, b.node, c.node);
                SetTriangle(t3, d, b, p, hdb, 3 * t + 2, 3 * ts + 1, odb, c.node, a.node);
                flips.insert(flips.end(), {3 * t, 3 * t1, 3 * ts, 3 * t3});
            }
        }
        LegalizeStar();
        return p.v;
    }

    // Queues triangle t with its worst error when above tolerance, takes it out otherwise.
    void Push(std::int32_t t)
    {
        const double err = tri[t].worstErr;
        std::int32_t at = heapPos[t];
        // On the lattice path the scans may count from a little below 1 (float heights).
        if (err > (lattice ? grid.Limit() : 1.0))
        {
            if (at == kNone)
            {
                HeapReserve(queueSize + 1);
                at = static_cast<std::int32_t>(queueSize);
                queue[queueSize++] = {err, t};
                heapPos[t] = at;
                HeapUp(at);
            }
            else
            {
                const Entry old = queue[at];
                queue[at].err = err;
                if (old < queue[at])
                    HeapUp(at);
                else
                    HeapDown(at);
            }
        }
        else if (at != kNone)
        {
            heapPos[t] = kNone;
            const Entry last = queue[--queueSize];
            if (static_cast<std::size_t>(at) < queueSize)
            {
                queue[at] = last;
                heapPos[last.tri] = at;
                HeapUp(at);
                HeapDown(heapPos[last.tri]);
            }
        }
    }

    // A 4-ary heap: half the depth of a binary one, so half the cache misses of an update,
    // for three more comparisons per level within one cache line.
    void HeapUp(std::int32_t at)
    {
        const Entry e = queue[at];
        while (at > 0)
        {
            const std::int32_t parent = (at - 1) / 4;
            if (!(queue[parent] < e))
                break;
            queue[at] = queue[parent];
            heapPos[queue[at].tri] = at;
            at = parent;
        }
        queue[at] = e;
        heapPos[e.tri] = at;
    }

    void HeapDown(std::int32_t at)
    {
        const Entry e = queue[at];
        const auto n = static_cast<std::int32_t>(queueSize);
        for (;;)
        {
            const std::int32_t first = 4 * at + 1;
            if (first >= n)
                break;
            // The grandchildren, four lines in a row, are fetched while this level is
            // decided: the lower levels of a large heap are rarely in cache.
            if (const std::int32_t grand = 4 * first + 1; grand < n)
                for (std::int32_t c = 0; c < 16 && grand + c < n; c += 4)
                    __builtin_prefetch(&queue[grand + c]);
            std::int32_t child = first;
            for (std::int32_t c = first + 1, last = std::min(n, first + 4); c < last; ++c)
                if (queue[child] < queue[c])
                    child = c;
            if (!(e < queue[child]))
                break;
            queue[at] = queue[child];
            heapPos[queue[at].tri] = at;
            at = child;
        }
        queue[at] = e;
        heapPos[e.tri] = at;
    }

    // Plane of triangle t through its vertices: h = oh + ax * (x - ox) + ay * (y - oy),
    // with the origin at the vertex at position 2.
    void Plane(std::int32_t t, double& ox, double& oy, double& oh, double& ax, double& ay) const
    {
        const std::int32_t u = tri[t].vert[0], w = tri[t].vert[1], p = tri[t].vert[2];
        ox = vtx[p].x;
        oy = vtx[p].y;
        oh = vtx[p].h;
        const double d1x = vtx[u].x - ox, d1y = vtx[u].y - oy, d1h = vtx[u].h - oh;
        const double d2x = vtx[w].x - ox, d2y = vtx[w].y - oy, d2h = vtx[w].h - oh;
        const double det = d1x * d2y - d1y * d2x;
        ax = (d1h * d2y - d2h * d1y) / det;
        ay = (d1x * d2h - d2x * d1h) / det;
    }

    // Recomputes the worst sample of triangle t from its samples and queues it again.
    // A large triangle is scanned in chunks, merged in order.
    void Rescan(std::int32_t t)
    {
        if (lattice)
        {
            ScanLattice(t);
            return;
        }
        double ox, oy, oh, ax, ay;
        Plane(t, ox, oy, oh, ax, ay);
        TriangleData& d = tri[t];
        aboveTotal -= static_cast<std::size_t>(d.above);
        const std::size_t n = static_cast<std::size_t>(samplesOf[t].count);
        const std::size_t chunks = (n + kChunk - 1) / kChunk;
        chunkWorst.assign(chunks, kNone);
        chunkErr.assign(chunks, 0.0);
        chunkAbove.assign(chunks, 0);
        const std::int32_t* ids = pool.get() + samplesOf[t].start;
        RunChunks(chunks, [&](std::size_t c) {
            std::int32_t w = kNone, count = 0;
            double we = 0.0;
            for (std::size_t u = c * kChunk, hi = std::min(n, u + kChunk); u < hi; ++u)
            {
                const std::int32_t q = ids[u];
                const SampleRecord& s = rec[q];
                const double e = std::abs(s.h - (oh + ax * (s.x - ox) + ay * (s.y - oy))) * InvTol(q);
                if (e > we)
                {
                    we = e;
                    w = q;
                }
                count += e > 1.0;
            }
            chunkWorst[c] = w;
            chunkErr[c] = we;
            chunkAbove[c] = count;
        });
        d.worst = kNone;
        d.worstErr = 0.0;
        d.above = 0;
        for (std::size_t c = 0; c < chunks; ++c)
        {
            d.above += chunkAbove[c];
            if (chunkErr[c] > d.worstErr)
            {
                d.worstErr = chunkErr[c];
                d.worst = chunkWorst[c];
            }
        }
        aboveTotal += static_cast<std::size_t>(d.above);
        Push(t);
    }

    // withHeights false: the heights are left 0, for the box and edges alone (no vertex
    // record read).
    VOQTinLattice::Prepared LatticeTriangle(std::int32_t t, bool withHeights = true) const
    {
        const TriangleData& d = tri[t];
        VOQTinLattice::Triangle g;
        for (int k = 0; k < 3; ++k)
        {
            g.i[k] = d.node[k] % width32;
            g.j[k] = d.node[k] / width32;
            g.h[k] = withHeights ? vheight[d.vert[k]] : 0.0;
        }
        return VOQTinLattice::Prepare(g);
    }

    // Lattice path: the worst node of triangle t by scanning it, in parallel bands of rows
    // for a large one (merged in order: the first band wins ties), and queues it. Answers
    // the nodes scanned.
    std::size_t ScanLattice(std::int32_t t) { return ScanLattice(t, LatticeTriangle(t)); }

    std::size_t ScanLattice(std::int32_t t, const VOQTinLattice::Prepared& p)
    {
        VOQTinLattice::Worst w;
        const std::int64_t width = p.i1 - p.i0 + 1, rows = p.j1 - p.j0 + 1;
        if (width * rows <= kParallelNodes)
            grid.ScanRows(p, p.j0, p.j1, w);
        else
        {
            const std::int64_t per = std::max<std::int64_t>(1, static_cast<std::int64_t>(kChunk) / width);
            const auto chunks = static_cast<std::size_t>((rows + per - 1) / per);
            bands.assign(chunks, VOQTinLattice::Worst{});
            RunChunks(chunks, [&](std::size_t c) {
                const std::int64_t j0 = p.j0 + static_cast<std::int64_t>(c) * per;
                grid.ScanRows(p, j0, std::min(p.j1, j0 + per - 1), bands[c]);
            });
            for (const VOQTinLattice::Worst& b : bands)
                MergeBand(w, b);
        }
        return Apply(t, w);
    }

    // Adds the scan of a band to that of the bands before it: an earlier band wins ties.
    static void MergeBand(VOQTinLattice::Worst& w, const VOQTinLattice::Worst& b)
    {
        w.above += b.above;
        w.scanned += b.scanned;
        if (b.err > w.err)
        {
            w.err = b.err;
            w.node = b.node;
        }
    }

    // The worst node of triangle t found by its scan: kept and queued. Answers the nodes scanned.
    std::size_t Apply(std::int32_t t, const VOQTinLattice::Worst& w)
    {
        TriangleData& d = tri[t];
        aboveTotal -= static_cast<std::size_t>(d.above);
        d.worst = static_cast<std::int32_t>(w.node);
        d.worstErr = w.err;
        d.above = static_cast<std::int32_t>(w.above);
        aboveTotal += static_cast<std::size_t>(d.above);
        Push(t);
        return w.scanned;
    }

    // Takes sample s out of the samples of triangle t.
    void Unlink(std::int32_t s, std::int32_t t)
    {
        Range& d = samplesOf[t];
        for (std::size_t u = d.start; u < d.start + static_cast<std::size_t>(d.count); ++u)
            if (pool[u] == s)
            {
                pool[u] = pool[d.start + static_cast<std::size_t>(d.count) - 1];
                --d.count;
                return;
            }
    }

    // Makes room for m more samples at the end of the pool: the live ranges (those of the
    // triangles and the gathered ones) are copied to the spare buffer, which becomes the pool.
    void Reserve(std::size_t m)
    {
        if (poolEnd + m <= poolCap)
            return;
        std::size_t live = 0;
        for (const Range& d : samplesOf)
            live += static_cast<std::size_t>(d.count);
        for (const Range& r : gathered)
            live += static_cast<std::size_t>(r.count);
        const std::size_t need = std::max(poolCap, 4 * (live + m));
        if (spareCap < need)
        {
            spare = AllocateHuge<std::int32_t>(need);
            spareCap = need;
        }
        std::size_t end = 0;
        auto move = [&](std::size_t& start, std::int32_t count) {
            std::copy_n(pool.get() + start, count, spare.get() + end);
            start = end;
            end += static_cast<std::size_t>(count);
        };
        for (Range& d : samplesOf)
            move(d.start, d.count);
        for (Range& r : gathered)
            move(r.start, r.count);
        std::swap(pool, spare);
        std::swap(poolCap, spareCap);
        poolEnd = end;
    }

    // Evaluates and queues the triangles of the star of vertex p (the new vertex, at
    // position 2 of each): on the lattice path by scanning them, otherwise by assigning
    // them the gathered samples. Answers the samples handled.
    std::size_t Distribute(std::int32_t p)
    {
        const bool cyclic = Star();
        if (lattice)
        {
            // The heights of the star's outer vertices, then the rows of its triangles (those
            // across the flipped edges are rarely in cache): their misses overlap when all
            // are asked for first.
            for (const std::int32_t t : fan)
            {
                __builtin_prefetch(&vheight[tri[t].vert[0]]);
                __builtin_prefetch(&heapPos[t]);
            }
            __builtin_prefetch(&vheight[tri[fan.back()].vert[1]]);
            prepared.resize(fan.size());
            for (std::size_t k = 0; k < fan.size(); ++k)
            {
                prepared[k] = LatticeTriangle(fan[k]);
                grid.Prefetch(prepared[k]);
            }
            // The queue entries of the triangles rewritten in place, which their evaluation
            // updates.
            for (const std::int32_t t : fan)
                if (const std::int32_t at = heapPos[t]; at != kNone)
                    __builtin_prefetch(&queue[at]);
            std::size_t scanned = 0;
            std::int64_t boxes = 0;
            for (const VOQTinLattice::Prepared& q : prepared)
                boxes += q.flat ? 0 : (q.i1 - q.i0 + 1) * (q.j1 - q.j0 + 1);
            if (team.empty() || fan.size() > kMaxBands || boxes < kTeamStarNodes)
            {
                for (std::size_t k = 0; k < fan.size(); ++k)
                    scanned += ScanLattice(fan[k], prepared[k]);
                return scanned + fan.size();
            }
            // Every triangle is cut into bands for the team, a large one (its box over
            // kParallelNodes) into larger bands: waking the sleeping helpers of ForChunks
            // would cost more than the team's fewer threads lose on it.
            teamBands.clear();
            for (std::size_t k = 0; k < fan.size(); ++k)
            {
                const VOQTinLattice::Prepared& q = prepared[k];
                const std::int64_t width = q.i1 - q.i0 + 1, rows = q.j1 - q.j0 + 1;
                if (q.flat)
                    continue;
                const std::int64_t per =
                    std::max<std::int64_t>(1, (width * rows > kParallelNodes ? kLargeBandNodes : kBandNodes) / width);
                if (teamBands.size() + static_cast<std::size_t>((rows + per - 1) / per) > kMaxBands)
                    continue;
                for (std::int64_t j = q.j0; j <= q.j1; j += per)
                    teamBands.push_back({static_cast<std::uint32_t>(k), j, std::min(q.j1, j + per - 1)});
            }
            RunBands();
            std::size_t b = 0;
            for (std::size_t k = 0; k < fan.size(); ++k)
            {
                const VOQTinLattice::Prepared& q = prepared[k];
                if (b == teamBands.size() || teamBands[b].k != k)
                {
                    scanned += ScanLattice(fan[k], q);
                    continue;
                }
                VOQTinLattice::Worst w;
                for (; b < teamBands.size() && teamBands[b].k == k; ++b)
                    MergeBand(w, teamOut[b]);
                scanned += Apply(fan[k], w);
            }
            return scanned + fan.size();
        }
        return Reassign(p, cyclic);
    }

    // The triangles around the vertex just inserted (at position 2 of each, the last one
    // written among them), counter-clockwise into fan; for a hull vertex from the clockwise
    // end. Answers whether they go all around it.
    bool Star()
    {
        std::int32_t start = lastWritten;
        bool cyclic = true;
        for (std::int32_t t = start;;)
        {
            const std::int32_t h = tri[t].twin[2];
            if (h == kNone)
            {
                cyclic = false;
                start = t;
                break;
            }
            t = h / 3;
            if (t == start)
                break;
        }
        fan.clear();
        for (std::int32_t t = start;;)
        {
            fan.push_back(t);
            const std::int32_t h = tri[t].twin[1];
            if (h == kNone || h / 3 == start)
                break;
            t = h / 3;
        }
        return cyclic;
    }

    // Scattered path: assigns the gathered samples to the triangles of the star of p,
    // walking around p from the previous sample's triangle.
    std::size_t Reassign(std::int32_t p, bool cyclic)
    {
        const std::size_t k = fan.size();
        const double px = vtx[p].x, py = vtx[p].y, ph = vtx[p].h;
        rayX.resize(k + 1);
        rayY.resize(k + 1);
        slopeX.resize(k);
        slopeY.resize(k);
        for (std::size_t i = 0; i < k; ++i)
        {
            const std::int32_t u = tri[fan[i]].vert[0];
            rayX[i] = vtx[u].x - px;
            rayY[i] = vtx[u].y - py;
        }
        {
            const std::int32_t w = tri[fan[k - 1]].vert[1];
            rayX[k] = vtx[w].x - px;
            rayY[k] = vtx[w].y - py;
        }
        for (std::size_t i = 0; i < k; ++i)
        {
            const std::int32_t u = tri[fan[i]].vert[0], w = tri[fan[i]].vert[1];
            const double d1h = vtx[u].h - ph, d2h = vtx[w].h - ph;
            const double d1x = rayX[i], d1y = rayY[i], d2x = rayX[i + 1], d2y = rayY[i + 1];
            const double det = d1x * d2y - d1y * d2x;
            slopeX[i] = (d1h * d2y - d2h * d1y) / det;
            slopeY[i] = (d1x * d2h - d2x * d1h) / det;
        }
        std::size_t total = 0;
        rangeFirst.resize(gathered.size() + 1);
        for (std::size_t r = 0; r < gathered.size(); ++r)
        {
            rangeFirst[r] = total;
            total += static_cast<std::size_t>(gathered[r].count);
        }
        rangeFirst[gathered.size()] = total;
        if (movingCap < total)
        {
            movingTo = AllocateHuge<std::uint32_t>(total);
            movingCap = total;
        }
        // Room for the new ranges now, so that the gathered ranges stay where pass 2 reads them.
        Reserve(total);

        // The gathered samples, as one sequence, are cut in chunks of kChunk; each chunk
        // keeps its own figures per new triangle (count, worst, above), merged in chunk
        // order, so that the result is that of a single pass.
        const std::size_t chunks = (total + kChunk - 1) / kChunk;
        chunkCount.assign(chunks * k, 0);
        chunkWorst.assign(chunks * k, kNone);
        chunkAbove.assign(chunks * k, 0);
        chunkErr.assign(chunks * k, 0.0);
        const std::int32_t self = vsample[p];
        const std::size_t last = k - 1;
        constexpr std::uint32_t kSkip = ~std::uint32_t{0};

        // Pass 1: the triangle and error of every sample. Consecutive samples are mostly
        // in the same triangle (Z order), so the figures of the current triangle are
        // kept in registers and written back when the walk leaves it.
        const auto classify = [&](std::size_t c) {
            const double* rx = rayX.data();
            const double* ry = rayY.data();
            const double* ax = slopeX.data();
            const double* ay = slopeY.data();
            std::int32_t* count = chunkCount.data() + c * k;
            std::int32_t* worst = chunkWorst.data() + c * k;
            std::int32_t* above = chunkAbove.data() + c * k;
            double* err = chunkErr.data() + c * k;
            std::uint32_t* to = movingTo.get();
            const double* it = invTol.empty() ? nullptr : invTol.data();
            const std::size_t lo = c * kChunk, hi = std::min(total, lo + kChunk);
            std::size_t r = static_cast<std::size_t>(std::upper_bound(rangeFirst.begin(), rangeFirst.end(), lo) -
                                                     rangeFirst.begin()) - 1;
            std::size_t i = 0;
            std::int32_t curCount = 0, curWorst = kNone, curAbove = 0;
            double curErr = 0.0, curAx = ax[0], curAy = ay[0];
            for (std::size_t g = lo; g < hi; ++r)
            {
                const std::int32_t* ids = pool.get() + gathered[r].start;
                const std::size_t first = rangeFirst[r];
                const std::size_t end = std::min(hi, rangeFirst[r + 1]);
                for (; g < end; ++g)
                {
                    // The samples are read out of order: fetch a few ahead.
                    if (g + kAhead < end)
                        __builtin_prefetch(&rec[static_cast<std::size_t>(ids[g - first + kAhead])]);
                    const std::int32_t q = ids[g - first];
                    if (q == self)
                    {
                        to[g] = kSkip;
                        continue;
                    }
                    const SampleRecord& d = rec[static_cast<std::size_t>(q)];
                    const double dx = d.x - px, dy = d.y - py;
                    // Triangle i lies between rays i (left side, included) and i + 1
                    // (excluded). The walk starts from the previous sample's triangle; the
                    // same side value is computed for a ray from either triangle, so it
                    // never turns back and ends within one round. Rays 0 and k are the
                    // same around an inner vertex.
                    const std::size_t from = i;
                    if (rx[i] * dy - ry[i] * dx < 0.0)
                    {
                        for (std::size_t steps = 0; steps < k; ++steps)
                        {
                            if (i == 0)
                            {
                                if (!cyclic)
                                    break;
                                i = last;
                            }
                            else
                                --i;
                            if (rx[i] * dy - ry[i] * dx >= 0.0)
                                break;
                        }
                    }
                    else if (rx[i + 1] * dy - ry[i + 1] * dx >= 0.0)
                    {
                        for (std::size_t steps = 0; steps < k; ++steps)
                        {
                            if (i == last)
                            {
                                if (!cyclic)
                                    break;
                                i = 0;
                            }
                            else
                                ++i;
                            if (rx[i + 1] * dy - ry[i + 1] * dx < 0.0)
                                break;
                        }
                    }
                    if (i != from)
                    {
                        count[from] = curCount;
                        worst[from] = curWorst;
                        above[from] = curAbove;
                        err[from] = curErr;
                        curCount = count[i];
                        curWorst = worst[i];
                        curAbove = above[i];
                        curErr = err[i];
                        curAx = ax[i];
                        curAy = ay[i];
                    }
                    const double e = std::abs(d.h - (ph + curAx * dx + curAy * dy)) * (it ? it[q] : invTol0);
                    to[g] = static_cast<std::uint32_t>(i);
                    ++curCount;
                    if (e > curErr)
                    {
                        curErr = e;
                        curWorst = q;
                    }
                    curAbove += e > 1.0;
                }
            }
            count[i] = curCount;
            worst[i] = curWorst;
            above[i] = curAbove;
            err[i] = curErr;
        };
        RunChunks(chunks, classify);

        // The new triangles: merged figures, and their ranges at the end of the pool; the
        // samples of chunk c of triangle j start at chunkPos[c * k + j].
        chunkPos.resize(chunks * k);
        std::size_t pos = poolEnd;
        for (std::size_t j = 0; j < k; ++j)
        {
            const std::int32_t t = fan[j];
            TriangleData& d = tri[t];
            Range& range = samplesOf[t];
            range.start = pos;
            range.count = 0;
            d.worst = kNone;
            d.worstErr = 0.0;
            d.above = 0;
            for (std::size_t c = 0; c < chunks; ++c)
            {
                const std::size_t x = c * k + j;
                chunkPos[x] = pos;
                pos += static_cast<std::size_t>(chunkCount[x]);
                range.count += chunkCount[x];
                d.above += chunkAbove[x];
                if (chunkErr[x] > d.worstErr)
                {
                    d.worstErr = chunkErr[x];
                    d.worst = chunkWorst[x];
                }
            }
            aboveTotal += static_cast<std::size_t>(d.above);
            Push(t);
        }

        // Pass 2: the samples of each new triangle, contiguous at the end of the pool.
        const auto scatter = [&](std::size_t c) {
            std::int32_t* out = pool.get();
            std::size_t* at = chunkPos.data() + c * k;
            const std::uint32_t* to = movingTo.get();
            const std::size_t lo = c * kChunk, hi = std::min(total, lo + kChunk);
            std::size_t r = static_cast<std::size_t>(std::upper_bound(rangeFirst.begin(), rangeFirst.end(), lo) -
                                                     rangeFirst.begin()) - 1;
            std::uint32_t cur = 0;
            std::size_t curPos = at[0];
            for (std::size_t g = lo; g < hi; ++r)
            {
                const std::int32_t* ids = pool.get() + gathered[r].start;
                const std::size_t first = rangeFirst[r];
                const std::size_t end = std::min(hi, rangeFirst[r + 1]);
                for (; g < end; ++g)
                {
                    const std::uint32_t w = to[g];
                    if (w == kSkip)
                        continue;
                    if (w != cur)
                    {
                        at[cur] = curPos;
                        cur = w;
                        curPos = at[w];
                    }
                    out[curPos++] = ids[g - first];
                }
            }
        };
        RunChunks(chunks, scatter);
        const std::size_t m = pos - poolEnd;
        gathered.clear();
        poolEnd = pos;
        return m + k;
    }

    // Locates every free sample once, makes the sample ranges of the starting triangles
    // and evaluates them. Answers false when interrupted.
    bool AssignAll()
    {
        if (lattice)
        {
            for (std::size_t u = 0; u < tri.size(); ++u)
                ScanLattice(static_cast<std::int32_t>(u));
            return !Poll(0.1);
        }
        const std::size_t n = rec.size();
        // Triangle of every sample (kNone for vertices and duplicates), then a counting
        // sort. Each chunk walks from triangle 0, whichever thread runs it; the callback
        // is polled between batches of chunks.
        std::vector<std::int32_t> of;
        ReserveHuge(of, n);
        of.resize(n);
        const auto locate = [&](std::size_t c) {
            std::int32_t t = 0;
            for (std::size_t q = c * kChunk, hi = std::min(n, q + kChunk); q < hi; ++q)
            {
                if (state[q] != 0)
                {
                    of[q] = kNone;
                    continue;
                }
                // A floating-point test of the previous triangle first; the exact walk
                // otherwise. A sample within rounding of an edge may so go to either side.
                bool inside = true;
                for (int k = 0; k < 3 && inside; ++k)
                {
                    const std::int32_t a = tri[t].vert[k], b = tri[t].vert[k == 2 ? 0 : k + 1];
                    inside = (vtx[b].x - vtx[a].x) * (rec[q].y - vtx[a].y) - (vtx[b].y - vtx[a].y) * (rec[q].x - vtx[a].x) > 0.0;
                }
                if (!inside)
                    t = Locate(rec[q].x, rec[q].y, t);
                of[q] = t;
            }
        };
        const std::size_t chunks = (n + kChunk - 1) / kChunk;
        constexpr std::size_t kBatch = kPollWork / kChunk * kMaxThreads;
        for (std::size_t c = 0; c < chunks; c += kBatch)
        {
            const std::size_t m = std::min(kBatch, chunks - c);
            RunChunks(m, [&](std::size_t j) { locate(c + j); });
            if (Poll(0.1 * static_cast<double>(c + m) / static_cast<double>(chunks)))
                return false;
        }
        for (std::size_t q = 0; q < n; ++q)
            if (of[q] != kNone)
                ++samplesOf[of[q]].count;
        std::size_t live = 0;
        for (Range& d : samplesOf)
        {
            d.start = live;
            live += static_cast<std::size_t>(d.count);
            d.count = 0;
        }
        // Room for the re-assignments before the first compaction.
        poolCap = std::max<std::size_t>(4 * live, 1024);
        pool = AllocateHuge<std::int32_t>(poolCap);
        for (std::size_t q = 0; q < n; ++q)
            if (of[q] != kNone)
            {
                Range& d = samplesOf[of[q]];
                pool[d.start + static_cast<std::size_t>(d.count++)] = static_cast<std::int32_t>(q);
            }
        poolEnd = live;
        for (std::size_t u = 0; u < tri.size(); ++u)
            Rescan(static_cast<std::int32_t>(u));
        return true;
    }

    // Greedy insertion until every sample is within tolerance or the budget is spent.
    Status Refine(std::size_t maxVertices)
    {
        aboveInitial = aboveTotal;
        budgetInsertions = maxVertices > vsample.size() ? maxVertices - vsample.size() : 0;
        StartTeam();
        const Status status = Insertions(maxVertices);
        StopTeam();
        return status;
    }

    Status Insertions(std::size_t maxVertices)
    {
        for (;;)
        {
            if (aboveTotal == 0)
                return Status::Converged;
            if (vsample.size() >= maxVertices)
                return Status::BudgetReached;
            if (queueSize == 0)
                throw std::logic_error("VOQGreedyTinBuilder: samples above tolerance but none queued");
            // The top stays queued: the insertion rewrites its triangle, which is then
            // evaluated again.
            const std::int32_t top = queue[0].tri;
            std::int32_t t = top;
            // The next top is mostly one of the root's children (one cache line of the heap):
            // their records are fetched for the next insertion.
            for (std::size_t c = 1; c <= 4 && c < queueSize; ++c)
                __builtin_prefetch(&tri[static_cast<std::size_t>(queue[c].tri)]);
            // The nodes of t are mostly those of the triangles about to be scanned: their
            // rows are fetched while the triangulation is updated.
            if (lattice)
                grid.Prefetch(LatticeTriangle(t, false));
            // The neighbours' records, which the insertion reads and rewrites.
            for (int k = 0; k < 3; ++k)
                if (const std::int32_t h = tri[t].twin[k]; h != kNone)
                    __builtin_prefetch(&tri[h / 3]);
            const std::int32_t s = tri[t].worst;
            // The heights of the node about to become a vertex, and the vertices of t, which
            // stay in the star of the new vertex.
            if (lattice)
            {
                grid.PrefetchNode(static_cast<std::size_t>(s));
                __builtin_prefetch(&state[static_cast<std::size_t>(s)]);
                for (int k = 0; k < 3; ++k)
                    __builtin_prefetch(&vheight[tri[t].vert[k]]);
            }
            // The sample was assigned by floating-point side tests; when it lies, exactly,
            // outside t, it leaves t and is inserted in the triangle containing it.
            // (On the lattice path the scan decided it exactly: it never leaves.)
            int o[3];
            Sides(s, t, o);
            const bool moved = o[0] < 0 || o[1] < 0 || o[2] < 0;
            if (moved)
            {
                if (!lattice)
                {
                    Unlink(s, t);
                    Rescan(t);
                }
                t = Locate(SampleU(s), SampleV(s), t);
                Sides(s, t, o);
            }
            const std::int32_t p = Insert(s, t, o);
            work += Distribute(p);
            // The top triangle lost nothing when the sample was inserted next to it: its
            // worst node, now a vertex, is no longer scanned.
            if (moved && lattice)
                Rescan(top);
            ++insertions;
            if (work >= kPollWork && Poll(GreedyFraction()))
                return Status::Interrupted;
        }
    }

    // Errors of every sample against the result, over blocks of triangles.
    void Measure(Result& r)
    {
        if (lattice)
        {
            MeasureLattice(r);
            return;
        }
        constexpr std::size_t kBlock = 256;
        const std::size_t blocks = (tri.size() + kBlock - 1) / kBlock;
        std::vector<double> rel(blocks, 0.0), dev(blocks, 0.0);
        std::vector<std::size_t> count(blocks, 0);
        RunChunks(blocks, [&](std::size_t b) {
            double maxRel = 0.0, maxDev = 0.0;
            std::size_t above = 0;
            for (std::size_t t = b * kBlock, hi = std::min(tri.size(), t + kBlock); t < hi; ++t)
            {
                double ox, oy, oh, ax, ay;
                Plane(static_cast<std::int32_t>(t), ox, oy, oh, ax, ay);
                const Range& d = samplesOf[t];
                const std::int32_t* ids = pool.get() + d.start;
                for (std::int32_t u = 0; u < d.count; ++u)
                {
                    const SampleRecord& s = rec[ids[u]];
                    const double e = std::abs(s.h - (oh + ax * (s.x - ox) + ay * (s.y - oy)));
                    const double q = e * InvTol(ids[u]);
                    maxDev = std::max(maxDev, e);
                    maxRel = std::max(maxRel, q);
                    above += q > 1.0;
                }
            }
            rel[b] = maxRel;
            dev[b] = maxDev;
            count[b] = above;
        });
        r.maxRelativeError = r.maxAbsoluteError = 0.0;
        r.samplesAboveTolerance = 0;
        for (std::size_t b = 0; b < blocks; ++b)
        {
            r.maxRelativeError = std::max(r.maxRelativeError, rel[b]);
            r.maxAbsoluteError = std::max(r.maxAbsoluteError, dev[b]);
            r.samplesAboveTolerance += count[b];
        }
    }

    // Lattice path: every node scanned by the triangles that contain it, each counted in
    // samplesAboveTolerance by one of them (a hull edge's triangle, or of an inner edge's
    // two triangles the one of lower number).
    void MeasureLattice(Result& r)
    {
        constexpr std::size_t kBlock = 256;
        const std::size_t blocks = (tri.size() + kBlock - 1) / kBlock;
        std::vector<VOQTinLattice::Errors> part(blocks);
        RunChunks(blocks, [&](std::size_t b) {
            VOQTinLattice::Errors e;
            for (std::size_t t = b * kBlock, hi = std::min(tri.size(), t + kBlock); t < hi; ++t)
            {
                bool owned[3];
                for (int k = 0; k < 3; ++k)
                {
                    const std::int32_t h = tri[t].twin[k];
                    owned[k] = h == kNone || static_cast<std::size_t>(h / 3) > t;
                }
                const VOQTinLattice::Prepared p = LatticeTriangle(static_cast<std::int32_t>(t));
                grid.MeasureRows(p, owned, p.j0, p.j1, e);
            }
            part[b] = e;
        });
        r.maxRelativeError = r.maxAbsoluteError = 0.0;
        r.samplesAboveTolerance = 0;
        for (const VOQTinLattice::Errors& e : part)
        {
            r.maxRelativeError = std::max(r.maxRelativeError, e.maxRelative);
            r.maxAbsoluteError = std::max(r.maxAbsoluteError, e.maxAbsolute);
            r.samplesAboveTolerance += e.above;
        }
    }

    void Output(Result& r) const
    {
        r.vertices.resize(vsample.size());
        for (std::size_t v = 0; v < vsample.size(); ++v)
        {
            if (lattice)
            {
                // The input position and height (+ 0.0 turns -0.0 into +0.0, as on the other path).
                const auto o = static_cast<std::size_t>(grid.Sample(static_cast<std::size_t>(vsample[v])));
                r.vertices[v] = {input.x[o] + 0.0, input.y[o] + 0.0, input.h[o], o};
            }
            else
                r.vertices[v] = {vtx[v].x, vtx[v].y, vtx[v].h, static_cast<std::size_t>(orig[vsample[v]])};
        }
        r.triangles.resize(tri.size());
        for (std::size_t t = 0; t < tri.size(); ++t)
            r.triangles[t] = {static_cast<std::uint32_t>(tri[t].vert[0]), static_cast<std::uint32_t>(tri[t].vert[1]),
                              static_cast<std::uint32_t>(tri[t].vert[2])};
    }
};

VOQGreedyTinBuilder::VOQGreedyTinBuilder() : _options() {}

VOQGreedyTinBuilder::VOQGreedyTinBuilder(Options options) : _options(std::move(options)) {}

VOQGreedyTinBuilder::~VOQGreedyTinBuilder() = default;

VOQGreedyTinBuilder::Result VOQGreedyTinBuilder::Run(const Samples& samples) const
{
    Work w(_options);
    w.Load(samples);
    if (!w.lattice)
        w.MarkDuplicates();
    w.CountDistinct();
    const std::vector<std::int32_t> corners = w.Hull();
    if (corners.size() < 3)
        throw std::invalid_argument("VOQGreedyTinBuilder: all samples are collinear");

    Result r;
    w.ReserveTriangulation(std::min(_options.maxVertices, w.distinct));
    w.TriangulateHull(corners);
    // Imposed samples, in input order.
    std::vector<std::int32_t> imposed;
    for (std::size_t s = 0; s < w.SampleCount(); ++s)
        if ((w.state[s] & (kImposed | kVertex | kDuplicate)) == kImposed)
            imposed.push_back(static_cast<std::int32_t>(s));
    std::sort(imposed.begin(), imposed.end(), [&](std::int32_t a, std::int32_t b) { return w.Orig(a) < w.Orig(b); });
    for (std::int32_t s : imposed)
        w.Insert(s, w.Locate(w.SampleU(s), w.SampleV(s), w.lastWritten));
    w.gathered.clear();

    if (!w.AssignAll())
    {
        r.status = Status::Interrupted;
        w.Output(r);
        r.maxRelativeError = r.maxAbsoluteError = std::numeric_limits<double>::quiet_NaN();
        r.samplesAboveTolerance = 0;
        return r;
    }
    r.status = w.Refine(_options.maxVertices);
    w.Output(r);
    w.Measure(r);
    if (r.status != Status::Interrupted && _options.progress)
        _options.progress(1.0);
    return r;
}
