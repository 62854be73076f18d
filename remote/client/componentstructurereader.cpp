#include "remote/client/componentstructurereader.h"

#include <string>
#include <vector>

#include "core/attributes/attributequeue.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "remote/client/clientrootcomponent.h"
#include "remote/client/paramwireaccess.h"
#include "remote/components/componentmodelregistry.h"

namespace {

const CString kValues("values");
const CString kStrings("strings");
const CString kRanges("ranges");
const CString kStates("states");
const CString kChildren("children");
const CString kClassId("classId");

/// The texts of a list of values (each value's text form).
std::vector<String> textsOf(const AttributeQueue& queue) {
  std::vector<String> texts;
  texts.reserve(static_cast<size_t>(queue.count()));
  for (int32_t i = 0; i < queue.count(); ++i) {
    String text;
    if (const Attribute* entry = queue.getEntry(i)) entry->getValue().toString(text);
    texts.push_back(text);
  }
  return texts;
}

AttributeQueue* queueOf(const Variant& value) { return unknownCast<AttributeQueue>(value.asObject()); }

/// A number of a range description as float32 (0 when missing).
float numberOf(const Attributes& range, const char* key) {
  Variant value;
  range.getAttribute(value, CString(key));
  return value.asFloat();
}

/// A name of a range description, at most 31 bytes, as the record carries it.
std::string nameOf(const Attributes& range, const char* key) {
  CString text;
  range.getCString(CString(key), text);
  std::string name = text.str();
  if (name.size() > 31) name.resize(31);
  return name;
}

}  // namespace

void ComponentStructureReader::apply(RemoteComponent& component, const Attributes& structure) {
  if (const Attributes* values = structure.getAttributes(kValues)) {
    const Attributes* strings = structure.getAttributes(kStrings);
    const Attributes* ranges = structure.getAttributes(kRanges);
    const Attributes* states = structure.getAttributes(kStates);
    for (int32_t i = 0; i < values->countAttributes(); ++i) {
      const Attribute* entry = values->at(i);
      IParameter* parameter = component.findParameter(entry->getName());
      if (!parameter || !parameter->hasFlag(ParamFlags::kPublic)) continue;
      applyValue(parameter, entry->getName(), *values, i, strings, ranges, states);
    }
  }

  const Attributes* children = structure.getAttributes(kChildren);
  if (!children) return;
  for (int32_t i = 0; i < children->countAttributes(); ++i) {
    const Attribute* entry = children->at(i);
    const Attributes* content = unknownCast<Attributes>(entry->getValue().asObject());
    ObjectNode* node = component.findChild(String(entry->getName().str(), TextEncoding::UTF8));
    if (!content || !node || !node->canCast(&RemoteComponent::kClassInfo)) continue;
    RemoteComponent* child = static_cast<RemoteComponent*>(node);
    if (child->hasFlag(Component::kMutableComponent)) child = checkClass(child, *content);
    // The child stays alive for its own subtree even if a later step
    // replaces it.
    ObjectReference<RemoteComponent> keep(child);
    apply(*child, *content);
  }
}

void ComponentStructureReader::applyValue(IParameter* parameter, const CString& name, const Attributes& values,
                                          int32_t index, const Attributes* strings, const Attributes* ranges,
                                          const Attributes* states) {
  const Variant& value = values.at(index)->getValue();
  if (value.isNumeric()) {
    // The device's value is normalised against its own entries and range,
    // which may differ from the model's (a speaker with 4 EQ types where the
    // model lists 8): whatever it tells of them is taken, for every
    // parameter, before the value is read against them.
    if (strings && parameter->getType() == ParamType::kList) applyEntries(parameter, name, *strings);
    if (const Attributes* range = ranges ? ranges->getAttributes(name) : nullptr)
      ParamWireAccess::applyRange(parameter, numberOf(*range, "min"), numberOf(*range, "max"), numberOf(*range, "mid"),
                                  numberOf(*range, "def"), nameOf(*range, "curve"), nameOf(*range, "units"));
    if (parameter->getType() == ParamType::kColor) {
      root_.dropDeferredValue(parameter);
      ParamWireAccess::setColor(parameter, static_cast<uint32_t>(value.asInt64()));
    } else if (!root_.deferWhileHeld(parameter, 0, value.asFloat())) {
      // A number the user is not holding: a later word than any value
      // still waiting.
      root_.dropDeferredValue(parameter);
      ParamWireAccess::setDisplayPosition(parameter, value.asFloat());
    }
  } else if (value.isString()) {
    // A later word than any value still waiting for the end of an edit.
    root_.dropDeferredValue(parameter);
    parameter->fromString(value.asString(), false);
  }

  if (!root_.getIgnoreDeviceStates()) {
    Variant state;
    const bool disabled = states && states->getAttribute(state, name) && (state.asInt64() & 1) != 0;
    parameter->enable(!disabled);
  }
}

void ComponentStructureReader::applyEntries(IParameter* parameter, const CString& name, const Attributes& strings) {
  Variant entry;
  if (!strings.getAttribute(entry, name)) return;
  const AttributeQueue* list = queueOf(entry);
  if (!list && entry.isNumeric() && shared_) {
    // An index into the shared table, whose element holds the list.
    const int64_t at = entry.asInt64();
    const Attribute* element = at >= 0 && at < shared_->count() ? shared_->getEntry(static_cast<int32_t>(at)) : nullptr;
    list = element ? queueOf(element->getValue()) : nullptr;
  }
  if (list) root_.replaceEntries(parameter, textsOf(*list));
}

RemoteComponent* ComponentStructureReader::checkClass(RemoteComponent* component, const Attributes& structure) {
  // Only an announced class is checked: a structure without "classId"
  // keeps the component it finds.
  CString text;
  if (!structure.contains(kClassId)) return component;
  structure.getCString(kClassId, text);
  UID classId;
  if (!classId.fromCString(text.str())) classId = UID();
  if (classId == component->getClassUID()) return component;

  CString path;
  component->componentPath(path);
  RemoteComponent* replacement = ComponentModelRegistry::instance()->replaceComponent(component, classId);
  if (!replacement) return component;
  root_.componentReplaced(path, classId);
  return replacement;
}
