/*
 * Makes the components and parameters that a walk over a component model asks for. A component's
 * class name is tried in the factory registry, then in the class registry, before the default
 * class fills in. A parameter is made from its class name when that yields a Parameter, otherwise
 * from its type code. Both parameter paths read their range through ParamDefinition, fill a list
 * before setting its default, and apply the flag words last. Class data and parameters are passed
 * on only to components that are a UniversalComponent.
 */
#include "remote/builder/universalcomponentbuilder.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "core/attributes/attributes.h"
#include "core/formatters/iformatter.h"
#include "core/object/classregistry.h"
#include "core/object/debug.h"
#include "core/object/translatedstring.h"
#include "core/values/variant.h"
#include "params/components/component.h"
#include "params/components/componentfactoryregistry.h"
#include "params/curves/iparamcurve.h"
#include "params/parameters/colorparam.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/ilistparam.h"
#include "params/parameters/intparam.h"
#include "params/parameters/listparam.h"
#include "params/parameters/parameter.h"
#include "params/parameters/sharedparamparts.h"
#include "params/parameters/stringparam.h"
#include "persistence/urls/url.h"
#include "remote/builder/paramdefinition.h"
#include "remote/components/remotecomponent.h"
#include "remote/components/universalcomponent.h"
#include "remote/model/componentelement.h"
#include "remote/model/modelwords.h"
#include "remote/model/paramelement.h"
#include "remote/model/stringelement.h"
#include "remote/model/templateelement.h"

DEFINE_CLASS(UniversalComponentBuilder, ComponentBuilder, "UniversalComponentBuilder");

namespace {

UniversalComponentBuilder* gInstance = nullptr;

// Bits of the value that a parameter element's getFlags returns. They are not the ParamFlags bits,
// so they have to be translated one by one.
enum ModelFlag : int32_t {
  kBipolarWord = 0x01,
  kStorableWord = 0x02,
  kPrivateWord = 0x04,
  kLinkableWord = 0x08,
  kMutableWord = 0x10,
  kReadOnlyWord = 0x20,
};

// ParamDefinition::fromParam compares the type with the bare number 2, so kList must keep that
// value or lists would get no entries.
enum TypeCode : int32_t { kToggle = 0, kInt = 1, kList = 2, kFloat = 3, kString = 4, kAlias = 5, kColor = 6 };

/// The public, storable, linkable, mutable and readonly rows, in that order.
void applyFlags(IParameter& p, int32_t words) {
  // All five flags are written, set or cleared, so whatever the parameter's own class chose for
  // them is overwritten. For example, words 0x0A (storable and linkable) gives public, storable
  // and linkable, with mutable and read-only cleared.
  p.setFlag(ParamFlags::kPublic, !(words & kPrivateWord));
  p.setFlag(ParamFlags::kStorable, (words & kStorableWord) != 0);
  p.setFlag(ParamFlags::kLinkable, (words & kLinkableWord) != 0);
  p.setFlag(ParamFlags::kMutable, (words & kMutableWord) != 0);
  p.setFlag(ParamFlags::kReadOnly, (words & kReadOnlyWord) != 0);
}

/// The entry text of one "zel:String": translated in the document's scope
/// when the document has one.
String entryText(const StringElement& entry, const std::string& scope) {
  String text(entry.getText().c_str(), TextEncoding::UTF8);
  ITranslationTable* table = scope.empty() ? nullptr : TranslatedString::getTable();
  if (!table) return text;
  IString* translated = nullptr;
  // A failed lookup or a null result falls through to the text as the model has it.
  if (table->getText(&translated, scope.c_str(), entry.getText().c_str()) == kResultOk && translated)
    return String::adopt(translated);
  return text;
}

/// Appends the entries of list to p (through its list interface), keeping
/// the maximum at the entry count minus 1. A list parameter of this library
/// holds the texts that every tree of the model shows once for all of them.
void appendEntries(IParameter& p, IListParam& entries, const ModelElement& list, ComponentModel* document) {
  // Without a document the scope is empty, and the entries stay untranslated.
  const std::string scope = document ? document->getRoot().getLocalization() : std::string();
  std::vector<String> texts;
  for (int32_t i = 0; i < list.countChildren(); ++i) {
    const ModelElement* child = list.getChild(i);
    // Children of other kinds are passed over, so positions and the maximum count strings, not
    // children.
    if (child->is(ElementType::kString)) texts.push_back(entryText(static_cast<const StringElement&>(*child), scope));
  }
  // A ListParam takes all texts in one call. The loop below serves other list classes, and a
  // ListParam that answers false.
  if (auto* own = unknownCast<ListParam>(&p); own && own->assignTexts(texts)) return;
  int32_t count = 0;
  for (const String& text : texts) {
    entries.appendString(text);
    // The count starts at 0 whatever the list already holds, so the list must be empty on entry:
    // three texts move the maximum through 0, 1 and 2. With no texts the maximum is left as it
    // was.
    p.setMax(Variant(int32_t{++count - 1}));
  }
}

void setDefaultAndValue(IParameter& p, double def) {
  Variant value(def);
  p.setDefault(value);
  p.setValue(value, false);
}

/// The class-named parameter of element, or null when the class registry
/// makes no Parameter of that name.
IParameter* createNamed(ParamElement& element, ComponentModel* document) {
  ObjectReference<Object> made = ClassRegistry::instance().createObject(element.getClassName().c_str());
  // Null sends createParameter on to the typed parameter, and the unsuitable object is released
  // with its reference.
  if (!made || !made->canCast(&Parameter::kClassInfo)) return nullptr;
  IParameter* p = static_cast<Parameter*>(made.detach())->asParameter();
  p->setName(CString::constant(element.getId().c_str()));
  ParamDefinition definition;
  definition.fromParam(element, document);
  if (definition.type == kList && definition.stringList) {
    auto entries = ObjectReference<IListParam>::adopt(queryInterfaceOf<IListParam>(p));
    // A class that brings its own entries keeps them, and its default too, because the branch
    // below belongs to the outer test.
    if (entries && entries->isEmpty()) {
      appendEntries(*p, *entries.get(), *definition.stringList, document);
      setDefaultAndValue(*p, definition.range.def);
    }
  } else if (definition.range.def != 0.0) {
    // Reached only for a default other than 0, so a 0 in the model leaves the class's own default
    // standing.
    setDefaultAndValue(*p, definition.range.def);
  }
  applyFlags(*p, element.getFlags());
  return p;
}

// Maps the type code to a parameter class; a null result means memory ran out. Only integers and
// floats take their limits here, since a list gets its maximum from its entries.
Parameter* createTyped(const ParamDefinition& definition, const CString& name) {
  switch (definition.type) {
    case kInt:
      return new (std::nothrow)
          IntParam(ModelWords::toInt32(definition.range.min), ModelWords::toInt32(definition.range.max), name);
    case kList:
      return new (std::nothrow) ListParam(name);
    case kFloat:
      return new (std::nothrow) FloatParam(definition.range.min, definition.range.max, name);
    case kString:
      return new (std::nothrow) StringParam(name);
    case kColor:
      return new (std::nothrow) ColorParam(name);
    // Toggles, aliases and unknown codes become a plain Parameter.
    default:
      return new (std::nothrow) Parameter(name);
  }
}

}  // namespace

