/*
 * Implements the tree node that carries parameters, named objects and a scripting face.
 * Initialization, termination and commands travel down the tree: each step takes a snapshot of the
 * children, asks each child for the interface it needs and skips those that lack it. load and save
 * deal with the parameters alone; identity and children have their own helpers, which a subclass
 * calls when its archive is to hold them. Scripts come in through getProperty and invokeMethod,
 * which use the virtual lookups, so overrides take effect there too.
 */
#include "params/components/component.h"

#include <cstring>
#include <new>

#include "core/attributes/attributes.h"
#include "core/boxed/boxeduid.h"
#include "core/signals/message.h"
#include "core/storage/archive.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/components/commandmsg.h"
#include "platform/guivalues/rect.h"

namespace {

// The argument order must match the getArg indexes in invokeMethod, and the null row ends the
// table. A row alone does nothing: the name also needs its branch there.
const MethodRow kComponentMethods[] = {
    {"findParameter", "name", "IParameter"},
    {"interpretCommand", "category, name, checkOnly, invoker", "bool"},
    {nullptr, nullptr, nullptr},
};

// Lists just the fixed names. getProperty also answers "self", "numChildren" and the bracketed
// forms, which have no row here.
const PropertyRow kComponentProperties[] = {
    {"name", 0x301, 0},
    {"title", 0x301, 0},
    {"parent", 2, 0},
    {nullptr, 0, 0},
};

// Made on first use and kept to the end of the process, like the theme.
ObjectReference<IUnknown>& applicationTheme() {
  // Never deleted, so no destructor releases the theme during static destruction, when what it
  // depends on may already be gone.
  static auto* theme = new ObjectReference<IUnknown>;
  return *theme;
}

/// The text after prefix up to the first ']' of the whole name; false when
/// name does not start with prefix or has no ']'.
bool bracketArgument(const CString& name, const char* prefix, CString& argument) {
  const char* text = name.str();
  const size_t n = std::strlen(prefix);
  if (std::strncmp(text, prefix, n) != 0) return false;
  const char* close = std::strchr(text, ']');
  if (!close || close < text + n) return false;
  // For "paramValue[gain]" the prefix is 11 characters and the bracket sits at index 15, which
  // leaves the 4 characters "gain". Empty brackets give an empty argument and still succeed, and
  // text after the first ']' is ignored.
  argument = CString().appendChars(text + n, static_cast<int32_t>(close - text - n));
  return true;
}

// Callers test the result, because a child node need not be a component.
ObjectReference<IComponent> componentOf(ObjectNode* node) {
  return queryReference<IComponent>(node ? node->asUnknown() : nullptr);
}

}  // namespace

DEFINE_CLASS(Component, ObjectNode, "Component", .methods = kComponentMethods, .properties = kComponentProperties);

IUnknown* Component::getApplicationTheme() { return applicationTheme().get(); }

void Component::setApplicationTheme(IUnknown* theme) { applicationTheme().assign(theme); }

Component::Component(const String& name, const String& title) : ObjectNode(name), title_(title) {
  params_.setController(asParameterController());
}

// context_, slots_ and objects_ are absent from the initializer list and so start empty. A new
// field that copies should carry has to be added to the list by hand.
Component::Component(const Component& other)
    : ObjectNode(other),
      IComponent(),
      INamedObjectProvider(),
      IController(),
      IParameterController(other),
      IViewFactory(),
      ICommandHandler(),
      IContextMenuHandler(),
      flags_(other.flags_),
      title_(other.title_),
      params_(other.params_) {
  // The copied parameters report to this component, never to the source.
  params_.adoptAll(asParameterController());
}

Component::~Component() {
  context_.reset();
  // The list is emptied before any object is released, so a lookup by name that arrives during a
  // release finds nothing rather than a half-cleared entry.
  std::vector<NamedObject> objects;
  objects.swap(objects_);
  for (NamedObject& entry : objects) entry.object.reset();
  slots_.removeAll();
  // The container (a member) goes next and releases the parameters; the
  // node part then releases the children.
}

tresult Component::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IComponent>(this, iid, out) || provideInterface<INamedObjectProvider>(this, iid, out) ||
      provideInterface<IController>(this, iid, out) || provideInterface<IParameterController>(this, iid, out) ||
      provideInterface<IViewFactory>(this, iid, out) || provideInterface<ICommandHandler>(this, iid, out) ||
      provideInterface<IContextMenuHandler>(this, iid, out))
    return kResultOk;
  return ObjectNode::queryInterface(iid, out);
}

