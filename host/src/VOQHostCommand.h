#pragma once
// A command of voq-host, and the program that runs one.
//
// A command is one class, derived from this one, in a source file of its own, with its
// arguments in another (a struct of the shared argument groups, VOQHostCommonArguments,
// VOQHostImportOptions, VOQHostSurfaceOptions, plus its own options): its file registers it
// with a namespace-scope static
//
//   const VOQHostCommand::Registration kRegistration{"terrain", &Usage, &Make};
//
// and nothing else names it. A command's Run() builds its model (VOQHostTerrainModel: the
// import and, when it needs one, the terrain surface), fills its report and ends with
// Publish(), which writes its results as one set (results that need only part of the work
// may be started earlier, StartPublishing, and are written while the rest runs).
//
// Main(), for every command, in this order:
//   1. signals end the run cleanly from here on (VOQHostSignals);
//   2. no word, "-h" or "--help": the usage of every command ("--help" after a command's
//      name: its own); an unknown command is refused with the list of commands;
//   3. the command parses its words (Parse);
//   4. the output folder is checked before any work, and stranded replacements in it are
//      recovered (VOQHostOutputSet::CheckFolder); the private temporary directories of
//      processes that are gone are removed (VOQSysTemporaryDirectory::RemoveAbandoned);
//   5. the module library is loaded (VOQHostModuleLoader);
//   6. Run(); its report is printed on standard output, then "results in DIR: " and the
//      names of the results.
// Every failure is printed on standard error as "voq-host: " and its message, control bytes
// escaped (VOQHostText::Escaped), and the status is 1 (2 for a usage error without words);
// running out of memory outside a guarded step reads "voq-host: not enough memory".
//
// The fault points named in VOQ_HOST_FAULT_POINTS ("name[:count[:from]]", comma-separated,
// as VOQFaultPoints::Arm takes them) are armed at the start, so that tests can reach the
// failure paths of the built program; nothing else reads that variable.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VOQHostCommonArguments.h"
#include "VOQHostReport.h"

class VOQHostCommand {
 public:
  using Maker = std::unique_ptr<VOQHostCommand> (*)();
  using UsageText = std::string (*)();

  struct Registration {
    Registration(const char* name, UsageText usage, Maker make);
  };

  // One result file of a command: its name in the output folder and the function that writes
  // it at the path given (a path in the staging folder). A result `alongside` is written on a
  // thread of its own while the results after it are written: its function must only read
  // what they read, and call nothing that is not thread-safe (no module object).
  struct Result {
    std::string name;
    std::function<void(const std::string& path)> write;
    bool alongside = false;
  };

  virtual ~VOQHostCommand() = default;
  // Parses the words after the command's name (VOQHostError for a bad one).
  virtual void Parse(const std::vector<std::string>& words) = 0;
  // The arguments every command has; valid after Parse.
  virtual const VOQHostCommonArguments& Common() const = 0;
  // Runs the command, the module loaded; answers its report.
  virtual VOQHostReport Run() = 0;

  // The names of the results written by Publish, report.txt last.
  const std::vector<std::string>& Published() const { return published_; }

  // The identifier of this run (16 hexadecimal digits, random), written into every result
  // so that a set can be told whole: the report's "run" entry, a comment of a PLY, a text
  // of a PNG.
  static const std::string& RunId();

  static int Main(int argc, char** argv, const std::string& builtInModule);

 protected:
  // Results being written while the command goes on: StartPublishing makes one, Publish
  // completes it. Destroying one that was not published waits for its writers to end, then
  // removes what they wrote (the staging folder): the output folder is left as it was.
  struct Publication;
  struct PublicationEnd {
    void operator()(Publication* publication) const;
  };
  using Started = std::unique_ptr<Publication, PublicationEnd>;

  // Makes the output folder when missing, writes each result, then `report` (with its "run"
  // and "step writing" entries) as report.txt, and puts them in place as one set that
  // replaces the earlier one (VOQHostOutputSet). The writing step's time runs from the first
  // result to the last one written, those alongside included; a failure is thrown once every
  // result started has ended. A step longer than a second shows a progress line. Running out
  // of memory reads "not enough memory to write the results".
  void Publish(const std::vector<Result>& results, VOQHostReport& report);
  // The same, with `started` (when not null) first in the set: its results, each written on a
  // thread of its own since StartPublishing, then `results`. The writing step runs from
  // StartPublishing.
  void Publish(Started started, const std::vector<Result>& results, VOQHostReport& report);
  // Makes the output folder when missing and starts writing each of `results` on a thread of
  // its own (as if `alongside`), so that they are written while the command goes on to what
  // they do not need; each function must only read what nothing changes meanwhile, and call
  // nothing that is not thread-safe (no module object). Their failures are thrown by Publish,
  // once every result has ended. Refusals as Publish's (the folder, memory).
  Started StartPublishing(std::vector<Result> results);

 private:
  std::vector<std::string> published_;
};
