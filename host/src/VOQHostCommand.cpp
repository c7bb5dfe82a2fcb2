/*
 * Keeps the table of commands, runs the one named by the first word, and publishes its results.
 * Registrations fill the table during static initialization, before Main searches it. A command's
 * results go through a Publication, which owns the staging set and the writer threads. Publish
 * completes it by writing the remaining results, waiting for the threads, adding the report and
 * committing. Only then is published_ filled, which Main reads to print the names.
 */
#include "VOQHostCommand.h"

#include <sys/random.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <new>
#include <system_error>

#include "VOQFaultPoints.h"
#include "VOQHostError.h"
#include "VOQHostMemoryBudget.h"
#include "VOQHostModuleLoader.h"
#include "VOQHostOutputSet.h"
#include "VOQHostPeakMemory.h"
#include "VOQHostProgress.h"
#include "VOQHostSignals.h"
#include "VOQHostText.h"
#include "VOQSysTemporaryDirectory.h"

namespace {

struct Entry {
  VOQHostCommand::UsageText usage;
  VOQHostCommand::Maker make;
};

// A function-local static is built on first use, so it exists for a Registration in another source
// file, whatever order the files are initialized in. The map also keeps the usage texts and names
// sorted.
std::map<std::string, Entry>& Commands() {
  static std::map<std::string, Entry> commands;
  return commands;
}

std::string AllUsages() {
  std::string text = "usage:\n";
  for (const auto& [name, entry] : Commands()) text += entry.usage() + "\n";
  return text;
}

std::string Names() {
  std::string names;
  for (const auto& [name, entry] : Commands()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// VOQ_HOST_FAULT_POINTS: "name[:count[:from]]", comma-separated.
void ArmFaultPoints() {
  const char* text = std::getenv("VOQ_HOST_FAULT_POINTS");
  if (!text) return;
  std::string spec(text);
  std::size_t start = 0;
  while (start < spec.size()) {
    std::size_t end = spec.find(',', start);
    if (end == std::string::npos) end = spec.size();
    std::string item = spec.substr(start, end - start);
    int count = 1, from = 1;
    // The search starts after the last "::", so that a qualified name is not cut. In "A::b:3:2" it
    // starts at index 3 and finds the colon at 4, giving the name "A::b", count 3 and from 2.
    const std::size_t colon = item.find(':', item.rfind("::") == std::string::npos ? 0 : item.rfind("::") + 2);
    if (colon != std::string::npos) {
      // Numbers that are absent leave the defaults: "x:3" arms with count 3 and from 1.
      std::sscanf(item.c_str() + colon + 1, "%d:%d", &count, &from);
      item.erase(colon);
    }
    if (!item.empty()) VOQFaultPoints::Arm(item, count, from);
    start = end + 1;
  }
}

}  // namespace

VOQHostCommand::Registration::Registration(const char* name, UsageText usage, Maker make) {
  Commands()[name] = Entry{usage, make};
}

const std::string& VOQHostCommand::RunId() {
  // Made on the first call and the same afterwards; initialization of a local static is
  // thread-safe, so writer threads may ask for it too.
  static const std::string id = [] {
    unsigned char bytes[8] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
      const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
      // When the system gives no full set of random bytes, the clock's count fills them, lowest
      // byte first: k = 1 takes bits 8 to 15.
      for (std::size_t k = 0; k < sizeof bytes; ++k) bytes[k] = static_cast<unsigned char>(now >> (8 * k));
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
      text += kHex[b >> 4];
      text += kHex[b & 0xF];
    }
    return text;
  }();
  return id;
}

struct VOQHostCommand::Publication {
  explicit Publication(const std::string& folder) : outputs(folder) {}

  // Stages and writes each result: those alongside on a thread of their own, the others here.
  void Write(const std::vector<Result>& results) {
    for (const Result& result : results) {
      VOQHostProgress progress("writing " + result.name);
      const std::string path = outputs.Stage(result.name);
      if (result.alongside) {
        try {
          // The thread keeps a reference to `result`, so the vector must neither move nor end
          // before the future is ready; `path` is copied because it ends with this pass.
          // launch::async asks for a real thread, where a deferred call would wait for get().
          alongside.push_back(std::async(std::launch::async, [&result, path] { result.write(path); }));
          continue;
        } catch (const std::system_error&) {  // no thread to be had: written here
        }
      }
      result.write(path);
    }
  }

