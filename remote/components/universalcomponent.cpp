#include "remote/components/universalcomponent.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/object/objectreference.h"
#include "core/storage/archive.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/components/devicedefault.h"
#include "remote/components/istoragefilter.h"
#include "remote/model/paramelement.h"
#include "remote/model/paramlistelement.h"

DEFINE_CLASS(UniversalComponent, Component, "UniversalComponent");

namespace {

/// The filter of a load or save: the object "filter" of the archive's
/// context, when it answers IStorageFilter (retained), else null.
ObjectReference<IStorageFilter> filterOf(const Storage& storage) {
  Archive* archive = storage.getArchive();
  Attributes* context = archive ? archive->getContext() : nullptr;
  IUnknown* candidate = context ? context->getObject(CString("filter")) : nullptr;
  return ObjectReference<IStorageFilter>::adopt(queryInterfaceOf<IStorageFilter>(candidate));
}

CString asciiName(const ObjectNode& node) { return CString(node.getName(), TextEncoding::ASCII); }

/// The tag a model parameter element gives its parameter.
int32_t tagOf(ParamElement& element) {
  if (element.hasTag()) return element.getTag();
  ModelElement* parent = element.getParent();
  if (parent && parent->is(ElementType::kParamList))
    return static_cast<ParamListElement*>(parent)->getStartTag() + parent->getChildIndex(&element);
  return -1;
}

/// The first child of node whose name is piece read as ASCII (every byte
/// one character, as String(text, ASCII) reads it), lent; null when none.
const ObjectNode* childNamed(const ObjectNode& node, std::string_view piece) {
  for (int32_t i = 0, n = node.countChildren(); i < n; ++i) {
    const ObjectNode* child = node.getChild(i);
    const String& name = child->getName();
    if (name.length() != static_cast<int32_t>(piece.size())) continue;
    const char16_t* chars = name.data();
    size_t k = 0;
    while (k < piece.size() && chars[k] == static_cast<char16_t>(static_cast<unsigned char>(piece[k]))) ++k;
    if (k == piece.size()) return child;
  }
  return nullptr;
}

/// Appends the names from below the root down to node joined with "/" (the
/// walk up ends at the first node without a name, or at a component that
/// stands for the device's root).
void appendComponentPath(std::string& path, const ObjectNode* node) {
  if (!node || node->getName().isEmpty()) return;
  if (node->canCast(&Component::kClassInfo) && static_cast<const Component*>(node)->hasFlag(Component::kDeviceRoot))
    return;
  appendComponentPath(path, node->getParentNode());
  if (!path.empty()) path += '/';
  // As CString's ASCII encoding: '?' for a character above 0xFF; a 0
  // character ends the name.
  const String& name = node->getName();
  const char16_t* chars = name.data();
  for (int32_t k = 0, n = name.length(); k < n && chars[k] != 0; ++k)
    path += chars[k] <= 0xFF ? static_cast<char>(chars[k]) : '?';
}

}  // namespace

UniversalComponent::UniversalComponent(const String& name) : Component(name, String()) {}

UniversalComponent::UniversalComponent(const UniversalComponent& other)
    : Component(other),
      group_(other.group_),
      classUID_(other.classUID_),
      storageTag_(other.storageTag_),
      titles_(other.titles_) {}

const UID& UniversalComponent::getClassUID() const { return classUID_.isNull() ? Component::getClassUID() : classUID_; }

bool UniversalComponent::getParamTitle(const CString& name, String& out) const {
  return ParamTitleList::find(titles_.get(), name, out);
}

void UniversalComponent::setClassData(const Attributes&) {}

void UniversalComponent::onIdle() {
  for (int32_t i = 0; i < countChildren(); ++i) {
    ObjectNode* child = getChild(i);
    if (child && child->canCast(&UniversalComponent::kClassInfo)) {
      // The child may change the tree; it stays alive for its own call.
      ObjectReference<UniversalComponent> keep(static_cast<UniversalComponent*>(child));
      keep->onIdle();
    }
  }
}

void UniversalComponent::requestIdle(int64_t at) {
  if (idleRequested_ && at >= idleRequestedAt_) return;
  idleRequested_ = queueIdle(this, at);
  idleRequestedAt_ = at;
}

bool UniversalComponent::queueIdle(UniversalComponent* component, int64_t at) {
  ObjectNode* parent = getParentNode();
  if (!parent || !parent->canCast(&UniversalComponent::kClassInfo)) return false;
  return static_cast<UniversalComponent*>(parent)->queueIdle(component, at);
}

void UniversalComponent::keepIdleRequest(std::vector<IdleRequest>& queue, UniversalComponent* component, int64_t at) {
  if (!component) return;
  auto queued = std::find_if(queue.begin(), queue.end(),
                             [component](const IdleRequest& request) { return request.component.get() == component; });
  if (queued == queue.end())
    queue.push_back({ObjectReference<UniversalComponent>(component), at});
  else
    queued->at = std::min(queued->at, at);
}

