#pragma once

namespace Core {
class AttributeHandler;
}

namespace Core::Portable {

class ArchiveFilter;
class Attributes;

// What `Component::store` and `Component::restore` work with. Everything is
// lent by the caller; every member but the one the operation needs may be
// null.
struct ArchiveContext {
  // Asked before a store starts; true stops it (the store then answers false).
  class AbortCheck {
   public:
    virtual ~AbortCheck() = default;
    virtual bool shouldAbort() = 0;
  };

  // Held while a component stores its children, for callers that store
  // from another thread.
  class Lock {
   public:
    virtual ~Lock() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
  };

  ArchiveFilter* filter = nullptr;
  AbortCheck* abortCheck = nullptr;
  Lock* lock = nullptr;
  // Where a store writes (one object's members; the caller begins and ends
  // the enclosing object).
  Core::AttributeHandler* handler = nullptr;
  // What a restore reads: the members of this component's object.
  const Attributes* attributes = nullptr;
  // During a restore, the members of the parent level (null at the top).
  const Attributes* parentAttributes = nullptr;
};

}  // namespace Core::Portable