UniversalComponentBuilder::UniversalComponentBuilder() : UniversalComponentBuilder(nullptr) {}

UniversalComponentBuilder::UniversalComponentBuilder(ComponentModel* document)
    : ComponentBuilder(document), defaultClass_(&RemoteComponent::kClassInfo) {}

UniversalComponentBuilder::UniversalComponentBuilder(const UniversalComponentBuilder& other)
    : ComponentBuilder(other),
      IBuilderHandler(),
      defaultClass_(other.defaultClass_),
      useRegistry_(other.useRegistry_) {}

UniversalComponentBuilder::~UniversalComponentBuilder() {
  // Forgetting the pointer keeps instance() from handing out a destroyed builder; other builders
  // leave it alone.
  if (gInstance == this) gInstance = nullptr;
}

UniversalComponentBuilder& UniversalComponentBuilder::instance() {
  if (!gInstance) {
    gInstance = new UniversalComponentBuilder;
    // The registry adopts the first reference, so gInstance itself only points at the builder and
    // owns nothing.
    ClassRegistry::instance().keepUntilExit(ObjectReference<IUnknown>::adopt(gInstance->asUnknown()));
  }
  return *gInstance;
}

bool UniversalComponentBuilder::loadModel(const IUrl& url) {
  // A builder without a document reports the same failure as a file that does not load.
  if (document_ && document_->load(url)) return true;
  String text;
  url.getUrl(text, false);
  debugPrint("Error: Failed to load component model '%s'!\n", CString(text, TextEncoding::UTF8).str());
  return false;
}

