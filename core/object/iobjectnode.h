#pragma once
// The interface of a named tree node. The defaults serve implementers that
// are no ObjectNode: empty name, null UIDs, no parent, no children.

#include <cstdint>

#include "core/text/string.h"
#include "platform/text/iunknown.h"

class IObjectNode : public IUnknown {
 public:
  static constexpr UID iid{0xDD45C0C2, 0x0903, 0x4648, 0x9A, 0xA0, 0xCB, 0x89, 0xE5, 0xA6, 0xCD, 0x02};

  virtual const String& getName() const { return String::getEmpty(); }
  /// The node's identity, made on first request and stable afterwards.
  virtual const UID& getUID() const { return nullUID(); }
  /// The class UID of the node's class record.
  virtual const UID& getClassUID() const { return nullUID(); }
  /// The parent (lent), null for a root or a detached node.
  virtual IObjectNode* getParent() const { return nullptr; }
  /// The topmost ancestor (lent); the node itself when it has no parent.
  virtual IObjectNode* getRoot() const { return nullptr; }
  virtual int32_t countChildren() const { return 0; }
  /// The child at index (lent), null outside 0..count-1.
  virtual IObjectNode* getChild(int32_t) const { return nullptr; }
  /// The first direct child of exactly that name (lent), or null.
  virtual IObjectNode* findChild(const String&) const { return nullptr; }

  /// The names from the root down to this node, joined by "/" (the root's
  /// name included). False when a node on the way has an empty name; out
  /// then holds the part built so far.
  virtual bool getPath(String& out) const;
  /// The node reached from this one by a path of names separated by "/",
  /// where ".." goes to the parent (lent). Empty components are skipped.
  /// Null for an empty path or when a step finds nothing.
  virtual IObjectNode* findByPath(const String& path) const;

 protected:
  ~IObjectNode() = default;
  static const UID& nullUID() {
    static constexpr UID kNull{};
    return kNull;
  }
};
