/*
 * Maintains a tree of nodes in which the children array holds the references and a child keeps a
 * plain pointer back to its parent. Both ways of adding run through attach, which refuses bad
 * candidates before it links the two directions. Structural changes and renames advance one
 * process-wide counter, so code that remembers the result of a path search can compare numbers
 * instead of searching again.
 */
#include "core/object/objectnode.h"

#include <atomic>

#include "core/containers/emptyiterator.h"
#include "core/containers/objectarray.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/values/variant.h"
#include "platform/system/systemlibrary.h"

namespace {
std::atomic<uint64_t> gShapeVersion{1};
const MethodRow kObjectNodeMethods[] = {{"find", nullptr, nullptr}, {nullptr, nullptr, nullptr}};
}  // namespace

DEFINE_CLASS(ObjectNode, Object, "ObjectNode", .methods = kObjectNodeMethods);

ObjectNode::ObjectNode(const ObjectNode& other) : Object(other), IObjectNode(), name_(other.name_) {
  for (int32_t i = 0, n = other.countChildren(); i < n; ++i) {
    // The clone's reference is held here first, so a copy that is no ObjectNode or is refused by
    // addChild is released at the end of the pass.
    auto copy = adoptReference(other.getChild(i)->clone());
    auto* node = copy && copy->canCast(&ObjectNode::kClassInfo) ? static_cast<ObjectNode*>(copy.get()) : nullptr;
    if (node && !node->parent_ && addChild(node)) copy.detach();  // the children's reference now
  }
}

// The back links are cleared in the body because children_ drops its reference to the array only
// afterwards, when the members are destroyed.
ObjectNode::~ObjectNode() {
  if (!children_) return;
  touchShape();
  // A child kept alive elsewhere must not point at this dying node.
  for (int32_t i = 0, n = children_->count(); i < n; ++i) static_cast<ObjectNode*>(children_->at(i))->parent_ = nullptr;
}

tresult ObjectNode::queryInterface(const UID& iid, void** out) {
  return provideInterface<IObjectNode>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

const UID& ObjectNode::getUID() const {
  if (uid_.isNull()) CreateUID(uid_);
  return uid_;
}

// Climbs through the virtual getParent() rather than parent_, so a parent reported by an override
// is followed too; a node without a parent is its own root.
IObjectNode* ObjectNode::getRoot() const {
  const IObjectNode* node = this;
  while (IObjectNode* parent = node->getParent()) node = parent;
  return const_cast<IObjectNode*>(node);
}

int32_t ObjectNode::countChildren() const { return children_ ? children_->count() : 0; }

ObjectNode* ObjectNode::getChild(int32_t index) const {
  return children_ ? static_cast<ObjectNode*>(children_->at(index)) : nullptr;
}

ObjectNode* ObjectNode::findChild(const String& name) const {
  for (int32_t i = 0, n = countChildren(); i < n; ++i) {
    ObjectNode* child = getChild(i);
    if (child->getName().compare(name) == 0) return child;
  }
  return nullptr;
}

ObjectNode* ObjectNode::getParentNode() const {
  if (parent_) return parent_;
  // ObjectNode's own getParent() returns parent_, which is null here, so this finds something only
  // where a subclass overrides it.
  IObjectNode* parent = getParent();
  return parent ? unknownCast<ObjectNode>(parent) : nullptr;
}

int32_t ObjectNode::getChildIndex(const ObjectNode* child) const {
  return children_ && child ? children_->indexOf(child) : -1;
}

ObjectReference<Iterator> ObjectNode::newChildIterator() const {
  if (children_) return adoptReference(children_->newIterator());
  return makeObject<EmptyIterator>();
}

bool ObjectNode::makeChildren() {
  if (children_) return true;
  children_ = makeObject<ObjectArray>(kChildGrowthStep);
  children_->setOwnsElements(true);
  return true;
}

// With A holding B and B holding C, C.addChild(A) passes the parent check because A is a root,
// then the climb C, B, A meets A and the call fails.
bool ObjectNode::attach(ObjectNode* child, int32_t index, bool append) {
  if (!child || child->parent_) return false;
  // A node that is this one or one of its ancestors would close a cycle.
  for (const ObjectNode* node = this; node; node = node->parent_)
    if (node == child) return false;
  if (!makeChildren()) return false;
  touchShape();
  child->parent_ = this;
  bool stored = append ? children_->add(child) : children_->insertAt(index, child);
  // The link is taken back when the array refuses the child, so the caller is left with a
  // parentless node it still owns.
  if (!stored) child->parent_ = nullptr;
  return stored;
}

void ObjectNode::setName(const String& name) {
  touchShape();
  name_ = name;
}

uint64_t ObjectNode::getShapeVersion() { return gShapeVersion.load(std::memory_order_acquire); }

void ObjectNode::touchShape() { gShapeVersion.fetch_add(1, std::memory_order_acq_rel); }

bool ObjectNode::addChild(ObjectNode* child) { return attach(child, 0, true); }

bool ObjectNode::insertChild(int32_t index, ObjectNode* child) { return attach(child, index, false); }

bool ObjectNode::removeChild(ObjectNode* child) {
  // Removal from the array comes first: a node that is not among these children keeps its parent
  // link.
  if (!children_ || !child || !children_->remove(child)) return false;
  touchShape();
  child->parent_ = nullptr;
  return true;
}

void ObjectNode::removeAllChildren() {
  if (!children_) return;
  touchShape();
  // Links are cleared before removeAll, which may destroy the nodes.
  for (int32_t i = 0, n = children_->count(); i < n; ++i) static_cast<ObjectNode*>(children_->at(i))->parent_ = nullptr;
  children_->removeAll();
}

ObjectNode* ObjectNode::findChildOfClass(const ClassInfo* cls) const {
  for (int32_t i = 0, n = countChildren(); i < n; ++i) {
    ObjectNode* child = getChild(i);
    if (child->canCast(cls)) return child;
  }
  return nullptr;
}

const String& ObjectNode::nameOf(const IObjectNode* node) const { return node ? node->getName() : String::getEmpty(); }

bool ObjectNode::invokeMethod(Variant& result, IMessage& message) {
  if (message.getID() == "find") {
    String path;
    message.getArg(0).toString(path);
    result.setObject(findByPath(path));
    return true;
  }
  return Object::invokeMethod(result, message);
}
