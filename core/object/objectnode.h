#pragma once
// The named tree node: every component, room and venue is one.
//
// Ownership: a node owns its children (one reference each, held by the
// children array); a child points at its parent without a reference. A node
// enters a tree by addChild or insertChild on the future parent (which takes
// over the caller's reference) and leaves it by removeChild (the reference
// goes back to the caller) or removeAllChildren (released). A child that
// outlives its parent through other references is left without a parent.

#include <cstdint>

#include "core/containers/objectarray.h"
#include "core/object/iobjectnode.h"
#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"

class Iterator;

class ObjectNode : public Object, public IObjectNode {
  DECLARE_CLASS(ObjectNode, Object)
 public:
  static constexpr int32_t kChildGrowthStep = 10;

  /// A node with the empty name (the class factory).
  ObjectNode() = default;
  explicit ObjectNode(const String& name) : name_(name) {}
  /// Same name, its own (not yet made) UID, no parent, and a clone of every
  /// child in order.
  ObjectNode(const ObjectNode& other);
  /// Releases the children, first clearing their parent links so a child
  /// that survives never points at a dead parent.
  ~ObjectNode() override;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // IObjectNode
  const String& getName() const override { return name_; }
  const UID& getUID() const override;
  const UID& getClassUID() const override { return getClassInfo()->getClassUID(); }
  IObjectNode* getParent() const override { return parent_; }
  IObjectNode* getRoot() const override;
  int32_t countChildren() const override;
  ObjectNode* getChild(int32_t index) const override;
  /// The first direct child whose name equals name (case-sensitive), lent.
  ObjectNode* findChild(const String& name) const override;

  /// The parent as an ObjectNode: the parent link when set, else what
  /// getParent() reports when that is an ObjectNode; null otherwise.
  ObjectNode* getParentNode() const;
  /// The position of child among the children, -1 when it is none of them.
  int32_t getChildIndex(const ObjectNode* child) const;

  /// Renames the node (a restored identity).
  void setName(const String& name);
  /// True once the node has a UID (getUID made one, or setUID gave one).
  bool hasUID() const { return !uid_.isNull(); }
  /// Gives the node a restored identity.
  void setUID(const UID& uid) { uid_ = uid; }

  // --- node operations ---
  /// A new iterator over the children; an EmptyIterator without children.
  /// Null when out of memory.
  [[nodiscard]] virtual ObjectReference<Iterator> newChildIterator() const;
  /// Appends child and takes over the caller's reference. False (nothing
  /// changed, the reference stays with the caller) for null, a node that
  /// already has a parent, this node or one of its ancestors, or when the
  /// children cannot grow.
  [[nodiscard]] virtual bool addChild(ObjectNode* child);
  /// Inserts child before index (0..count); as addChild, and false for an
  /// index outside that range (the child stays parentless).
  [[nodiscard]] virtual bool insertChild(int32_t index, ObjectNode* child);
  /// Removes child without releasing it: the tree's reference goes to the
  /// caller, and the child has no parent afterwards. False when it is none
  /// of the children.
  virtual bool removeChild(ObjectNode* child);
  /// Releases every child (after clearing its parent link); the children
  /// array stays, empty.
  virtual void removeAllChildren();
  /// The first child of class cls or a subclass (lent), or null.
  virtual ObjectNode* findChildOfClass(const ClassInfo* cls) const;
  /// The name of node, the empty String for null.
  virtual const String& nameOf(const IObjectNode* node) const;

  /// A number that changes whenever any node of the process gains, loses
  /// or reorders children, is renamed or dies with children, and whenever
  /// touchShape is called: what was found in a tree by path is still what
  /// the path names, and still alive, while the number is the same (as far
  /// as the lists the path went through report their changes). Any thread.
  static uint64_t getShapeVersion();
  /// Changes the shape version: for the other lists a path goes through
  /// (a component's parameters), when they lose, gain or reorder entries.
  static void touchShape();

  // --- scripting: method "find" (path) -> the node, not owned, or nothing
  bool invokeMethod(Variant& result, IMessage& message) override;

 private:
  bool attach(ObjectNode* child, int32_t index, bool append);
  bool makeChildren();

  String name_;
  mutable UID uid_{};
  ObjectNode* parent_ = nullptr;
  ObjectReference<ObjectArray> children_;
};