// --- Object --------------------------------------------------------------------------

bool Component::load(const Storage& storage) {
  // A component answers true whatever its parameters made of the storage.
  if (params_.countParameters() > 0) (void)params_.load(storage);
  return true;
}

// Without parameters nothing is written, and a child whose list stays empty is left out by
// saveChildren.
bool Component::save(Storage& storage) const {
  if (params_.countParameters() > 0) (void)params_.save(storage);
  return true;
}

bool Component::toString(String& out, int32_t) const {
  out = title_.isEmpty() ? getName() : title_;
  return true;
}

IUnknown* Component::getTheme() const { return getApplicationTheme(); }

// --- children ---------------------------------------------------------------------------

std::vector<ObjectReference<ObjectNode>> Component::childSnapshot() const {
  std::vector<ObjectReference<ObjectNode>> children;
  const int32_t n = countChildren();
  try {
    // Reserving for the full count means the loop below never has to reallocate. If the memory is
    // not there the snapshot is empty, and callers see a component without children.
    children.reserve(static_cast<size_t>(n));
  } catch (const std::bad_alloc&) {
    return children;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (ObjectNode* child = getChild(i)) children.emplace_back(child);
  }
  return children;
}

// --- IComponent ---------------------------------------------------------------------------

tresult Component::initialize(IUnknown* context) {
  // Kept before the children start, so getContext already answers while they initialize.
  context_.assign(context);
  std::vector<ObjectReference<ObjectNode>> children = childSnapshot();
  tresult result = kResultOk;
  for (size_t i = 0; i < children.size(); ++i) {
    auto child = componentOf(children[i].get());
    if (!child) continue;
    result = child->initialize(context);
    // If child 2 of four fails, children 1 and 0 are terminated in that order and child 3 is never
    // started. Child 2 itself gets no terminate call, so it has to undo its own partial work.
    if (result == kResultOk) continue;
    // Unwind the children already initialized, last first.
    for (size_t j = i; j-- > 0;)
      if (auto done = componentOf(children[j].get())) done->terminate();
    // A failed initialize leaves no context behind; the failing child's result is what the caller
    // gets.
    context_.reset();
    break;
  }
  return result;
}

tresult Component::terminate() {
  std::vector<ObjectReference<ObjectNode>> children = childSnapshot();
  // Runs in the reverse order of initialize, so a child can still rely on its earlier siblings
  // while it shuts down.
  for (size_t j = children.size(); j-- > 0;)
    if (auto child = componentOf(children[j].get())) child->terminate();
  // Drops the snapshot's references first, so a child that lives only through them goes while the
  // context is still held.
  children.clear();
  context_.reset();
  return kResultOk;
}

// A single refusal anywhere below is enough, since each child asks its own children in turn.
// Nothing is changed by asking.
bool Component::canTerminate() const {
  for (const ObjectReference<ObjectNode>& node : childSnapshot()) {
    auto child = componentOf(node.get());
    if (child && !child->canTerminate()) return false;
  }
  return true;
}

// --- named objects and the other interfaces ----------------------------------------------

IUnknown* Component::getNamedObject(const CString&) { return nullptr; }

