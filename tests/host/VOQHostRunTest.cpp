// voq-host as a user meets it when runs are killed, run side by side, interrupted, or fed
// input that asks for too much or carries terminal escapes: through the built program, on a
// text of a few points, with fault points armed through VOQ_HOST_FAULT_POINTS.
#include <dlfcn.h>
#include <gdal_priv.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <map>
#include <set>
#include <thread>

#include "VOQHostProgram.h"

#ifdef VOQ_HOST_PATH

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

class HostRunTest : public VOQHostProgram {
 protected:
  void SetUp() override {
    VOQHostProgram::SetUp();
    xyz_ = Written("survey.xyz",
                   "500000 5000000 100\n500010 5000000 101\n500000 5000010 102\n500010 5000010 104\n"
                   "500005 5000005 99\n500020 5000005 103\n");
  }
  std::vector<std::string> Terrain(const std::string& file = {}) const {
    return {"terrain", file.empty() ? xyz_ : file, "--crs", "EPSG:32632", "--tolerance", "50", "--out", Out()};
  }
  // Results in Out(): exactly the three files, each carrying the same run, which is answered.
  std::string WholeSet() const {
    EXPECT_EQ(NamesIn(Out()), (std::vector<std::string>{"report.txt", "terrain.ply", "terrain.png"}))
        << "the three results and no staging folder";
    const auto ids = RunIds(Out());
    EXPECT_FALSE(ids[0].empty());
    EXPECT_EQ(ids[1], ids[0]) << "the mesh is of the report's run";
    EXPECT_EQ(ids[2], ids[0]) << "the image is of the report's run";
    return ids[0];
  }
  // Waits until the run's standard error holds `text` (the run paused at a fault point).
  bool StandardErrorShows(const std::string& tag, const std::string& text) const {
    for (int k = 0; k < 600; ++k) {
      if (ReadFile(PathOf("err." + tag)).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  std::map<std::string, std::string> Contents(const std::string& folder) const {
    std::map<std::string, std::string> contents;
    for (const std::string& name : NamesIn(folder)) contents[name] = ReadFile(folder + "/" + name);
    return contents;
  }

  std::string xyz_;
};

// A run killed before each rename of its replacement (the journal's, then the previous file
// aside and the new one in, for each of the three results); the next run into the folder
// finds one whole set: the old one when the kill came before the journal, the new one after.
TEST_F(HostRunTest, AKillAtEachRenameLeavesOneWholeSetAfterTheNextRun) {
  ASSERT_EQ(Run(Terrain()), 0) << err_;
  std::string current = WholeSet();
  for (int rename = 1; rename <= 7; ++rename) {
    SCOPED_TRACE("killed before rename " + std::to_string(rename));
    EXPECT_EQ(Run(Terrain(), {"VOQ_HOST_FAULT_POINTS=VOQHostOutputSet::Crash:1:" + std::to_string(rename)}), 128 + SIGKILL);
    // The next run recovers the folder first, then stops (its module is missing).
    std::vector<std::string> next = Terrain();
    next.insert(next.end(), {"--module", PathOf("none.so")});
    EXPECT_EQ(Run(next), 1);
    EXPECT_THAT(err_, HasSubstr("cannot load the module library"));
    const std::string after = WholeSet();
    if (rename == 1) {
      EXPECT_EQ(after, current) << "killed before any move: the old set";
    } else {
      EXPECT_NE(after, current) << "killed once the journal was written: the new set, completed";
    }
    current = after;
  }
}

// Concurrent runs into one folder, each replacement slowed at every rename: every run ends
// well, and the folder holds the whole set of one of them.
TEST_F(HostRunTest, ConcurrentRunsIntoOneFolderLeaveTheWholeSetOfOne) {
  for (const auto& [runs, rounds] : {std::pair{2, 4}, std::pair{8, 2}}) {
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE(std::to_string(runs) + " runs, round " + std::to_string(round));
      std::vector<pid_t> pids;
      for (int k = 0; k < runs; ++k)
        pids.push_back(Start(Terrain(), {"VOQ_HOST_FAULT_POINTS=VOQHostOutputSet::Pause:-1"}, std::to_string(k)));
      std::set<std::string> ids;
      for (int k = 0; k < runs; ++k) {
        EXPECT_EQ(Wait(pids[static_cast<std::size_t>(k)], std::to_string(k)), 0) << err_;
        ids.insert(ReportValue(out_, "run"));
      }
      EXPECT_EQ(ids.count(WholeSet()), 1u) << "the set is one of the runs'";
    }
  }
}

// SIGINT and SIGTERM while the surface is built and while the results are written: the run
// ends with 128 + the signal, the folder holds the earlier set as it was, and neither a
// staging folder nor a private temporary directory is left.
TEST_F(HostRunTest, SignalsDuringTheSurfaceAndTheWritingLeaveTheFolderAsItWas) {
  ASSERT_EQ(Run(Terrain()), 0) << err_;
  const auto before = Contents(Out());
  struct Case {
    const char* why;
    int signal;
    int pauseAt;  // the step: 1 import, 2 surface, 3 writing terrain.ply, 4 writing terrain.png
  };
  for (const Case& c : {Case{"SIGINT during the surface", SIGINT, 2}, Case{"SIGTERM during the surface", SIGTERM, 2},
                        Case{"SIGINT during writing", SIGINT, 4}, Case{"SIGTERM during writing", SIGTERM, 4}}) {
    SCOPED_TRACE(c.why);
    const pid_t pid = Start(Terrain(), {"VOQ_HOST_FAULT_POINTS=VOQHostProgress::Pause:1:" + std::to_string(c.pauseAt)}, "s");
    ASSERT_TRUE(StandardErrorShows("s", "paused at"));
    if (c.pauseAt == 4) {
      bool staged = false;
      for (const std::string& name : NamesIn(Out())) staged = staged || name.rfind(".voq-host-", 0) == 0;
      EXPECT_TRUE(staged) << "the run was writing";
    }
    ASSERT_EQ(kill(pid, c.signal), 0);
    EXPECT_EQ(Wait(pid, "s"), 128 + c.signal);
    EXPECT_THAT(err_, HasSubstr("interrupted by"));
    EXPECT_EQ(Contents(Out()), before);
    EXPECT_TRUE(TemporaryDirectories().empty());
  }
}

// Files that ask for more memory than the run may use are refused before a sample is read,
// with the figures and a sampling that would fit, and leave nothing behind.
TEST_F(HostRunTest, SizeRefusalsGiveTheFiguresAndAWayOut) {
  const auto sparse = [&](const std::string& name, int side) {
    const std::string path = PathOf(name);
    const char* const options[] = {"SPARSE_OK=TRUE", "TILED=YES", nullptr};
    std::unique_ptr<GDALDataset> d(GetGDALDriverManager()->GetDriverByName("GTiff")->Create(
        path.c_str(), side, side, 1, GDT_Float32, const_cast<char**>(options)));
    double g[6] = {500000, 1, 0, 5000000.0 + side, 0, -1};
    d->SetGeoTransform(g);
    OGRSpatialReference srs;
    srs.importFromEPSG(32632);
    d->SetSpatialRef(&srs);
    return path;
  };
  struct Case {
    const char* why;
    std::string file;
    std::vector<std::string> environment;
    std::vector<const char*> message;
  };
  const std::vector<Case> cases = {
      {"declared 100000 x 100000", sparse("huge.tif", 100000), {},
       {"huge.tif holds 10,000,000,000 samples; the surface needs about 4,000 GB and", "GB are available",
        "; try --sampling 0."}},
      {"a sparse 12000 x 12000 against a lowered memory limit", sparse("sparse.tif", 12000), {"VOQ_MEMORY_LIMIT=2G"},
       {"sparse.tif holds 144,000,000 samples; the surface needs about 57.6 GB and 2.1 GB are available "
        "(VOQ_MEMORY_LIMIT); try --sampling 2.78"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Run(Terrain(c.file), c.environment), 1);
    for (const char* m : c.message) EXPECT_THAT(err_, HasSubstr(m));
    EXPECT_TRUE(OutIsEmpty());
    EXPECT_TRUE(TemporaryDirectories().empty());
  }
  // The way out works: at the sampling given, the same file passes the check (and the run
  // stops later, at its missing module).
  std::vector<std::string> sampled = Terrain(PathOf("sparse.tif"));
  sampled.insert(sampled.end(), {"--sampling", "2.78", "--module", PathOf("none.so")});
  EXPECT_EQ(Run(sampled, {"VOQ_MEMORY_LIMIT=2G"}), 1);
  EXPECT_THAT(err_, HasSubstr("cannot load the module library"));
}

TEST_F(HostRunTest, RunningOutOfMemorySaysWhichStep) {
  EXPECT_EQ(Run(Terrain(), {"VOQ_HOST_FAULT_POINTS=VOQCldImportKVEXEngine::InsertFilewithKVEX"}), 1);
  EXPECT_THAT(err_, HasSubstr("voq-host: not enough memory to import"));
  EXPECT_THAT(err_, Not(HasSubstr("bad_alloc")));
  EXPECT_TRUE(OutIsEmpty());
}

// Terminal escapes in a line of input, in a zones file and in a file's name reach standard
// error escaped, never as the bytes that would drive the terminal.
TEST_F(HostRunTest, ControlBytesOfInputAreEscapedInMessages) {
  struct Case {
    const char* why;
    std::vector<std::string> words;
    const char* shown;
  };
  const std::string zones = Written("zones.txt", "zone 10\n\x1b]0;owned\x07 5000000\n");
  std::vector<std::string> withZones = Terrain();
  withZones.insert(withZones.end(), {"--zones", zones});
  const std::vector<Case> cases = {
      {"an x y z line", Terrain(Written("bad.xyz", "1 2 \x1b[2J\n")), "\\x1b[2J"},
      {"a zones line", withZones, "\"\\x1b]0;owned\\x07\" is not a number"},
      {"a file name", Terrain(PathOf("a\x1b[31mred.xyz")), "a\\x1b[31mred.xyz: no such file"},
      {"an option", {"terrain", xyz_, "--\x1b[2J"}, "unknown option --\\x1b[2J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Run(c.words), 1);
    EXPECT_THAT(err_, HasSubstr(c.shown));
    EXPECT_EQ(err_.find('\x1b'), std::string::npos) << "no raw escape";
    EXPECT_EQ(err_.find('\x07'), std::string::npos) << "no raw bell";
  }
}

// Only a library that exports the module's marker is loaded: others are refused before
// dlopen runs any of their code.
TEST_F(HostRunTest, ALibraryWithoutTheModulesMarkerIsRefused) {
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(static_cast<double (*)(double)>(&std::cos)), &info), 0);
  const std::string libm = info.dli_fname;
  for (const std::string& library : {std::string(VOQ_PLATFORM_PATH), libm, Written("text.so", "not a library")}) {
    SCOPED_TRACE(library);
    std::vector<std::string> words = Terrain();
    words.insert(words.end(), {"--module", library});
    EXPECT_EQ(Run(words), 1);
    EXPECT_THAT(err_, HasSubstr("not a VOQLandShaper module: " + library));
    EXPECT_TRUE(OutIsEmpty());
  }
  EXPECT_EQ(Run(Terrain(), {"VOQ_MODULE=" + libm}), 1);
  EXPECT_THAT(err_, HasSubstr("not a VOQLandShaper module: " + libm));
}

// An output folder that cannot be one, and a zone far off, are refused with what is wrong
// with which argument; the folder before the import (the file is missing, yet the folder is
// what the message names).
TEST_F(HostRunTest, VagueFailuresAreClearRefusals) {
  WriteFile(PathOf("file"), "a user's file");
  fs::create_symlink(PathOf("loop-b"), PathOf("loop-a"));
  fs::create_symlink(PathOf("loop-a"), PathOf("loop-b"));
  const std::string far = Written("far.txt", "zone 10\n-1e300 -1e300\n1e300 -1e300\n1e300 1e300\n-1e300 1e300\n");
  struct Case {
    const char* why;
    std::vector<std::string> words;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a file in the way",
       {"terrain", PathOf("missing.xyz"), "--crs", "EPSG:32632", "--out", PathOf("file")},
       "--out \"" + PathOf("file") + "\": something other than a folder is in the way"},
      {"a loop of links",
       {"terrain", xyz_, "--crs", "EPSG:32632", "--out", PathOf("loop-a")},
       "--out \"" + PathOf("loop-a") + "\": a loop of symbolic links"},
      {"a folder under a file",
       {"terrain", xyz_, "--crs", "EPSG:32632", "--out", PathOf("file/results")},
       "--out \"" + PathOf("file/results") + "\": a part of the path is a file"},
      {"a zone of +-1e300",
       {"terrain", xyz_, "--crs", "EPSG:32632", "--zones", far, "--out", Out()},
       "far.txt:2: \"-1e300\" lies beyond 1,000,000,000 CRS units"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(Run(c.words), 1);
    EXPECT_THAT(err_, HasSubstr(c.message));
    EXPECT_THAT(err_, Not(HasSubstr("unexpected failure")));
  }
  EXPECT_EQ(ReadFile(PathOf("file")), "a user's file");
  EXPECT_TRUE(OutIsEmpty());
}

}  // namespace

#endif
