/*
 * Keeps a process-wide table from identifier name to attribute definition, with at most one
 * VOQZEKAttrId bound to a definition at a time. SecureInit creates or reuses the definition and
 * binds the identifier, and Find goes from a name back to the bound identifier. The destructor
 * undoes the binding but leaves the definition in the table.
 */
#include "VOQZEKAttrId.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, VOQZEKAttributeDef*> defs;  // by identifier name, never freed
};
// The registry is never deleted, so identifiers with static storage can still lock its mutex when
// they are destroyed at exit.
Registry& TheRegistry() {
  static Registry* r = new Registry;
  return *r;
}
}  // namespace

VOQZEKAttrId::~VOQZEKAttrId() {
  if (!def_) return;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // The definition itself survives, because definitions derived from it still point to it through
  // parent_.
  if (def_->boundId_ == this) {
    def_->boundId_ = nullptr;
    def_->factory_ = nullptr;
  }
  def_ = nullptr;
}

short VOQZEKAttrId::SecureInit(const char* className, const char* idName, const VOQZEKAttrId* parent,
                               int persistent, VOQZEKAttributeFactory factory, short flags,
                               VOQZEKAttributeDef*& def) {
  // A repeated call hands back the existing definition and ignores its other arguments.
  if (def_) {
    def = def_;
    return 1;
  }
  if (!className || !*className || !idName || !*idName) return 0;
  // A parent must be registered before its children.
  if (parent && !parent->def_) return 0;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  VOQZEKAttributeDef*& slot = r.defs[idName];
  if (!slot) {
    // The constructor is private to the registry's friends.
    slot = new VOQZEKAttributeDef();
    slot->className_ = className;
    slot->idName_ = idName;
    slot->parent_ = parent ? parent->def_ : nullptr;
    slot->persistent_ = persistent;
    slot->flags_ = flags;
  } else if (slot->boundId_ && slot->boundId_ != this) {
    return 0;
  }
  // A definition left unbound by a destroyed identifier is taken over here: only the factory and
  // the binding are renewed, while class name, parent, persistence and flags stay those of the
  // first registration.
  slot->factory_ = factory;
  slot->boundId_ = this;
  def_ = slot;
  def = slot;
  return 1;
}

const char* VOQZEKAttrId::GetName() const { return def_ ? def_->GetIdName() : ""; }

bool VOQZEKAttrId::IsSame(const VOQZEKAttrId* other) const {
  if (!other) return false;
  if (other == this) return true;
  // Two distinct identifiers that are both unregistered have null definitions and do not count as
  // the same.
  return def_ && def_ == other->def_;
}

bool VOQZEKAttrId::IsAKindOf(const VOQZEKAttrId* other) const {
  return other && def_ && def_->IsAKindOf(other->def_);
}

const VOQZEKAttrId* VOQZEKAttrId::Find(const char* idName) {
  if (!idName) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.defs.find(idName);
  return it == r.defs.end() ? nullptr : it->second->boundId_;
}
