// A command's results published as one set, with a result written alongside the others on a
// thread of its own: written while the next one is, in the set with them, and a failure on
// either side leaves the earlier set as it was, once both writers have ended. Results started
// before the command's last work likewise: written while it goes on, first in the set, and a
// failure of theirs or of the command meanwhile leaves the earlier set and nothing else.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "VOQHostAtomicFile.h"
#include "VOQHostCommand.h"
#include "VOQHostError.h"
#include "VOQHostTempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PublishingCommand : public VOQHostCommand {
 public:
  explicit PublishingCommand(const std::string& out) { common_.outDir = out; }
  void Parse(const std::vector<std::string>&) override {}
  const VOQHostCommonArguments& Common() const override { return common_; }
  VOQHostReport Run() override { return {}; }
  using VOQHostCommand::Publish;
  using VOQHostCommand::StartPublishing;

 private:
  VOQHostCommonArguments common_;
};

class HostPublishTest : public VOQHostTempFolder {
 protected:
  // "a.txt", written alongside: it waits for "b.txt" to start (at most 10 s, as a writer
  // that is not alongside never could), then writes or fails; "b.txt" writes or fails.
  struct Set {
    bool aFails = false;
    bool bFails = false;
  };
  void Publish(const Set& set) {
    std::promise<void> bStarted;
    std::shared_future<void> started = bStarted.get_future().share();
    sawB_ = false;
    aEnded_ = false;
    PublishingCommand command(Folder());
    VOQHostReport report;
    command.Publish({{"a.txt",
                      [&](const std::string& path) {
                        sawB_ = started.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
                        // Still writing for a while after b.txt has ended.
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        aEnded_ = true;
                        if (set.aFails) throw VOQHostError("a.txt failed");
                        WriteFile(path, "a");
                      },
                      true},
                     {"b.txt",
                      [&](const std::string& path) {
                        bStarted.set_value();
                        if (set.bFails) throw VOQHostError("b.txt failed");
                        WriteFile(path, "b");
                      }}},
                    report);
    EXPECT_THAT(command.Published(), ElementsAre("a.txt", "b.txt", "report.txt"));
  }
  std::atomic<bool> sawB_{false};
  std::atomic<bool> aEnded_{false};
};

TEST_F(HostPublishTest, AResultAlongsideIsWrittenBesideTheNextAndInTheSet) {
  Publish({});
  EXPECT_TRUE(sawB_) << "a.txt was written while b.txt was";
  EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "report.txt"));
  EXPECT_EQ(ReadFile(PathOf("a.txt")), "a");
  EXPECT_EQ(ReadFile(PathOf("b.txt")), "b");
  EXPECT_THAT(ReadFile(PathOf("report.txt")), HasSubstr("step writing: "));
}

TEST_F(HostPublishTest, AFailureOnEitherSideLeavesTheEarlierSetOnceBothHaveEnded) {
  Publish({});
  const struct {
    const char* why;
    Set set;
    const char* message;
  } cases[] = {
      {"the result alongside fails", {true, false}, "a.txt failed"},
      {"the next result fails while the one alongside writes", {false, true}, "b.txt failed"},
  };
  for (const auto& c : cases) {
    try {
      Publish(c.set);
      ADD_FAILURE() << c.why << ": published";
    } catch (const VOQHostError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.why;
    }
    EXPECT_TRUE(aEnded_) << c.why << ": the writer alongside had ended";
    EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "report.txt")) << c.why << ": no staging folder left";
    EXPECT_EQ(ReadFile(PathOf("a.txt")), "a") << c.why;
    EXPECT_EQ(ReadFile(PathOf("b.txt")), "b") << c.why;
  }
}

TEST_F(HostPublishTest, ResultsStartedEarlyAreWrittenWhileTheCommandGoesOnAndComeFirst) {
  std::promise<void> commandWorked;
  std::shared_future<void> worked = commandWorked.get_future().share();
  std::atomic<bool> sawWork{false};
  PublishingCommand command(Folder());
  auto started = command.StartPublishing({{"a.txt", [&](const std::string& path) {
                                             // Waits for the command's work after StartPublishing (at most 10 s).
                                             sawWork = worked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
                                             WriteFile(path, "a");
                                           }}});
  EXPECT_THAT(Names(), ElementsAre(::testing::StartsWith(".voq-host-"))) << "staged, nothing in place yet";
  commandWorked.set_value();
  VOQHostReport report;
  command.Publish(std::move(started), {{"b.txt", [&](const std::string& path) { WriteFile(path, "b"); }}}, report);
  EXPECT_TRUE(sawWork) << "a.txt was written while the command went on";
  EXPECT_THAT(command.Published(), ElementsAre("a.txt", "b.txt", "report.txt"));
  EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "report.txt"));
  EXPECT_EQ(ReadFile(PathOf("a.txt")), "a");
  EXPECT_EQ(ReadFile(PathOf("b.txt")), "b");
  EXPECT_THAT(ReadFile(PathOf("report.txt")), HasSubstr("step writing: "));
}

TEST_F(HostPublishTest, AFailureOfAResultStartedEarlyOrOfTheCommandMeanwhileLeavesTheEarlierSet) {
  Publish({});
  const struct {
    const char* why;
    bool writerFails;
    bool commandFails;
    const char* message;
  } cases[] = {
      {"the result started early fails halfway", true, false, "c.txt failed"},
      {"the command fails while the result is written", false, true, "the command failed"},
      {"both fail: the command's failure is told", true, true, "the command failed"},
  };
  for (const auto& c : cases) {
    std::atomic<bool> ended{false};
    PublishingCommand command(Folder());
    try {
      auto started = command.StartPublishing({{"c.txt", [&](const std::string& path) {
                                                 VOQHostAtomicFile file(path);
                                                 file.Write("half of c");
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                                 ended = true;
                                                 if (c.writerFails) throw VOQHostError("c.txt failed");
                                                 file.Commit();
                                               }}});
      if (c.commandFails) throw VOQHostError("the command failed");
      VOQHostReport report;
      command.Publish(std::move(started), {{"b.txt", [&](const std::string& path) { WriteFile(path, "new b"); }}},
                      report);
      ADD_FAILURE() << c.why << ": published";
    } catch (const VOQHostError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.why;
    }
    EXPECT_TRUE(ended) << c.why << ": the writer had ended before the staging folder went";
    EXPECT_TRUE(command.Published().empty()) << c.why;
    EXPECT_THAT(Names(), ElementsAre("a.txt", "b.txt", "report.txt")) << c.why << ": no staging folder, no c.txt";
    EXPECT_EQ(ReadFile(PathOf("b.txt")), "b") << c.why;
  }
}

}  // namespace