bool Component::addObject(const CString& name, IObject* object) {
  if (!object) return false;
  try {
    // Appended without looking for the name; getObject searches from the front, which is why the
    // first of two equal names wins.
    objects_.push_back({name, ObjectReference<IObject>(object)});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

IUnknown* Component::getObject(const CString& name, const UID&) {
  for (const NamedObject& entry : objects_)
    if (entry.name == name) return entry.object.get();
  return nullptr;
}

bool Component::paramChanged(IParameter*) { return false; }
void Component::paramEdit(IParameter*, bool) {}

IUnknown* Component::createView(const CString&, const Variant&, const Rect&) { return nullptr; }

tresult Component::appendContextMenu(IMenu*) { return kNotImplemented; }

// The category is not examined here, as interpretCommand puts it to each child. A component
// without children answers false and its parent then skips it, so a leaf that handles commands
// must override this as well as interpretCommand.
bool Component::checkCommandCategory(const CString&) const { return countChildren() > 0; }

bool Component::interpretCommand(const CommandMsg& command) {
  for (const ObjectReference<ObjectNode>& node : childSnapshot()) {
    auto child = queryReference<ICommandHandler>(node->asUnknown());
    // A child that declines the category cuts off its whole subtree. The message is passed on
    // unchanged, so a check takes the same path as a real run and stops at the same child.
    if (child && child->checkCommandCategory(command.category) && child->interpretCommand(command)) return true;
  }
  return false;
}

Component* Component::findChildComponent(const String& name) const {
  ObjectNode* child = findChild(name);
  // findChild may return a node of another class, so the cast is made only after canCast has
  // confirmed it.
  return child && child->canCast(&Component::kClassInfo) ? static_cast<Component*>(child) : nullptr;
}

// --- announcements -----------------------------------------------------------------------

void Component::signalPropertyChanged(const CString& name) {
  Message message(CString("propertyChanged"), Variant(String(name.str(), TextEncoding::ASCII)));
  signal(message);
}

void Component::signalHasChildChanged(const String& childName) {
  // For a child "eq" this builds "hasChild[eq]", the form getProperty parses, so an observer can
  // read the new state with the very name it received.
  CString name("hasChild[");
  name.appendAscii(childName);
  name.append("]");
  signalPropertyChanged(name);
}

void Component::signalHasChildChanged(ObjectNode* child) { signalHasChildChanged(nameOf(child)); }

// --- identity and children in archives -----------------------------------------------------

bool Component::saveIdentity(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  // A node without a name writes no entry, and loadIdentity then leaves the current name alone.
  if (!getName().isEmpty()) list.setString(CString("name"), getName());
  if (hasUID()) {
    Boxed::UID box(getUID());
    (void)list.storeObject(CString("uniqueID"), &box, true);  // a box always saves
  }
  return true;
}

bool Component::loadIdentity(const Storage& storage) {
  // Storage without an archive has no mode, so the stored identity is applied.
  if (Archive* archive = storage.getArchive()) {
    // Otherwise the copy would take on the UID of the element it was copied from.
    if (archive->isMode(Archive::kModeCopy)) return true;
    if (archive->isMode(Archive::kModeUndo) && hasUID()) return true;
  }
  Attributes& list = storage.getAttributes();
  String name;
  if (list.getString(CString("name"), name)) setName(name);
  Boxed::UID box;
  // Without a stored UID the node keeps the one it has, or stays without.
  if (list.restoreObject(CString("uniqueID"), &box)) {
    ::UID uid;
    box.getValue(uid);
    setUID(uid);
  }
  return true;
}

bool Component::saveChildren(Storage& storage) const {
  Attributes& list = storage.getAttributes();
  for (const ObjectReference<ObjectNode>& child : childSnapshot()) {
    // Each child writes into a fresh list of its own, so equal keys in different children cannot
    // collide. The reference is adopted, so a list that is not stored below is freed at the end of
    // the pass.
    auto childList = adoptReference(new (std::nothrow) Attributes);
    if (!childList) continue;
    bool saved;
    {
      Storage childStorage(*childList, storage.getArchive());
      saved = child->save(childStorage);
    }
    if (saved && !childList->isEmpty()) {
      Variant value;
      value.setObject(static_cast<IObject*>(childList.get()));
      // The key is the child's name as ASCII. loadChildren builds its key the same way, so the two
      // conversions must stay alike.
      list.setAttribute(CString(child->getName(), TextEncoding::ASCII), value, 4);
    }
  }
  return true;
}

bool Component::loadChildren(const Storage& storage, bool loadMissing) {
  Attributes& list = storage.getAttributes();
  // The existing children drive the loop: stored entries that match no child are passed over, and
  // no child is created from them.
  for (const ObjectReference<ObjectNode>& child : childSnapshot()) {
    IObject* stored = list.getObject(CString(child->getName(), TextEncoding::ASCII));
    Attributes* childList = unknownCast<Attributes>(stored);
    if (childList) {
      Storage childStorage(*childList, storage.getArchive());
      (void)child->load(childStorage);  // each child as far as it goes
    } else if (loadMissing) {
      // An empty list still runs the child's load, which lets it react to values that are absent
      // instead of not being called at all.
      auto empty = adoptReference(new (std::nothrow) Attributes);
      if (!empty) continue;
      Storage childStorage(*empty, storage.getArchive());
      (void)child->load(childStorage);
    }
  }
  return true;
}

// --- scripting ---------------------------------------------------------------------------------

bool Component::getProperty(Variant& value, const CString& name) {
  // The tests run from the top and the first match returns; false means that the name is unknown
  // here or that a bound was asked of a missing parameter.
  if (name == "name") {
    value.setString(getName());
    return true;
  }
  if (name == "title") {
    value.setString(title_.isEmpty() ? getName() : title_);
    return true;
  }
  if (name == "parent") {
    ObjectNode* parent = getParentNode();
    value.setObject(parent ? static_cast<IObject*>(parent) : nullptr);
    return true;
  }
  if (name == "self") {
    value.setObject(static_cast<IObject*>(this));
    return true;
  }
  CString argument;
  if (bracketArgument(name, "children[", argument)) {
    ObjectNode* child = findChild(String(argument.str(), TextEncoding::ASCII));
    value.setObject(child ? static_cast<IObject*>(child) : nullptr);
    return true;
  }
  // Resolved by findByPath, so it can answer for nodes further down, whereas "children[" looks up
  // a single name with findChild.
  if (bracketArgument(name, "hasChild[", argument)) {
    value = int32_t{findByPath(String(argument.str(), TextEncoding::ASCII)) ? 1 : 0};
    return true;
  }
  // Compares the first 11 characters only, so a longer name with this beginning gets the count as
  // well.
  if (std::strncmp(name.str(), "numChildren", 11) == 0) {
    value = countChildren();
    return true;
  }
  // Parameter names go through this component's own findParameter, so a
  // subclass that overrides it is honoured.
  if (bracketArgument(name, "hasParam[", argument)) {
    value = int32_t{findParameter(argument) ? 1 : 0};
    return true;
  }
  if (bracketArgument(name, "paramValue[", argument)) {
    // A missing parameter reads as 0 and the call still succeeds, while "paramMin[" and
    // "paramMax[" return false for it. A script that must tell the cases apart asks "hasParam["
    // first.
    if (IParameter* p = findParameter(argument))
      p->getValue(value);
    else
      value = int32_t{0};
    return true;
  }
  if (bracketArgument(name, "paramEnabled[", argument)) {
    IParameter* p = findParameter(argument);
    value = int32_t{p && p->isEnabled() ? 1 : 0};
    return true;
  }
  if (bracketArgument(name, "paramMin[", argument)) {
    IParameter* p = findParameter(argument);
    if (!p) return false;
    p->getMin(value);
    return true;
  }
  if (bracketArgument(name, "paramMax[", argument)) {
    IParameter* p = findParameter(argument);
    if (!p) return false;
    p->getMax(value);
    return true;
  }
  if (bracketArgument(name, "paramEditable[", argument)) {
    IParameter* p = findParameter(argument);
    // A missing, a disabled and a read-only parameter all give 0.
    value = int32_t{p && p->isEnabled() && !p->hasFlag(ParamFlags::kReadOnly) ? 1 : 0};
    return true;
  }
  if (bracketArgument(name, "hasObject[", argument)) {
    // Component's getObject ignores the class, so a default UID is enough; an override receives
    // that default.
    value = int32_t{getObject(argument, ::UID()) ? 1 : 0};
    return true;
  }
  return false;
}

bool Component::setProperty(const CString&, const Variant&) { return false; }

bool Component::invokeMethod(Variant& result, IMessage& message) {
  const CString& method = message.getID();
  if (method == "findParameter") {
    // An unknown name yields a null object, and the call still counts as handled.
    IParameter* p = findParameter(CString(message.getArg(0).asString(), TextEncoding::ASCII));
    result.setObject(p);
    result.share();
    return true;
  }
  if (method == "interpretCommand") {
    CommandMsg command;
    command.category = CString(message.getArg(0).asString(), TextEncoding::ASCII);
    command.name = CString(message.getArg(1).asString(), TextEncoding::ASCII);
    // The last two arguments are optional: a call with just category and name is a real run
    // without an invoker.
    const int32_t argc = message.getArgCount();
    command.checkOnly = argc > 2 && message.getArg(2).asBool();
    command.invoker = argc > 3 ? message.getArg(3).asObject() : nullptr;
    // Whether a child took the command is in result; the returned true only says that the method
    // exists.
    result = interpretCommand(command);
    return true;
  }
  return ObjectNode::invokeMethod(result, message);
}
