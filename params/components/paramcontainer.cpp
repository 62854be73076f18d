/*
 * Keeps parameters in one main list plus named groups, and creates, finds, copies, saves and
 * scripts them. Adding to the main list does not count a reference, so code that puts a pointer in
 * must supply one, and code that takes a pointer out inherits it. The add methods for new
 * parameters get one from createParameter and pass it to adopt, which names it, connects it to
 * controller_ and gives its reference to the list. A parameter may be in the main list and in
 * groups at once, which copying and scripted removal allow for. Saving and loading walk the main
 * list alone, with names as keys.
 */
#include "params/components/paramcontainer.h"

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>

#include "core/attributes/attributes.h"
#include "core/object/classregistry.h"
#include "core/object/objectnode.h"
#include "core/signals/message.h"
#include "core/storage/storage.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/components/paramgroup.h"
#include "params/parameters/aliasparam.h"
#include "params/parameters/colorparam.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/imageprovider.h"
#include "params/parameters/intparam.h"
#include "params/parameters/listparam.h"
#include "params/parameters/menuparam.h"
#include "params/parameters/paletteparam.h"
#include "params/parameters/scrollparam.h"
#include "params/parameters/stringparam.h"

namespace {

// The rows describe the scripting methods and the null row ends the table. Calls are told apart by
// name in invokeMethod, so a new method needs a row here and a branch there.
const MethodRow kParamContainerMethods[] = {
    {"add", "param", "Parameter"},
    {"addParam", "name", "Parameter"},
    {"addFloat", "min, max, name", "Parameter"},
    {"addInteger", "min, max, name", "Parameter"},
    {"addString", "name", "Parameter"},
    {"addList", "name", "Parameter"},
    {"addMenu", "name", "Parameter"},
    {"addCommand", "commandCategory, commandName, name", "Parameter"},
    {"addColor", "name", "Parameter"},
    {"addAlias", "name", "Parameter"},
    {"addImage", "name", "Parameter"},
    {"remove", "name", "Parameter"},
    {"lookup", "name", "Parameter"},
    {nullptr, nullptr, nullptr},
};

/// A new object of T (nothrow) answered as its IParameter, or null.
template <class T, class... Args>
ObjectReference<IParameter> make(Args&&... args) {
  T* p = new (std::nothrow) T(std::forward<Args>(args)...);
  // The interface pointer carries the creation reference, so dropping the result destroys the
  // object unless someone else has retained it.
  return adoptReference(p ? p->asParameter() : nullptr);
}

/// The 8-bit name of a scripting argument ("ASCI"; empty for non-text).
CString nameArg(const IMessage& message, int32_t index) {
  return CString(message.getArg(index).asString(), TextEncoding::ASCII);
}

/// The parsed index of "@g[...]": a decimal 64-bit integer after optional
/// blanks and sign, trailing characters ignored; 0 when nothing parses.
int64_t parseIndex(const char* begin, const char* end) {
  char digits[64];
  size_t n = static_cast<size_t>(end - begin);
  if (n >= sizeof digits) n = sizeof digits - 1;  // enough for any 64-bit number and its blanks
  std::memcpy(digits, begin, n);
  digits[n] = 0;
  char* stop = nullptr;
  long long v = std::strtoll(digits, &stop, 10);
  // Text such as "12x" gives 12, and stop stays at the start when no number was found. A value
  // beyond 64 bits is clamped to the nearest limit by strtoll, not rejected.
  return stop == digits ? 0 : static_cast<int64_t>(v);
}

}  // namespace

DEFINE_CLASS(ParamContainer, Object, "ParamContainer", .methods = kParamContainerMethods);

ObjectReference<IParameter> createParameter(const UID& classUID) {
  // A null UID asks for the class registered under the id of IParameter itself.
  const UID wanted = classUID.isNull() ? IParameter::iid : classUID;
  ITypeLibrary* library = ClassRegistry::instance().getTypeLibrary();
  auto it = adoptReference(library ? library->newIterator() : nullptr);
  if (!it) return nullptr;
  while (!it->done()) {
    const ClassInfo* info = it->next();
    if (!info || !(info->getClassUID() == wanted)) continue;
    // The first class with the wanted UID decides: if it cannot make an object, the answer is null
    // and the search does not go on.
    auto object = info->createObject();
    return queryReference<IParameter>(object ? object->asUnknown() : nullptr);
  }
  return nullptr;
}

// --- life ------------------------------------------------------------------------

