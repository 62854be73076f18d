/*
 * Keeps a tree of named nodes and walks it recursively to reset, restore, store and address
 * parameters. A store writes the own parameters first, then the class id, then one nested object
 * per child; a restore reads the same nesting back and is fastest when the members still have that
 * order. The filter is asked at each level, and refusing a child leaves out its whole subtree. The
 * children list and each child's parent pointer describe the same link, so addChild and the
 * destructor change them together.
 */
#include "simulator/core/components/component.h"

#include <cmath>
#include <cstring>

#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributehandler.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/components/archivefilter.h"
#include "simulator/core/components/componentarray.h"
#include "simulator/core/params/colorparam.h"
#include "simulator/core/params/parameter.h"

namespace Core::Portable {

namespace {

constexpr int kChildGrowthStep = 5;
constexpr int kArrayGrowthStep = 5;
constexpr int kConstantName = Core::AttributeHandler::kConstantName;

// A double as an int32, truncated toward zero and held within the range
// (the conversion is undefined beyond it).
int32_t truncateToInt32(double value) {
  // A value of 3000000000.0 gives 2147483647, and -3.7 gives -3. NaN passes both comparisons, so
  // applyMember turns non-finite numbers away before it calls this. The lower bound is written as
  // a difference because 2147483648 does not fit an int before it is negated.
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return int32_t(-2147483647 - 1);
  return int32_t(value);
}

// A double as a float, held within the float range (beyond it the
// conversion is undefined); the parameter clamps it to its own range.
float narrowToFloat(double value) {
  // This is the largest finite float written as a double, so converting it back is exact. A stored
  // 1e300 becomes this maximum.
  constexpr double kMax = 3.4028234663852886e+38;
  if (value > kMax) return float(kMax);
  if (value < -kMax) return float(-kMax);
  return float(value);
}

// Applies one stored member to a parameter, edit flag on.
void applyMember(Parameter* parameter, const Attribute& member) {
  // The parameter's type picks the branch and the member's kind only picks the conversion. The
  // locals start at 0, which is what remains when the kind fits neither test.
  int kind = member.getKind();
  switch (parameter->getType()) {
    case ParamDescriptor::kFloat: {
      double v = 0.0;
      if (kind == AttributeValue::kInt)
        v = double(member.getInt64());
      else if (kind == AttributeValue::kDouble)
        v = member.getDouble();
      if (!std::isfinite(v)) return;  // kept: a broken settings file must not reach the value
      parameter->setValue(narrowToFloat(v), true);
      break;
    }
    case ParamDescriptor::kString:
      parameter->setString(kind == AttributeValue::kString ? member.getString() : "", true);
      break;
    case ParamDescriptor::kColor: {
      uint32_t color = 0;
      if (kind == AttributeValue::kInt) {
        // Keeps the low 32 bits, so 4278190080 and -16777216 both give the color 0xFF000000.
        color = uint32_t(uint64_t(member.getInt64()));
      } else if (kind == AttributeValue::kDouble) {
        double v = member.getDouble();
        if (!std::isfinite(v)) return;
        // The bounds lie just inside the int64 range, where the conversion is defined. A finite
        // number outside them leaves the color at 0.
        if (v > -9.2e18 && v < 9.2e18) color = uint32_t(uint64_t(int64_t(v)));
      }
      if (auto* colorParam = static_cast<ColorParam*>(parameter->cast(typeId("CPar"))))
        colorParam->setColor(color, true);
      break;
    }
    case ParamDescriptor::kAlias:
      break;  // an alias stores nothing of its own
    default: {
      int32_t v = 0;
      if (kind == AttributeValue::kInt) {
        // Integers wrap to their low 32 bits while doubles are clamped: 4294967295 gives -1 here,
        // but 4294967295.0 gives 2147483647 below.
        v = int32_t(uint32_t(uint64_t(member.getInt64())));
      } else if (kind == AttributeValue::kDouble) {
        double d = member.getDouble();
        if (!std::isfinite(d)) return;
        v = truncateToInt32(d);
      }
      // The value travels as a float, which holds whole numbers exactly up to 16777216; 16777217
      // arrives as 16777216.
      parameter->setValue(float(v), true);
      break;
    }
  }
}

}  // namespace

Component::Component(const char* componentName) : children(kChildGrowthStep), arrays(kArrayGrowthStep) {
  if (componentName != nullptr) {
    // The length is bounded before copying, so at most 31 bytes are read and the terminator still
    // fits the 32-byte array. A null name leaves the array as initialized, all zero.
    size_t length = strnlen(componentName, kMaxNameLength);
    std::memcpy(name, componentName, length);
    name[length] = '\0';
  }
  parameters.setOwner(this);
}

Component::~Component() {
  // A child that is not owned outlives this node, so its parent pointer is cleared: it must not
  // point at freed memory, and addChild refuses a child that still has a parent.
  for (Component* child : children)
    if ((child->options & kNotOwned) == 0)
      delete child;
    else
      child->parent = nullptr;
  children.removeAll();
  for (ComponentArray* array : arrays) delete array;
  arrays.removeAll();
  parameters.clear();
}

void* Component::cast(TypeId type) {
  // The class has two bases, so the pointer is fixed as a Component before it becomes void;
  // callers cast it straight back to that class.
  if (type == typeId("Comp")) return static_cast<Component*>(this);
  return TypedObject::cast(type);
}

const UID& Component::getClassId() const {
  static const UID kNone;
  // A static object keeps the returned reference valid. Being null, it makes store leave out the
  // class id even when kWriteClassId is set.
  return kNone;
}

Component* Component::findChild(const char* childName) const {
  if (childName == nullptr) childName = "";
  // addChild does not check names, so siblings may share one; the one added first is found and
  // hides the others.
  for (Component* child : children)
    if (std::strcmp(child->name, childName) == 0) return child;
  return nullptr;
}

Parameter* Component::findParameter(const char* parameterName) const {
  return parameters.findByHash(Parameter::hashName(parameterName));
}

void Component::resetParameters(bool persistentOnly, bool edit, ArchiveFilter* filter) {
  for (int i = 0; i < parameters.count(); i++) {
    Parameter* parameter = parameters.at(i);
    if (persistentOnly && !parameter->isPersistent()) continue;
    if (filter != nullptr && !filter->acceptRestore(typeId("Para"), parameter->getName(), parameter)) continue;
    parameter->reset(edit);
  }
  for (Component* child : children) {
    // Asked before descending: a refused child is skipped with everything below it, even
    // parameters the filter would have accepted.
    if (filter != nullptr && !filter->acceptRestore(typeId("Comp"), child->name, child)) continue;
    child->resetParameters(persistentOnly, edit, filter);
  }
}

void Component::restoreParameters(const Attributes& members, ArchiveFilter* filter) {
  // With parameters A, B, C and members A, C, A matches at 0 and moves the cursor to 1; B is not
  // found and keeps its value; C matches at 1. With members B, A, the search finds A at 1 while
  // the cursor stays at 0, where B then matches. Moving the cursor to A would have lost B.
  int cursor = 0;
  int memberCount = members.count();
  for (int i = 0; i < parameters.count() && cursor < memberCount; i++) {
    Parameter* parameter = parameters.at(i);
    if (!parameter->isPersistent()) continue;
    const char* parameterName = parameter->getName();
    const Attribute* atCursor = members.at(cursor);
    bool nameAtCursor = atCursor != nullptr && std::strcmp(atCursor->getName(), parameterName) == 0;

    if (filter != nullptr && !filter->acceptRestore(typeId("Para"), parameterName, parameter)) {
      // The refused parameter's member is stepped over, so that the next parameter again finds its
      // own member at the cursor.
      if (nameAtCursor) cursor++;
      continue;
    }
    if (nameAtCursor) {
      applyMember(parameter, *atCursor);
      cursor++;
      continue;
    }
    // Out of order: search ahead without moving the cursor.
    for (int j = cursor + 1; j < memberCount; j++) {
      const Attribute* member = members.at(j);
      if (member != nullptr && std::strcmp(member->getName(), parameterName) == 0) {
        applyMember(parameter, *member);
        break;
      }
    }
  }
}

bool Component::restore(const ArchiveContext& context) {
  // Having nothing to read counts as success and leaves all values as they are.
  if (context.attributes == nullptr) return true;
  const Attributes& members = *context.attributes;
  if (parameters.countPersistent() > 0) restoreParameters(members, context.filter);

  for (Component* child : children) {
    if (context.filter != nullptr && !context.filter->acceptRestore(typeId("Comp"), child->name, child)) continue;
    // Children are looked up by name, so their order in the stored object does not matter.
    const Attribute* member = members.lookup(child->name);
    if (member == nullptr || member->getKind() != AttributeValue::kObject || member->getAttributes() == nullptr)
      continue;
    // A copy per child moves the attributes one level down and keeps the filter, while the
    // caller's context stays right for the next sibling.
    ArchiveContext childContext = context;
    childContext.parentAttributes = context.attributes;
    childContext.attributes = member->getAttributes();
    if (!child->restore(childContext)) return false;
  }
  return true;
}

bool Component::storeParameters(Core::AttributeHandler& handler, ArchiveFilter* filter) {
  // List order is also the order in which restoreParameters expects the members.
  for (int i = 0; i < parameters.count(); i++) {
    Parameter* parameter = parameters.at(i);
    if (!parameter->isPersistent()) continue;
    if (filter != nullptr && !filter->acceptStore(typeId("Para"), parameter->getName(), parameter)) continue;
    // A private row copy dies with the parameter: its name is no constant.
    int flags = parameter->hasStaticRow() ? kConstantName : 0;
    const char* memberName = parameter->getName();
    bool written = true;
    switch (parameter->getType()) {
      case ParamDescriptor::kFloat:
        written = handler.doubleValue(memberName, double(parameter->getValue()), flags);
        break;
      case ParamDescriptor::kString: {
        char text[256];
        parameter->getString(text, sizeof text);
        written = handler.stringValue(memberName, text, flags);
        break;
      }
      case ParamDescriptor::kColor: {
        auto* colorParam = static_cast<ColorParam*>(parameter->cast(typeId("CPar")));
        written = handler.intValue(memberName, colorParam != nullptr ? int64_t(colorParam->getColor()) : 0, flags);
        break;
      }
      case ParamDescriptor::kAlias:
        break;  // an alias stores nothing of its own
      default: {
        float v = parameter->getValue();
        // The fraction is dropped, so 2.9 is stored as 2.
        written = handler.intValue(memberName, int64_t(truncateToInt32(double(v))), flags);
        break;
      }
    }
    if (!written) return false;
  }
  return true;
}

bool Component::store(const ArchiveContext& context) {
  // Children are stored with the same context, so this is asked again at every level and can stop
  // a long store midway.
  if (context.abortCheck != nullptr && context.abortCheck->shouldAbort()) return false;
  if (context.handler == nullptr) return true;
  Core::AttributeHandler& handler = *context.handler;

  // Parameters come first because the restore cursor starts at member 0; a member in front of them
  // would force a search for each one.
  if (parameters.countPersistent() > 0 && !storeParameters(handler, context.filter)) return false;

  const UID& classId = getClassId();
  if ((options & kWriteClassId) != 0 && !classId.isNull()) {
    char text[40];
    if (!classId.toString(text, sizeof text) || !handler.stringValue("__classid", text, kConstantName)) return false;
  }

  if (context.lock != nullptr) context.lock->lock();
  for (Component* child : children) {
    if ((child->options & kDontStore) != 0) continue;
    // A child with neither persistent parameters nor children is left out, its class id included.
    // One that has children is written even if none of them stores anything.
    if (child->parameters.countPersistent() == 0 && child->children.isEmpty()) continue;
    if (context.filter != nullptr && !context.filter->acceptStore(typeId("Comp"), child->name, child)) continue;
    bool stored = handler.beginObject(child->name, 0);
    if (stored) {
      stored = child->store(context);
      // endObject stands first so that it runs even when the child failed, keeping each accepted
      // beginObject paired with an end.
      stored = handler.endObject(child->name, 0) && stored;
    }
    if (!stored) {
      // The early exit must release the lock too, or the other thread would wait forever.
      if (context.lock != nullptr) context.lock->unlock();
      return false;
    }
  }
  if (context.lock != nullptr) context.lock->unlock();
  return true;
}

void Component::idle() {
  for (Component* child : children) child->idle();
}

void Component::paramChanged(Parameter*, int) {}

bool Component::addChild(Component* child) {
  if (child == nullptr || child == this || child->parent != nullptr) return false;
  // A child that holds this component would make a cycle.
  for (Component* p = parent; p != nullptr; p = p->parent)
    if (p == child) return false;
  if (!children.add(child)) return false;
  // Set only after the list took the child, so a failed add leaves it without a parent and still
  // the caller's.
  child->parent = this;
  return true;
}

int Component::countChildren() const { return children.count(); }

Component* Component::getChild(int index) const { return children.at(index); }

bool Component::addComponentArray(ComponentArray* array) {
  if (array == nullptr) return false;
  return arrays.add(array);
}

bool Component::getPath(char* path, int size) const {
  if (path == nullptr || size <= 0) return false;
  path[0] = '\0';
  // Collect the named ancestors, this one first.
  const Component* chain[kMaxPathLength + 1];
  int depth = 0;
  // The climb stops at the first unnamed node. The bound keeps depth within the 256 entries of the
  // chain; that many names could not fit into 255 characters anyway, so the result is then false.
  for (const Component* c = this; c != nullptr && c->name[0] != '\0' && depth <= kMaxPathLength; c = c->parent)
    chain[depth++] = c;

  // One byte is reserved for the terminator. For "Synth/Osc" and size 8 the limit is 7: "Synth/"
  // takes 6, "Osc" is cut to one character, and the result is "Synth/O" with false.
  int limit = size - 1 < kMaxPathLength ? size - 1 : kMaxPathLength;
  int length = 0;
  bool complete = true;
  for (int i = depth - 1; i >= 0 && complete; i--) {
    if (i != depth - 1) {
      if (length + 1 > limit) {
        complete = false;
        break;
      }
      path[length++] = '/';
    }
    const char* piece = chain[i]->name;
    size_t pieceLength = std::strlen(piece);
    if (length + int(pieceLength) > limit) {
      pieceLength = size_t(limit - length);
      complete = false;
    }
    std::memcpy(path + length, piece, pieceLength);
    length += int(pieceLength);
  }
  path[length] = '\0';
  return complete;
}

Parameter* Component::lookupParameter(const char* path) const {
  if (path == nullptr) return nullptr;
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    if (std::strlen(path) > size_t(kMaxPathLength)) return nullptr;
    return findParameter(path);
  }
  const char* parameterName = slash + 1;
  // For "/gain" the only slash is the first character and stays in the directory part, which then
  // has no pieces and means the root itself. For "../gain" the directory part is "..", length 2.
  size_t directoryLength = slash == path ? 1 : size_t(slash - path);
  // No piece is longer than the directory part, so this check also keeps the copy below within its
  // 256-byte buffer.
  if (directoryLength > size_t(kMaxPathLength) || std::strlen(parameterName) > size_t(kMaxPathLength)) return nullptr;

  const Component* current = this;
  if (path[0] == '/')
    while (current->parent != nullptr) current = current->parent;

  // Walk the pieces between the slashes, skipping empty ones.
  const char* end = path + directoryLength;
  const char* p = path;
  while (p < end) {
    while (p < end && *p == '/') p++;
    const char* start = p;
    while (p < end && *p != '/') p++;
    size_t pieceLength = size_t(p - start);
    if (pieceLength == 0) continue;
    if (pieceLength == 2 && start[0] == '.' && start[1] == '.') {
      // Above the topmost node this gives null, which ends the walk below. A single "." has no
      // special meaning and is looked up as a child name.
      current = current->parent;
    } else {
      char piece[kMaxPathLength + 1];
      std::memcpy(piece, start, pieceLength);
      piece[pieceLength] = '\0';
      current = current->findChild(piece);
    }
    if (current == nullptr) return nullptr;
  }
  return current->findParameter(parameterName);
}

}  // namespace Core::Portable
