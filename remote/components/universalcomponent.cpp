#include "remote/components/universalcomponent.h"

#include <cstring>
#include <vector>

#include "core/object/objectreference.h"
#include "core/storage/archive.h"
#include "core/storage/storage.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "remote/builder/universalcomponentbuilder.h"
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

}  // namespace

UniversalComponent::UniversalComponent(const String& name) : Component(name, String()) {}

const UID& UniversalComponent::getClassUID() const { return classUID_.isNull() ? Component::getClassUID() : classUID_; }

bool UniversalComponent::getParamTitle(const CString& name, String& out) const {
  out.clear();
  Variant value;
  if (!titles_.getAttribute(value, name) || !value.isString()) return false;
  out = value.asString();
  return true;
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

bool UniversalComponent::addParameter(ParamElement& element, ComponentModel* document) {
  auto p = ObjectReference<IParameter>::adopt(UniversalComponentBuilder::createParameter(element, document));
  if (!p) return false;
  if (!getParams().addParameter(p.get(), tagOf(element))) return false;
  if (!element.getName().empty())
    titles_.setString(p->getName(), String(element.getName().c_str(), TextEncoding::UTF8));
  return true;
}

void UniversalComponent::componentPath(CString& out) const {
  std::vector<const ObjectNode*> chain;
  for (const ObjectNode* node = this; node && !node->getName().isEmpty(); node = node->getParentNode())
    chain.push_back(node);
  MutableCString path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.isEmpty()) path.append("/");
    path.appendAscii((*it)->getName());
  }
  out = path;
}

void UniversalComponent::makeParamPath(CString& out, IParameter* parameter) const {
  MutableCString path;
  componentPath(path);
  if (!path.isEmpty()) path.append("/");
  if (parameter) path.append(parameter->getName().str());
  out = path;
}

IParameter* UniversalComponent::findParameterByPath(const CString& path) const {
  const char* text = path.str();
  const char* slash = std::strrchr(text, '/');
  if (!slash) return getParams().lookup(path);
  // One name per level: ".." and empty pieces are names no child carries,
  // so a path never leaves the tree below this component.
  const ObjectNode* node = this;
  const char* piece = text;
  while (node && piece <= slash) {
    const char* end = std::strchr(piece, '/');
    String name(CString().appendChars(piece, static_cast<int32_t>(end - piece)).str(), TextEncoding::ASCII);
    node = end == piece ? nullptr : node->findChild(name);
    piece = end + 1;
  }
  if (!node || !node->canCast(&UniversalComponent::kClassInfo)) return nullptr;
  return static_cast<const UniversalComponent*>(node)->getParams().lookup(CString(slash + 1));
}

void UniversalComponent::resetToDefaults() {
  for (int32_t i = 0; i < getParams().countParameters(); ++i) {
    IParameter* p = getParams().getParameterAt(i);
    if (!p || !p->hasFlag(ParamFlags::kStorable)) continue;
    Variant def;
    p->getDefault(def);
    p->setValue(def, true);
  }
  for (int32_t i = 0; i < countChildren(); ++i) {
    ObjectNode* child = getChild(i);
    if (child && child->canCast(&UniversalComponent::kClassInfo))
      static_cast<UniversalComponent*>(child)->resetToDefaults();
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
    if (getParams().restoreParameter(list, p)) continue;
    Variant def;
    p->getDefault(def);
    p->setValue(def, true);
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