ParamContainer::ParamContainer(const ParamContainer& other)
    : Object(other), IController(), controller_(other.controller_) {
  // Copies are made once per source parameter, so one that is in the main
  // list and in groups stays one parameter.
  std::unordered_map<IParameter*, ObjectReference<IParameter>> copies;
  // Clones source on the first request and answers the same copy afterwards. A failed clone is
  // remembered as null, so it is not tried again and the parameter is left out of the main list
  // and the groups alike.
  auto copyOf = [&copies](IParameter* source) -> IParameter* {
    auto found = copies.find(source);
    if (found != copies.end()) return found->second.get();
    ObjectReference<IParameter> copy;
    if (Object* object = unknownCast<Object>(source))
      if (auto cloned = adoptReference(object->clone())) copy = queryReference<IParameter>(cloned->asUnknown());
    return copies.emplace(source, std::move(copy)).first->second.get();
  };
  // The reference for the new list is taken only after add succeeded; the map holds a separate one
  // until the constructor ends.
  for (IParameter* p : other.parameters_) {
    IParameter* copy = copyOf(p);
    if (copy && parameters_.add(copy)) copy->retain();
  }
  for (ParamGroup* group : other.groups_) {
    ParamGroup* mine = addGroup(group->name);
    if (!mine) continue;
    for (IParameter* p : group->parameters)
      if (IParameter* copy = copyOf(p)) (void)mine->append(copy);  // out of memory: the group stays short
  }
  // Aliases standing for a parameter of other now stand for its copy; none
  // of them tells a controller about it while being re-pointed.
  for (auto& [source, copy] : copies) {
    if (!copy) continue;
    if (AliasParam* alias = unknownCast<AliasParam>(copy.get())) {
      // The clone may still have a controller, so it is disconnected before setOriginal. An alias
      // whose original is not among the copied parameters keeps the original that cloning gave it.
      alias->setController(nullptr, source->getTag());
      auto target = copies.find(alias->getDirectOriginal());
      if (target != copies.end()) alias->setOriginal(target->second.get());
    }
  }
  // Connecting comes last, when the aliases already have their new originals. Each copy takes the
  // tag of its source, so lookups by tag give matching results in both containers.
  for (auto& [source, copy] : copies)
    if (copy) copy->setController(controller_, source->getTag());
  // The copies' own references go with the map: the lists hold theirs.
}

// The lists are moved into locals first, so the loops do not walk the members while setController
// and release run other code. Each parameter is disconnected before its reference is dropped,
// because that release may destroy it. One that is also in a group is met again there, and detach
// then finds its controller already cleared.
ParamContainer::~ParamContainer() {
  if (!parameters_.isEmpty()) ObjectNode::touchShape();
  Core::Vector<IParameter*> parameters(std::move(parameters_));
  for (IParameter* p : parameters) {
    detach(p);
    p->release();
  }
  Core::Vector<ParamGroup*> groups(std::move(groups_));
  for (ParamGroup* group : groups) {
    for (IParameter* p : group->parameters) detach(p);
    delete group;
  }
}

// Disconnects p only while it still reports to this container's controller; a parameter since
// connected to another one is left alone. The tag is kept.
void ParamContainer::detach(IParameter* p) const {
  if (p && controller_ && p->getController() == controller_) p->setController(nullptr, p->getTag());
}

