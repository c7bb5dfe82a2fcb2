#pragma once
// A feature container (late type "VOQFeatCont"): it owns the features made in it and gives
// them their names. A document has one; a representation reference has named applicative
// containers ("TrnDataExtensionCont"). The container object itself answers VOQIContainer;
// other interfaces (VOQIZvrParmFactory, the module's VOQITrnFactory) are extensions of
// "VOQFeatCont".
#include <vector>

#include "VOQExtensibleObject.h"
#include "VOQList.h"
#include "VOQVar.h"

class VOQISpecObject;
using VOQListValVOQISpecObject_var = VOQList<VOQVar<VOQISpecObject>>;
// The host's sequence of counted pointers (the receiver releases each).
using _SEQUENCE_VOQBaseUnknown_ptr = std::vector<VOQBaseUnknown*>;

class VOQIContainer : public VOQExtensibleObject {
  VOQDeclareInterface(VOQIContainer)
 public:
  // "VOQFeatCont" for a document's feature container; the applicative name otherwise.
  virtual const char* GetContainerName() const = 0;
  // The document that holds the container (a VOQDocument), or null.
  virtual VOQBaseUnknown* GetDocument() const = 0;

  // A new feature of type `type` from catalog `catalog`, kept by this container and named
  // "<type>.<n>" (n counts the features of that type made in the container, from 1).
  // Null when the catalog has no such type, when memory is exhausted, or when the fault
  // point "VOQIContainer::Instanciate" is armed. Cost: linear in the type's attributes.
  virtual VOQVar<VOQISpecObject> Instanciate(const char* type, const char* catalog) = 0;
  // Keeps `member` (a reference is taken) and makes this its container. E_FAIL for null or
  // for an object that a container keeps already. A feature extension belongs to its
  // feature's container; a data container of the representation may also store it, and
  // lets it go when it leaves its feature.
  virtual HRESULT Adopt(VOQISpecObject* member) = 0;
  // Takes a member out: its extensions are released and the container's reference dropped
  // (the object lives on while others hold it, without container). E_FAIL when not a member.
  virtual HRESULT Remove(VOQISpecObject* member) = 0;
  // Takes a member out and drops the container's reference, leaving its extensions to the
  // object (VOQISpecObject::RemoveFromModel). E_FAIL when not a member.
  virtual HRESULT Detach(VOQISpecObject* member) = 0;

  virtual int GetNbMembers() const = 0;
  // Appends to `members` the members that answer the interface named `name` (as that
  // interface), and those whose type is or derives from the type `name` (as themselves); each pointer is counted: the caller releases them. Answers how many were
  // appended (0 for a null or empty name). Cost: one query per member.
  virtual int ListMembersHere(const char* name, _SEQUENCE_VOQBaseUnknown_ptr& members) = 0;
  // Appends the members in the order they were made or adopted.
  virtual HRESULT ListMembers(VOQListValVOQISpecObject_var& members) = 0;

 protected:
  explicit VOQIContainer(const char* lateType = "VOQFeatCont") : VOQExtensibleObject(lateType) {}
};
VOQDeclareHandle(VOQIContainer);
