/*
 * Carries a model notification from an object to everything that follows it. Each extension lists
 * the objects it is connected to, and a process-wide registry of live extensions is searched to
 * find the followers in the other direction. Dispatch walks them breadth first and has each one's
 * visualisation modify its representation. Connections are uncounted pointers, so the destructor
 * must strip the dying object from the other lists.
 */
#include "VOQExtIModelEvents.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQI3DGeoVisu.h"

VOQImplementClass(VOQExtIModelEvents, TypeOfClass_DataExtension, VOQIModelEvents, "VOQSpecObject")

namespace {
// The model events alive, in the order they were made.
struct LiveEvents {
  std::mutex mutex;
  std::vector<VOQExtIModelEvents*> events;
};
LiveEvents& Live() {
  // Never deleted, so extensions destroyed during program exit still find the mutex and the list.
  static LiveEvents* live = new LiveEvents;
  return *live;
}

// Brings an interface or extension pointer down to its implementation, so that pointers to one
// object compare equal.
const VOQBaseUnknown* Identity(const VOQBaseUnknown* p) { return p ? p->GetImpl() : nullptr; }

// The objects whose model events follow `object`, counted.
std::vector<VOQBaseUnknown_var> FollowersOf(const VOQBaseUnknown* object) {
  std::vector<VOQBaseUnknown_var> followers;
  LiveEvents& live = Live();
  // Only the collecting is locked; the handles keep the followers alive afterwards, and Dispatch
  // can call ModifyRep without the lock.
  std::lock_guard lock(live.mutex);
  for (VOQExtIModelEvents* e : live.events)
    if (e->IsConnectedTo(object)) followers.emplace_back(e->GetImpl());
  return followers;
}
}  // namespace

VOQExtIModelEvents::VOQExtIModelEvents() {
  LiveEvents& live = Live();
  std::lock_guard lock(live.mutex);
  live.events.push_back(this);
}

VOQExtIModelEvents::~VOQExtIModelEvents() {
  const VOQBaseUnknown* self = Identity(this);
  LiveEvents& live = Live();
  std::lock_guard lock(live.mutex);
  std::erase(live.events, this);
  for (VOQExtIModelEvents* e : live.events) std::erase(e->connections_, self);
}

HRESULT VOQExtIModelEvents::Dispatch(const VOQNotification& notification) {
  if (VOQFaultPoints::Hit("VOQIModelEvents::Dispatch")) return E_FAIL;
  // Guards against cycles: if A and B follow each other, A queues B, B queues A, and the second A
  // is skipped.
  std::vector<const VOQBaseUnknown*> reached;
  std::deque<VOQBaseUnknown_var> pending;
  pending.emplace_back(GetImpl());
  while (!pending.empty()) {
    VOQBaseUnknown_var object = pending.front();
    pending.pop_front();
    if (std::find(reached.begin(), reached.end(), object.get()) != reached.end()) continue;
    reached.push_back(object.get());
    if (VOQI3DGeoVisu_var visu = object) visu->ModifyRep(notification);
    for (VOQBaseUnknown_var& f : FollowersOf(object.get())) pending.push_back(f);
  }
  return S_OK;
}

HRESULT VOQExtIModelEvents::ConnectTo(VOQBaseUnknown* object) {
  if (!object || VOQFaultPoints::Hit("VOQIModelEvents::ConnectTo")) return E_FAIL;
  const VOQBaseUnknown* target = Identity(object);
  // Connecting again succeeds without a second entry.
  if (IsConnectedTo(target)) return S_OK;
  // The target's own model events take it out of the connections when it goes.
  VOQIModelEvents_var targetEvents = object;
  LiveEvents& live = Live();
  std::lock_guard lock(live.mutex);
  connections_.push_back(target);
  return S_OK;
}

HRESULT VOQExtIModelEvents::DeconnectFrom(VOQBaseUnknown* object) {
  LiveEvents& live = Live();
  std::lock_guard lock(live.mutex);
  return std::erase(connections_, Identity(object)) ? S_OK : E_FAIL;
}

HRESULT VOQExtIModelEvents::DeconnectAll() {
  LiveEvents& live = Live();
  std::lock_guard lock(live.mutex);
  connections_.clear();
  return S_OK;
}

// Takes no lock, because FollowersOf calls it with the mutex held and a std::mutex cannot be
// locked twice by one thread.
bool VOQExtIModelEvents::IsConnectedTo(const VOQBaseUnknown* object) const {
  const VOQBaseUnknown* target = Identity(object);
  return target && std::find(connections_.begin(), connections_.end(), target) != connections_.end();
}

namespace {
VOQBaseUnknown* NewModelEvents() { return new VOQExtIModelEvents; }
VOQBaseUnknown* CreateModelEvents(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQExtIModelEvents::MetaObject(), VOQIModelEvents::ClassId(), &NewModelEvents);
}
// Features and part documents: the class extends the document type too.
const VOQMetaClass* ModelEventsClass() {
  VOQMetaClass* meta = VOQExtIModelEvents::MetaObject();
  meta->SetExtensionOf("VOQDocument");
  return meta;
}
// ModelEventsClass runs as the first argument, so the document type is added before the entry is
// registered.
VOQFillDictionary modelEventsEntry{ModelEventsClass(), VOQIModelEvents::MetaObject(), &CreateModelEvents, nullptr, 1};
}  // namespace