tresult ParamContainer::queryInterface(const UID& iid, void** out) {
  return provideInterface<IController>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

// Replaces the controller of the container and of its parameters, whatever controller they had
// before. A parameter in several lists is simply set again with the same tag.
void ParamContainer::adoptAll(IParameterController* controller) {
  controller_ = controller;
  for (IParameter* p : parameters_) p->setController(controller, p->getTag());
  for (ParamGroup* group : groups_)
    for (IParameter* p : group->parameters) p->setController(controller, p->getTag());
}

// --- creation --------------------------------------------------------------------

ObjectReference<IParameter> ParamContainer::createParameter(const UID& classUID) {
  // The known classes are made directly, without the class registry; other ids, a null one
  // included, go to the global function. Integer and float parameters start with the range 0 to
  // 100, which addInteger and addFloat then replace.
  if (classUID == Parameter::kClassInfo.getClassUID()) return make<Parameter>();
  if (classUID == AliasParam::kClassInfo.getClassUID()) return make<AliasParam>();
  if (classUID == IntParam::kClassInfo.getClassUID()) return make<IntParam>(0, 100);
  if (classUID == FloatParam::kClassInfo.getClassUID()) return make<FloatParam>(0.0, 100.0);
  if (classUID == StringParam::kClassInfo.getClassUID()) return make<StringParam>();
  if (classUID == ListParam::kClassInfo.getClassUID()) return make<ListParam>();
  if (classUID == MenuParam::kClassInfo.getClassUID()) return make<MenuParam>();
  if (classUID == PaletteParam::kClassInfo.getClassUID()) return make<PaletteParam>();
  if (classUID == CommandParam::kClassInfo.getClassUID()) return make<CommandParam>();
  if (classUID == ScrollParam::kClassInfo.getClassUID()) return make<ScrollParam>();
  if (classUID == ColorParam::kClassInfo.getClassUID()) return make<ColorParam>();
  if (classUID == ImageProvider::kClassInfo.getClassUID()) return make<ImageProvider>();
  return ::createParameter(classUID);
}

// Name, controller and tag are set before p enters the list, so the list never shows a
// half-prepared parameter. If the list cannot grow, p is disconnected again and its reference goes
// with the argument. The returned pointer is lent.
IParameter* ParamContainer::adopt(ObjectReference<IParameter> p, const CString& name, int32_t tag) {
  if (!p) return nullptr;
  p->setName(name);
  p->setController(controller_, tag);
  if (parameters_.add(p.get())) return p.detach();  // the creation reference is now the list's
  p->setController(nullptr, tag);
  return nullptr;
}

// For a parameter that exists already: the list takes a reference of its own and the caller keeps
// the one it had. Nothing about p changes when add fails. There is no check for duplicates here.
bool ParamContainer::addParameter(IParameter* p, int32_t tag) {
  if (!p || !parameters_.add(p)) return false;
  p->retain();
  p->setController(controller_, tag);
  return true;
}

bool ParamContainer::reserve(int32_t more) {
  if (more <= 0) return true;
  // The sum is made in 64 bits so that it cannot overflow. With 10 parameters, a capacity of 16
  // and 4 more wanted, 14 fits and nothing is allocated.
  const int64_t wanted = static_cast<int64_t>(parameters_.count()) + more;
  if (wanted <= parameters_.getCapacity()) return true;
  if (wanted > INT32_MAX) return false;
  parameters_.setGrowthStep(1);  // exactly what was asked for
  const bool made = parameters_.setCapacity(static_cast<int32_t>(wanted));
  // Restored whether or not the allocation worked, so that later single additions grow by the
  // usual step again.
  parameters_.setGrowthStep(kGrowthStep);
  return made;
}

IParameter* ParamContainer::addParam(const CString& name, int32_t tag) {
  return adopt(createParameter(Parameter::kClassInfo.getClassUID()), name, tag);
}

IParameter* ParamContainer::addInteger(int32_t min, int32_t max, const CString& name, int32_t tag) {
  auto p = createParameter(IntParam::kClassInfo.getClassUID());
  if (p) {
    // The limits are set before adopt connects the controller, so they are in place when the
    // parameter enters the list. The same order holds in addFloat, and for the command in
    // addCommand.
    p->setMin(Variant(static_cast<int64_t>(min)));
    p->setMax(Variant(static_cast<int64_t>(max)));
  }
  return adopt(std::move(p), name, tag);
}

IParameter* ParamContainer::addFloat(double min, double max, const CString& name, int32_t tag) {
  auto p = createParameter(FloatParam::kClassInfo.getClassUID());
  if (p) {
    p->setMin(Variant(min));
    p->setMax(Variant(max));
  }
  return adopt(std::move(p), name, tag);
}

IParameter* ParamContainer::addString(const CString& name, int32_t tag) {
  return adopt(createParameter(StringParam::kClassInfo.getClassUID()), name, tag);
}

IParameter* ParamContainer::addList(const CString& name, int32_t tag) {
  return adopt(createParameter(ListParam::kClassInfo.getClassUID()), name, tag);
}

IParameter* ParamContainer::addMenu(const CString& name, int32_t tag) {
  return adopt(createParameter(MenuParam::kClassInfo.getClassUID()), name, tag);
}

IParameter* ParamContainer::addColor(const CString& name, int32_t tag) {
  return adopt(createParameter(ColorParam::kClassInfo.getClassUID()), name, tag);
}

IParameter* ParamContainer::addCommand(const CString& commandCategory, const CString& commandName, const CString& name,
                                       int32_t tag) {
  auto p = createParameter(CommandParam::kClassInfo.getClassUID());
  if (auto command = queryReference<ICommandParam>(p.get())) command->setCommand(commandCategory, commandName);
  return adopt(std::move(p), name, tag);
}

IImageProvider* ParamContainer::addImage(const CString& name, int32_t tag) {
  IParameter* p = adopt(createParameter(ImageProvider::kClassInfo.getClassUID()), name, tag);
  // The temporary reference ends with this statement; the pointer stays valid because the main
  // list still holds the parameter.
  return queryReference<IImageProvider>(p).get();  // lent, like the parameter
}

IAliasParam* ParamContainer::addAlias(const CString& name, int32_t tag) {
  IParameter* p = adopt(createParameter(AliasParam::kClassInfo.getClassUID()), name, tag);
  return queryReference<IAliasParam>(p).get();  // lent, like the parameter
}

// --- lookups ---------------------------------------------------------------------

IParameter* ParamContainer::lookup(const CString& name) const { return lookup(name.str()); }

// Reads "@group[index]" as a place in a group and other text as a name in the main list. Text that
// starts with '@' but lacks a '[' followed by the first ']' is still tried as a name. An unknown
// group gives null without that second try.
IParameter* ParamContainer::lookup(const char* text) const {
  if (!text) return nullptr;
  if (text[0] == '@') {
    const char* open = std::strchr(text, '[');
    const char* close = std::strchr(text, ']');
    if (open && close && close > open) {
      const int64_t index = parseIndex(open + 1, close);
      // For "@eq[3]" the '[' is at offset 3, so 3 - 0 - 1 = 2 characters after the '@' make the
      // group name "eq".
      ParamGroup* group = findGroup(CString().appendChars(text + 1, static_cast<int32_t>(open - text - 1)));
      if (!group) return nullptr;
      // Only the low 32 bits count, as a signed index.
      const int32_t i = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(index)));
      return group->parameters.at(i);
    }
  }
  for (IParameter* p : parameters_)
    if (std::strcmp(p->getName().str(), text) == 0) return p;
  return nullptr;
}