  VOQHostOutputSet outputs;
  const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  std::vector<Result> results;  // those of StartPublishing, read by their threads
  // Declared after `outputs`: on a failure, the results written alongside are waited for
  // (the futures' destructors) before the staging folder is removed.
  std::vector<std::future<void>> alongside;
};

// Publication is incomplete in the header, so the deletion has to stand here, where its members
// are known; commands can then hold a Started without seeing them.
void VOQHostCommand::PublicationEnd::operator()(Publication* publication) const { delete publication; }

VOQHostCommand::Started VOQHostCommand::StartPublishing(std::vector<Result> results) {
  namespace fs = std::filesystem;
  const std::string& folder = Common().outDir;
  return VOQHostMemoryBudget::Guard("write the results", [&] {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder's existence decides, not `ec`, which only adds the reason to the message.
    if (!fs::is_directory(folder))
      throw VOQHostError("--out " + VOQHostText::Quoted(folder) + ": the folder cannot be made" +
                         (ec ? ": " + ec.message() : std::string()));
    Started started(new Publication(folder));
    // Moved into the Publication before any thread starts, since the threads refer to its elements
    // and go on after this function returns.
    started->results = std::move(results);
    for (Result& result : started->results) result.alongside = true;
    started->Write(started->results);
    return started;
  });
}

void VOQHostCommand::Publish(const std::vector<Result>& results, VOQHostReport& report) {
  Publish(StartPublishing({}), results, report);
}

void VOQHostCommand::Publish(Started started, const std::vector<Result>& results, VOQHostReport& report) {
  if (!started) started = StartPublishing({});
  VOQHostMemoryBudget::Guard("write the results", [&] {
    started->Write(results);
    // get() waits and rethrows a writer's failure. It must precede the commit, so that no set is
    // put in place with a result unfinished or failed.
    for (std::future<void>& written : started->alongside) written.get();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started->start).count();
    report.Add("run", RunId());
    const VOQHostPeakMemory::Figures memory = VOQHostPeakMemory::Now();
    report.AddStep("writing", seconds, memory.peakBytes, memory.residentBytes);
    // Written last because it contains the writing step; the time it takes itself is therefore not
    // in that figure.
    report.Write(started->outputs.Stage("report.txt"));
    started->outputs.Commit();
    published_ = started->outputs.Names();
  });
}

int VOQHostCommand::Main(int argc, char** argv, const std::string& builtInModule) {
  VOQHostSignals::Install();
  ArmFaultPoints();
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty() || words[0] == "--help" || words[0] == "-h") {
    std::cerr << AllUsages();
    return words.empty() ? 2 : 0;
  }
  try {
    const auto found = Commands().find(words[0]);
    if (found == Commands().end())
      throw VOQHostError("unknown command " + VOQHostText::Quoted(words[0]) + " (the commands: " + Names() + ")");
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    // Help is looked for in all the words before parsing, so "--out --help" prints the usage and
    // does not name a folder.
    for (const std::string& w : rest)
      if (w == "--help" || w == "-h") {
        std::cerr << "usage: " << found->second.usage();
        return 0;
      }
    std::unique_ptr<VOQHostCommand> command = found->second.make();
    command->Parse(rest);
    // A reference into the command, usable as long as `command` lives; it is read after Parse has
    // filled it.
    const VOQHostCommonArguments& common = command->Common();
    VOQHostOutputSet::CheckFolder(common.outDir);
    VOQSysTemporaryDirectory::RemoveAbandoned();
    VOQHostModuleLoader::Load(VOQHostModuleLoader::ChoosePath(common.modulePath, builtInModule));
    const VOQHostReport report = command->Run();
    std::cout << report.Text();
    std::string names;
    for (const std::string& name : command->Published()) names += " " + name;
    std::cout << "results in " << VOQHostText::Escaped(common.outDir) << ":" << names << "\n";
    return 0;
  } catch (const VOQHostError& e) {
    std::cerr << "voq-host: " << VOQHostText::Escaped(e.what()) << "\n";
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so its handler has to stand before that one to be
    // reached.
    std::cerr << "voq-host: not enough memory\n";
  } catch (const std::exception& e) {
    std::cerr << "voq-host: unexpected failure: " << VOQHostText::Escaped(e.what()) << "\n";
  }
  return 1;
}
