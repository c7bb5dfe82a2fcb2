// The observer list: one counted reference per observer, registration order, delivery that
// goes on after a failing observer, duplicates and unknown observers, and changes of the list
// made by an observer while it is being notified.
#include "VOQCivilObservable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// An observer is any object; this one counts its references and is what the operation writes.
class Listener : public VOQBaseUnknown {
 public:
  explicit Listener(std::string name) : name(std::move(name)) {}
  ULONG Count() {
    AddRef();
    return Release();
  }
  std::string name;
};

// Writes the observers it is invoked with into a journal; fails for the names in `failFor`;
// runs `during` at its first invocation.
class Journal : public VOQCivilInvokeOperation {
 public:
  HRESULT Invoke(VOQBaseUnknown* observer) override {
    names.push_back(static_cast<Listener*>(observer)->name);
    if (during) std::exchange(during, nullptr)();
    for (const std::string& f : failFor)
      if (f == names.back()) return E_FAIL;
    return S_OK;
  }
  std::vector<std::string> names;
  std::vector<std::string> failFor;
  std::function<void()> during;
};

class CivilObservable : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* n : {"a", "b", "c"}) listeners_.emplace_back(new Listener(n));
  }
  void TearDown() override {
    for (Listener* l : listeners_) l->Release();
  }
  Listener* L(int i) { return listeners_[static_cast<std::size_t>(i)]; }
  std::vector<Listener*> listeners_;
};

TEST_F(CivilObservable, ObserversAreNotifiedInRegistrationOrderEachHeldOnce) {
  VOQCivilObservable list;
  EXPECT_EQ(list.Add(L(2)), S_OK);
  EXPECT_EQ(list.Add(L(0)), S_OK);
  EXPECT_EQ(list.Add(L(1)), S_OK);
  EXPECT_EQ(list.Add(L(0)), S_FALSE) << "added twice: one entry, in its first place";
  EXPECT_EQ(list.GetNbObservers(), 3);
  EXPECT_EQ(L(0)->Count(), 2u) << "one reference for the list, whatever the number of adds";
  Journal journal;
  EXPECT_EQ(list.NotifyAll(&journal, nullptr), S_OK);
  EXPECT_EQ(journal.names, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(CivilObservable, AFailingObserverDoesNotStopTheOthers) {
  VOQCivilObservable list;
  for (int i = 0; i < 3; ++i) list.Add(L(i));
  Journal journal;
  journal.failFor = {"a"};
  EXPECT_EQ(list.NotifyAll(&journal, nullptr), S_FALSE) << "someone could not be notified";
  EXPECT_EQ(journal.names, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(CivilObservable, RemovalReleasesTheObserverAndAnUnknownOneIsAnsweredSFalse) {
  VOQCivilObservable list;
  list.Add(L(0));
  list.Add(L(1));
  EXPECT_EQ(list.Remove(L(2)), S_FALSE) << "never added";
  EXPECT_EQ(list.Remove(L(0)), S_OK);
  EXPECT_EQ(L(0)->Count(), 1u) << "the list's reference is gone";
  EXPECT_EQ(list.Remove(L(0)), S_FALSE) << "already removed";
  EXPECT_EQ(list.Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(list.Remove(nullptr), E_INVALIDARG);
  Journal journal;
  EXPECT_EQ(list.NotifyAll(nullptr, nullptr), E_INVALIDARG);
  list.NotifyAll(&journal, nullptr);
  EXPECT_EQ(journal.names, std::vector<std::string>{"b"});
}

TEST_F(CivilObservable, TheListOwnsItsReferencesUntilItGoes) {
  auto* alone = new Listener("alone");
  {
    VOQCivilObservable list;
    list.Add(alone);
    EXPECT_EQ(alone->Count(), 2u);
    Journal empty;
    VOQCivilObservable none;
    EXPECT_EQ(none.NotifyAll(&empty, nullptr), S_OK) << "nobody to notify";
    EXPECT_TRUE(empty.names.empty());
  }
  EXPECT_EQ(alone->Count(), 1u) << "released with the list";
  alone->Release();
}

TEST_F(CivilObservable, AnObserverRemovedWhileNotifiedIsKeptAliveAndChangesTheNextNotification) {
  VOQCivilObservable list;
  auto* transient = new Listener("t");
  list.Add(transient);
  list.Add(L(0));
  transient->Release();  // the list holds the only reference now
  Journal first;
  first.during = [&] {
    list.Remove(transient);  // its last reference, while its Invoke runs
    list.Add(L(1));
  };
  EXPECT_EQ(list.NotifyAll(&first, nullptr), S_OK);
  EXPECT_EQ(first.names, (std::vector<std::string>{"t", "a"})) << "the observers of the call's start";
  Journal second;
  list.NotifyAll(&second, nullptr);
  EXPECT_EQ(second.names, (std::vector<std::string>{"a", "b"}));
}

TEST(CivilInvokeOperation, DerivedOperationsAnswerTheBaseMetaClass) {
  Journal operation;
  EXPECT_STREQ(operation.IsA(), "VOQCivilInvokeOperation");
  EXPECT_TRUE(operation.IsAKindOf("VOQCivilInvokeOperation"));
  EXPECT_TRUE(operation.IsAKindOf("VOQBaseUnknown"));
}

}  // namespace