// The main list is searched before the groups, and the first match wins. Tags need not be unique:
// scripted "add" and "addCommand" both use 0.
IParameter* ParamContainer::findParameterByTag(int32_t tag) const {
  for (IParameter* p : parameters_)
    if (p->getTag() == tag) return p;
  for (ParamGroup* group : groups_)
    for (IParameter* p : group->parameters)
      if (p->getTag() == tag) return p;
  return nullptr;
}

ParamGroup* ParamContainer::findGroup(const CString& name) const {
  for (ParamGroup* group : groups_)
    if (group->name == name) return group;
  return nullptr;
}

// Names are not checked for duplicates; findGroup answers the earliest group of a name, so a later
// one cannot be reached through "@name[...]".
ParamGroup* ParamContainer::addGroup(const CString& name) {
  ParamGroup* group = new (std::nothrow) ParamGroup(name);
  if (group && !groups_.add(group)) {
    delete group;
    group = nullptr;
  }
  return group;
}

// Takes p out of the main list only; groups keep it. The list's reference is not released but
// passes to the caller, and p stays connected to the controller. Both are left for the caller to
// settle, as the scripted "remove" does.
bool ParamContainer::remove(IParameter* p) {
  if (!parameters_.remove(p)) return false;
  ObjectNode::touchShape();
  return true;
}

// Covers the parameters in the main list at the time of the call; those added later are not marked
// by it, nor are those found only in groups.
void ParamContainer::enableControllerNotification() {
  for (IParameter* p : parameters_) p->setFlag(ParamFlags::kNotifyController, true);
}

IUnknown* ParamContainer::getObject(const CString&, const UID&) { return nullptr; }

// --- persistence -------------------------------------------------------------------

bool ParamContainer::storeParameter(Attributes& list, IParameter* p) const {
  if (!p) return false;
  CString key(p->getName().str());
  // The key is the name made valid for an attribute list. restoreParameter must derive it in the
  // same way, or stored values would not be found again.
  list.makeValidName(key);
  Variant value;
  p->getValue(value);
  list.setAttribute(key, value, value.isString() ? 2 : 0);
  return true;
}

bool ParamContainer::restoreParameter(Attributes& list, IParameter* p) const {
  if (!p) return false;
  CString key(p->getName().str());
  list.makeValidName(key);
  Variant value;
  // Without a stored value the parameter keeps its present one.
  if (!list.getAttribute(value, key)) return false;
  // Settings may hold text for numbers: the value parameter parses it.
  if (Parameter* parameter = unknownCast<Parameter>(p->getOriginal()))
    parameter->setValueFromVariant(value, true);
  else
    p->setValue(value, true);
  return true;
}