void UniversalComponent::runRequestedIdle() {
  idleRequested_ = false;
  onIdle();
}

bool UniversalComponent::addParameter(ParamElement& element, ComponentModel* document) {
  auto p = ObjectReference<IParameter>::adopt(UniversalComponentBuilder::createParameter(element, document));
  if (!p) return false;
  if (!getParams().addParameter(p.get(), tagOf(element))) return false;
  if (!element.getName().empty())
    if (auto titles =
            ParamTitleList::extend(titles_.get(), p->getName(), String(element.getName().c_str(), TextEncoding::UTF8)))
      titles_ = std::move(titles);
  return true;
}

void UniversalComponent::componentPath(CString& out) const {
  std::string path;
  appendComponentPath(path, this);
  out = path.c_str();
}

void UniversalComponent::makeParamPath(CString& out, IParameter* parameter) const {
  // Every value sent to a device names its parameter this way: the path
  // is put together in one buffer and copied once.
  std::string path;
  appendComponentPath(path, this);
  if (!path.empty()) path += '/';
  if (parameter) path += parameter->getName().str();
  out = path.c_str();
}

IParameter* UniversalComponent::findParameterByPath(const CString& path) const {
  const char* text = path.str();
  const char* slash = std::strrchr(text, '/');
  if (!slash) return getParams().lookup(text);
  // One name per level: ".." and empty pieces are names no child carries,
  // so a path never leaves the tree below this component. Every record from
  // a device comes this way, so the pieces are matched where they are,
  // without a text object per level.
  const ObjectNode* node = this;
  const char* piece = text;
  while (node && piece <= slash) {
    const char* end = std::strchr(piece, '/');
    node = end == piece ? nullptr : childNamed(*node, std::string_view(piece, static_cast<size_t>(end - piece)));
    piece = end + 1;
  }
  if (!node || !node->canCast(&UniversalComponent::kClassInfo)) return nullptr;
  return static_cast<const UniversalComponent*>(node)->getParams().lookup(slash + 1);
}

void UniversalComponent::resetToDefaults(std::vector<CString>* left) {
  for (int32_t i = 0; i < getParams().countParameters(); ++i) {
    IParameter* p = getParams().getParameterAt(i);
    if (!p || !p->hasFlag(ParamFlags::kStorable)) continue;
    if (!DeviceDefault::reset(p) && left && !DeviceDefault::isEmptyList(p)) left->push_back(p->getName());
  }
  for (int32_t i = 0; i < countChildren(); ++i) {
    ObjectNode* child = getChild(i);
    if (child && child->canCast(&UniversalComponent::kClassInfo))
      static_cast<UniversalComponent*>(child)->resetToDefaults(left);
  }
}

bool UniversalComponent::load(const Storage& storage) {
  ObjectReference<IStorageFilter> filter = filterOf(storage);
  const CString name = asciiName(*this);
  if (filter && !filter->acceptLoad("Component", name.str(), asUnknown())) return true;
  Attributes& list = storage.getAttributes();
  for (int32_t i = 0; i < getParams().countParameters(); ++i) {
    IParameter* p = getParams().getParameterAt(i);
    if (!p || !p->hasFlag(ParamFlags::kStorable)) continue;
    if (filter && !filter->acceptLoad("Parameter", p->getName().str(), p)) continue;
    // What the list lacks stays as it is: a model default pushed in its
    // place would mean another entry or range on a device that differs.
    (void)getParams().restoreParameter(list, p);
  }
  return loadChildren(storage, false);
}

bool UniversalComponent::save(Storage& storage) const {
  ObjectReference<IStorageFilter> filter = filterOf(storage);
  auto* self = const_cast<UniversalComponent*>(this);
  const CString name = asciiName(*this);
  if (filter && !filter->acceptSave("Component", name.str(), self->asUnknown())) return true;
  Attributes& list = storage.getAttributes();
  if (hasFlag(kMutableComponent) && !classUID_.isNull()) {
    CString uidText;
    classUID_.toCString(uidText);
    list.setCString(CString("__classid"), uidText);
  }
  for (int32_t i = 0; i < getParams().countParameters(); ++i) {
    IParameter* p = getParams().getParameterAt(i);
    if (!p || !p->hasFlag(ParamFlags::kStorable)) continue;
    if (filter && !filter->acceptSave("Parameter", p->getName().str(), p)) continue;
    // A list without entries holds no value: its 0 would select whatever
    // entry another device lists first.
    if (DeviceDefault::isEmptyList(p)) continue;
    getParams().storeParameter(list, p);
  }
  return saveChildren(storage);
}

bool UniversalComponent::getProperty(Variant& value, const CString& name) {
  if (name == "classUID") {
    String text;
    getClassUID().toString(text);
    value.setString(text).share();
    return true;
  }
  return Component::getProperty(value, name);
}