Component* UniversalComponentBuilder::createComponent(Component* parent, ComponentElement& element,
                                                      const ComponentNames& names, ComponentModel*) {
  ObjectReference<Object> made;
  if (!element.getClassName().empty() && useRegistry_) {
    made = ComponentFactoryRegistry::instance()->createComponent(CString(element.getClassName().c_str()),
                                                                 parent ? parent->asUnknown() : nullptr);
    // Dropping an object of the wrong class empties made, which is what lets the class registry
    // have its turn.
    if (made && !made->canCast(&UniversalComponent::kClassInfo)) made.reset();
    // Classes made by name through their class record (the graphic EQ)
    // come second.
    if (!made) made = ClassRegistry::instance().createObject(element.getClassName().c_str());
    if (made && !made->canCast(&UniversalComponent::kClassInfo)) made.reset();
  }
  // Also reached when the element has no class name or the registry is off. The demand is looser
  // here: any Component will do, not just a UniversalComponent.
  if (!made && defaultClass_) made = defaultClass_->createObject();
  // The null makes the build skip this element together with its subtree.
  if (!made || !made->canCast(&Component::kClassInfo)) return nullptr;
  // The reference passes to the caller here, who holds it until addChild succeeds.
  auto* component = static_cast<Component*>(made.detach());
  component->setName(names.name);
  component->setTitle(names.title);
  component->setFlag(Component::kMutableComponent, (element.getFlags() & TemplateElement::kMutable) != 0);
  // Tested again because the default class may make a plain Component, which is given no group or
  // storage tag.
  if (component->canCast(&UniversalComponent::kClassInfo)) {
    auto* universal = static_cast<UniversalComponent*>(component);
    universal->setGroup(names.group);
    universal->setStorageTag(element.getStorageTag());
  }
  return component;
}

void UniversalComponentBuilder::initComponent(Component* component, const Attributes& classData) {
  if (useRegistry_ && component && component->canCast(&UniversalComponent::kClassInfo))
    static_cast<UniversalComponent*>(component)->setClassData(classData);
}

bool UniversalComponentBuilder::addChild(Component* parent, Component* child) {
  // A null parent answers false, which leaves the child's reference with the caller.
  return parent && parent->addChild(child);
}

void UniversalComponentBuilder::addParameter(Component* component, ParamElement& element, ComponentModel* document) {
  // The element is handed over as it is; the component decides what parameter to make of it.
  if (component && component->canCast(&UniversalComponent::kClassInfo))
    static_cast<UniversalComponent*>(component)->addParameter(element, document);
}

IParameter* UniversalComponentBuilder::createParameter(ParamElement& element, ComponentModel* document) {
  // A class name that yields no Parameter is no failure: the type code decides instead.
  if (!element.getClassName().empty())
    if (IParameter* named = createNamed(element, document)) return named;

  ParamDefinition definition;
  definition.fromParam(element, document);
  // The model's ids are few and live as long as the process: every tree's
  // parameter shares the one text of its name.
  Parameter* made = createTyped(definition, CString::constant(element.getId().c_str()));
  if (!made) return nullptr;
  IParameter& p = *made->asParameter();
  const RangeInfo& range = definition.range;

  // Entries go in before the default is set below, because they settle the maximum and the default
  // is a position among them: a default of 2 needs at least three entries.
  if (definition.type == kList && definition.stringList)
    if (auto entries = ObjectReference<IListParam>::adopt(queryInterfaceOf<IListParam>(&p)))
      appendEntries(p, *entries.get(), *definition.stringList, document);
  // The range's default is a number, so string parameters get neither it nor a step count. A step
  // count of 0 or less leaves the parameter's own in place.
  if (definition.type != kString) {
    setDefaultAndValue(p, range.def);
    if (range.steps > 0) p.setStepCount(range.steps);
  }
  // For a list the units text is the id of its string list, not a unit to display, so it must not
  // choose a formatter.
  if (!range.units.empty() && definition.type != kList)
    p.setFormatter(
        SharedParamParts::formatter(range.units, static_cast<float>(range.min), static_cast<float>(range.max)).get());
  // The curve is the only user of the range's mid value.
  if (!range.curve.empty())
    p.setCurve(SharedParamParts::curve(range.curve, static_cast<float>(range.min), static_cast<float>(range.max),
                                       static_cast<float>(range.mid))
                   .get());
  // Bipolar is only ever switched on here, never cleared, and stays out of applyFlags so that
  // class-named parameters keep their own setting.
  if (element.getFlags() & kBipolarWord) p.setFlag(ParamFlags::kBipolar, true);
  applyFlags(p, element.getFlags());
  return &p;
}
