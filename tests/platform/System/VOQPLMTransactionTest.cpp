// Work deferred to the end of a transaction, and the user's settings repositories.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "VOQPLMDeferredExecutionFunctor.h"
#include "VOQPLMTransaction.h"
#include "VOQSysSettingRepository.h"
#include "VOQSystemServices.h"
#include "VOQVar.h"

namespace {

// Checks that work queued in a transaction waits for the outermost End, and that settings come
// from an installed copy or from a file under XDG_CONFIG_HOME. Step is the queued work: its Run
// logs the name with whether a transaction is open at that moment, then calls an optional
// callback, so one log shows order, count and state together. The log is held by reference and
// must outlive the steps.
class Step : public VOQPLMDeferredExecutionFunctor {
 public:
  Step(std::vector<std::string>& log, std::string name, std::function<void()> then = {})
      : log_(log), name_(std::move(name)), then_(std::move(then)) {}
  void Run() override {
    log_.push_back(name_ + (VOQPLMTransaction::IsOpen() ? " inside" : " outside"));
    if (then_) then_();
  }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  std::function<void()> then_;
};

VOQVar<Step> MakeStep(std::vector<std::string>& log, const std::string& name, std::function<void()> then = {}) {
  VOQVar<Step> step;
  step.Attach(new Step(log, name, std::move(then)));
  return step;
}

TEST(PLMTransaction, QueuedWorkRunsOnceInOrderAfterTheOutermostEnd) {
  std::vector<std::string> log;
  EXPECT_FALSE(VOQPLMDeferExecutionToEndTransaction(MakeStep(log, "none"), nullptr)) << "no transaction";
  VOQPLMTransaction::Begin();
  VOQPLMTransaction::Begin();
  // Declared before the first step because that step's callback captures it by reference and uses
  // it during the outermost End. It is refused there, so "again" must not appear in the log.
  VOQVar<Step> again = MakeStep(log, "again");
  EXPECT_TRUE(VOQPLMDeferExecutionToEndTransaction(MakeStep(log, "first", [&] {
    EXPECT_FALSE(VOQPLMDeferExecutionToEndTransaction(again, nullptr)) << "closed: it would run at once";
  }), nullptr));
  EXPECT_TRUE(VOQPLMDeferExecutionToEndTransaction(MakeStep(log, "second"), nullptr));
  EXPECT_FALSE(VOQPLMDeferExecutionToEndTransaction(nullptr, nullptr));
  VOQPLMTransaction::End();
  EXPECT_TRUE(log.empty()) << "the inner end runs nothing";
  VOQPLMTransaction::End();
  EXPECT_EQ(log, (std::vector<std::string>{"first outside", "second outside"}));
  VOQPLMTransaction::End();
  EXPECT_FALSE(VOQPLMTransaction::IsOpen()) << "an unmatched end changes nothing";
}

TEST(SysSettingRepository, InstalledOrReadFromTheUsersConfigurationFolder) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "voq-settings-test";
  std::filesystem::create_directories(home / "VOQLandShaper");
  std::ofstream(home / "VOQLandShaper" / "Prefs") << "# comment\n a = 12 \nb=x\nc = 99999999999\nnoequal\n";
  const char* before = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the pointer from getenv; afterwards that pointer is
  // only tested for null.
  const std::string saved = before ? before : "";
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);

  const long reads = VOQSystemAudit::SettingsReads();
  VOQSysSettingRepository* prefs = VOQSysSettingRepository::GetRepository("Prefs", 0);
  ASSERT_NE(prefs, nullptr);
  EXPECT_EQ(VOQSystemAudit::SettingsReads(), reads + 1);
  struct Case {
    const char* key;
    int read;
    int value;
  };
  // Blanks around "a" and 12 are dropped, x is no number, 99999999999 is beyond a 32-bit int, and
  // "d" is absent. The -1 shows that a failed read leaves the target alone.
  for (const Case& c : {Case{"a", 1, 12}, Case{"b", 0, -1}, Case{"c", 0, -1}, Case{"d", 0, -1}}) {
    int value = -1;
    EXPECT_EQ(prefs->ReadSetting(c.key, &value), c.read) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  EXPECT_EQ(VOQSysSettingRepository::GetRepository("Missing", 0), nullptr);
  // This path leads back to the existing Prefs file, so the null answer means the name was
  // refused, not that the file was missing.
  EXPECT_EQ(VOQSysSettingRepository::GetRepository("../VOQLandShaper/Prefs", 0), nullptr);

  VOQSysSettingRepository::Install("Prefs", {{"a", "3"}});
  int value = 0;
  EXPECT_EQ(VOQSysSettingRepository::GetRepository("Prefs", 0)->ReadSetting("a", &value), 1);
  EXPECT_EQ(value, 3) << "the installed copy first";
  VOQSysSettingRepository::Uninstall("Prefs");

  if (before) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
  std::filesystem::remove_all(home);
}

}  // namespace