// Only parameters flagged storable are written, and the answer is true even when there were none.
bool ParamContainer::save(Storage& storage) const {
  for (IParameter* p : parameters_)
    if (p->hasFlag(ParamFlags::kStorable)) storeParameter(storage.getAttributes(), p);
  return true;
}

bool ParamContainer::load(const Storage& storage) {
  // A restored value may make the controller change the list: walk a copy
  // that keeps the parameters alive (none when it cannot be made).
  Core::Vector<ObjectReference<IParameter>> parameters(kGrowthStep);
  // Reserving up front means the additions below need no further memory, so the copy is complete
  // or not made at all.
  if (!parameters.setCapacity(parameters_.count())) return true;
  for (IParameter* p : parameters_) (void)parameters.add(ObjectReference<IParameter>(p));  // capacity reserved above
  for (const ObjectReference<IParameter>& p : parameters)
    if (p->hasFlag(ParamFlags::kStorable)) restoreParameter(storage.getAttributes(), p.get());
  return true;
}

// --- scripting ----------------------------------------------------------------------

bool ParamContainer::invokeMethod(Variant& result, IMessage& message) {
  const CString& method = message.getID();
  if (std::strncmp(method.str(), "add", 3) == 0) {
    // Tags for scripted parameters follow the list's length: with 3 parameters present the next
    // one gets kScriptTagBase + 3.
    const int32_t tag = parameters_.count() + kScriptTagBase;
    IParameter* added = nullptr;
    bool storable = true;
    if (method == "add") {
      auto p = queryReference<IParameter>(message.getArg(0).asObject());
      if (p && addParameter(p.get(), 0)) added = p.get();
    } else if (method == "addParam") {
      added = addParam(nameArg(message, 0), tag);
    } else if (method == "addFloat") {
      added = addFloat(message.getArg(0).asFloat(), message.getArg(1).asFloat(), nameArg(message, 2), tag);
    } else if (method == "addInteger") {
      added = addInteger(message.getArg(0).asInt(), message.getArg(1).asInt(), nameArg(message, 2), tag);
    } else if (method == "addString") {
      added = addString(nameArg(message, 0), tag);
    } else if (method == "addList") {
      added = addList(nameArg(message, 0), tag);
    } else if (method == "addMenu") {
      added = addMenu(nameArg(message, 0), tag);
    } else if (method == "addColor") {
      added = addColor(nameArg(message, 0), tag);
    } else if (method == "addCommand") {
      added = addCommand(nameArg(message, 0), nameArg(message, 1), nameArg(message, 2), 0);
    } else if (method == "addAlias") {
      // addAlias answers another interface, so the parameter itself is fetched as the last entry,
      // where adopt has just put it. "addImage" does the same.
      if (addAlias(nameArg(message, 0), tag)) added = parameters_.last();
    } else if (method == "addImage") {
      if (addImage(nameArg(message, 0), tag)) added = parameters_.last();
      storable = false;
    } else {
      // An unknown name beginning with "add" ends here and is reported as not handled.
      result.setObject(nullptr);
      return false;
    }
    if (added) {
      if (storable) added->setFlag(ParamFlags::kStorable, true);
      added->setFlag(ParamFlags::kPublic, true);
    }
    // A failed addition still counts as handled; the script sees a null object.
    result.setObject(added);
    return true;
  }
  if (method == "remove") {
    // The name may also have the "@group[index]" form. If nothing is found, the call counts as
    // handled and result is left as it was.
    IParameter* p = lookup(nameArg(message, 0));
    if (!p) return true;
    bool removed = remove(p);
    // One call takes p out of one list: the main list if it is there, otherwise the first group
    // that has it.
    for (int32_t i = 0; !removed && i < groups_.count(); ++i) removed = groups_.at(i)->remove(p);
    if (removed) {
      auto handedBack = adoptReference(p);  // the list's reference, dropped below
      // The controller is disconnected only when no list holds p any more, since a parameter left
      // in a group still belongs to this container. handedBack keeps p alive through these checks.
      bool stillHeld = parameters_.contains(p);
      for (int32_t i = 0; !stillHeld && i < groups_.count(); ++i) stillHeld = groups_.at(i)->parameters.contains(p);
      if (!stillHeld) detach(p);
    }
    result = int32_t{1};
    return true;
  }
  if (method == "lookup") {
    result.setObject(lookup(nameArg(message, 0)));
    return true;
  }
  return false;
}
