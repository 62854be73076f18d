/*
 * Turns the elements of a component model into a tree of components, which a handler creates,
 * attaches and fills. buildTemplate sets the handler and the current template, then buildChildren
 * walks the elements and calls itself again through components, named templates and repetitions.
 * The walk shares its state in fields: the stack of loop bindings that substitute reads, the stack
 * of templates being expanded, which stops recursion, and two budgets that bound the whole build.
 * Every push and beginBuild therefore needs its matching pop and endBuild.
 */
#include "remote/builder/componentbuilder.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <string>
#include <unordered_map>

#include "core/attributes/attributes.h"
#include "core/object/debug.h"
#include "core/storage/memorystreamobject.h"
#include "params/components/component.h"
#include "persistence/archives/jsonarchive.h"
#include "remote/builder/ibuilderhandler.h"
#include "remote/builder/universalcomponentbuilder.h"
#include "remote/components/universalcomponent.h"
#include "remote/model/componentelement.h"
#include "remote/model/dataelement.h"
#include "remote/model/foreachelement.h"
#include "remote/model/foreachparamelement.h"
#include "remote/model/paramelement.h"
#include "remote/model/templateelement.h"

DEFINE_CLASS(ComponentBuilder, Object, "ComponentBuilder");

namespace {

/// Restores a builder field when a build step ends.
template <class T>
class Restore {
 public:
  // The old value is saved before the body overwrites the field.
  Restore(T& field, T value) : field_(field), saved_(field) { field_ = value; }
  ~Restore() { field_ = saved_; }
  // A copy would restore the field a second time, at its own end.
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

 private:
  T& field_;
  T saved_;
};

void replaceAll(std::string& text, const std::string& pattern, const std::string& value) {
  // An empty pattern matches at every position, so the loop would never end.
  if (pattern.empty()) return;
  size_t at = 0;
  while ((at = text.find(pattern, at)) != std::string::npos) {
    text.replace(at, pattern.size(), value);
    // Continues behind the inserted value, so a value that contains the pattern is not replaced
    // again: "n" by "nn" turns "an" into "ann" and stops.
    at += value.size();
  }
}

/// The text as a String shared by every tree built with it: a model's
/// component names, titles and groups are few, and every speaker of the
/// model carries them. At most kMostSharedTexts are kept, for the process's
/// life (never freed, so that no String outlives the text library at exit);
/// past that each is made anew.
constexpr size_t kMostSharedTexts = 4096;

String utf16(const std::string& text) {
  if (text.empty()) return String();
  static std::mutex lock;
  static auto* shared = new std::unordered_map<std::string, String>;
  // Held through lookup, conversion and insertion, as the map is shared by every thread that
  // builds.
  std::lock_guard<std::mutex> hold(lock);
  if (auto it = shared->find(text); it != shared->end()) return it->second;
  String made(text.c_str(), TextEncoding::UTF8);
  if (shared->size() < kMostSharedTexts) shared->emplace(text, made);
  return made;
}

template <class T>
bool contains(const std::vector<const T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

ComponentBuilder::ComponentBuilder() : ComponentBuilder(nullptr) {}

// Without a document the builder makes an empty model of its own. That allocation may fail and
// leave document_ null, which is why the build steps test it.
ComponentBuilder::ComponentBuilder(ComponentModel* document) {
  if (document)
    document_.assign(document);
  else
    document_ = ObjectReference<ComponentModel>::adopt(new (std::nothrow) ComponentModel);
}

// The copy shares the model; the handler, the bindings and the budgets of a running build are not
// taken over.
ComponentBuilder::ComponentBuilder(const ComponentBuilder& other) : Object(other), document_(other.document_) {}

ComponentBuilder::~ComponentBuilder() = default;

// Runs on the shared UniversalComponentBuilder, which also serves as the handler. The result is
// false when no template is found or the budget ran out; components attached before that stay in
// the tree.
bool ComponentBuilder::buildFromTemplate(Component* component, const char* templateName,
                                         const ClassInfo* defaultClass) {
  UniversalComponentBuilder& builder = UniversalComponentBuilder::instance();
  const ClassInfo* previous = builder.getDefaultClass();
  builder.setDefaultClass(defaultClass);
  std::vector<TemplateElement*> chain;
  if (ComponentModel* document = builder.getDocument())
    document->collectTemplates(templateName ? templateName : "", chain);
  if (chain.empty()) debugWarning("ZEL Component template not found: %s\n", templateName ? templateName : "");
  // The inherited templates and the named one make one build, bounded once.
  builder.beginBuild();
  for (TemplateElement* element : chain) builder.buildTemplate(component, *element, builder);
  const bool withinBounds = builder.endBuild();
  // The default class belongs to the shared builder, so the caller's setting must be put back for
  // later builds.
  builder.setDefaultClass(previous);
  return !chain.empty() && withinBounds;
}

bool ComponentBuilder::buildTemplate(Component* component, TemplateElement& element, IBuilderHandler& handler) {
  // Both fields return to their former values at the end, so a handler may start another
  // buildTemplate in the middle of this one.
  Restore<IBuilderHandler*> keepHandler(handler_, &handler);
  Restore<TemplateElement*> keepTemplate(currentTemplate_, &element);
  beginBuild();
  // While the template is on this stack, a component inside it that names it again is recognised
  // as recursion.
  expanding_.push_back(&element);
  if (!element.getParamList().empty() && document_) {
    std::vector<ParamElement*> params;
    document_->collectParams(element.getParamList(), params);
    addParameters(component, params);
  }
  buildChildren(component, element);
  expanding_.pop_back();
  return endBuild();
}

// Only the outermost build fills the budgets. buildFromTemplate calls it before its loop, so each
// buildTemplate in the chain raises builds_ from 1 to 2 and goes on with what is left.
void ComponentBuilder::beginBuild() {
  if (builds_++ > 0) return;
  componentsLeft_ = ComponentModel::kMaxBuiltComponents;
  repetitionsLeft_ = ComponentModel::kMaxBuiltComponents;
  overBudget_ = false;
}

bool ComponentBuilder::endBuild() {
  --builds_;
  // An inner build also answers false when an earlier part of the same outer build used up the
  // budget.
  return !overBudget_;
}

// Takes one unit and tells whether the step may go on. With left at 1 the next call leaves 0 and
// succeeds; the one after reaches -1, sets overBudget_ and warns. Later calls fail without another
// warning, whichever budget they ask for.
bool ComponentBuilder::spend(int64_t& left) {
  if (builds_ == 0) return true;  // a single step called on its own
  if (overBudget_) return false;
  if (--left >= 0) return true;
  overBudget_ = true;
  debugWarning("ZEL Component model builds too much: %s\n",
               expanding_.empty() ? "" : expanding_.front()->getId().c_str());
  return false;
}

void ComponentBuilder::buildChildren(Component* component, ModelElement& element) {
  // overBudget_ is tested at each child, so an exhausted build unwinds through all levels without
  // starting new work.
  for (int32_t i = 0; i < element.countChildren() && !overBudget_; ++i) {
    ModelElement* child = element.getChild(i);
    switch (child->getTypeId()) {
      case ElementType::kComponent:
        buildComponent(component, static_cast<ComponentElement&>(*child));
        break;
      case ElementType::kForEach:
        expandForEach(component, static_cast<ForEachElement&>(*child));
        break;
      case ElementType::kForEachParam:
        expandForEachParam(component, static_cast<ForEachParamElement&>(*child));
        break;
      default:
        // Any other element makes no component itself; what it contains is built on the same
        // parent.
        buildChildren(component, *child);
        break;
    }
  }
}

// Creates the component, then fills it from its named template with the inherited ones, and last
// from its own child elements.
void ComponentBuilder::buildComponent(Component* component, ComponentElement& element) {
  Component* child = createChild(component, element);
  if (!child) return;
  const std::string& templateName = element.getTemplateName();
  // A component with nothing below it gets no componentScope calls; otherwise the opening and
  // closing calls come in pairs.
  if (templateName.empty() && element.countChildren() == 0) return;
  handler_->componentScope(element, true);
  if (!templateName.empty()) {
    std::vector<TemplateElement*> chain;
    if (document_) document_->collectTemplates(templateName, chain);
    // One template of the chain already under expansion is enough to skip the whole chain. If A
    // holds a component naming A, that component is made once, without A's content, but its own
    // child elements are still built.
    bool recursive =
        std::any_of(chain.begin(), chain.end(), [this](const TemplateElement* t) { return contains(expanding_, t); });
    if (chain.empty()) {
      debugWarning("ZEL Component Template not found: %s\n", templateName.c_str());
    } else if (recursive) {
      debugWarning("ZEL Component Template recursion: %s\n", templateName.c_str());
    } else {
      for (TemplateElement* t : chain) {
        expanding_.push_back(t);
        buildChildren(child, *t);
        expanding_.pop_back();
      }
    }
  }
  buildChildren(child, element);
  handler_->componentScope(element, false);
}

Component* ComponentBuilder::createChild(Component* parent, ComponentElement& element) {
  // The unit is spent before the creation, so a child the handler refuses counts as well.
  if (!handler_ || !spend(componentsLeft_)) return nullptr;
  ComponentNames names;
  std::string name = substitute(element.getId());
  // Done after the substitution, so slashes brought in by bound values go too: "eq/1" becomes
  // "eq.1". The slash separates the levels of a component path.
  std::replace(name.begin(), name.end(), '/', '.');
  names.name = utf16(name);
  names.title = utf16(substitute(element.getName()));
  names.group = utf16(substitute(element.getGroup()));

  auto child = ObjectReference<Component>::adopt(handler_->createComponent(parent, element, names, document_.get()));
  // Attached, the parent holds it; refused, it goes with its subtree.
  if (!child || !handler_->addChild(parent, child.get())) return nullptr;
  // Gives up this reference without releasing the component; from here on the pointer is good only
  // as long as the parent keeps the child.
  Component* attached = child.detach();
  if (document_) {
    std::vector<ParamElement*> params;
    document_->collectComponentParams(element, params);
    addParameters(attached, params);
  }
  auto classData = ObjectReference<Attributes>::adopt(new (std::nothrow) Attributes);
  // The parameters are already added when initComponent runs, and it runs only if class data was
  // read.
  if (classData && readClassData(*classData.get(), element)) handler_->initComponent(attached, *classData.get());
  return attached;
}

// Reads the element's JSON class data into out. A class data name takes precedence and is looked
// up among the model's definitions; if it is not found there, data inside the element is not used
// instead.
bool ComponentBuilder::readClassData(Attributes& out, TemplateElement& element) {
  ModelElement* data = nullptr;
  if (!element.getClassData().empty()) {
    ModelElement* definitions = document_ ? document_->getDefinitions() : nullptr;
    data = definitions ? definitions->findChildById(element.getClassData()) : nullptr;
  } else {
    data = element.findChild(ElementType::kData, false);
  }
  if (!data || !data->is(ElementType::kData)) return false;
  auto* json = static_cast<DataElement*>(data);
  if (!json->isJson()) return false;
  const std::string& text = json->getText();
  auto stream = ObjectReference<MemoryStreamObject>::adopt(new (std::nothrow) MemoryStreamObject(
      const_cast<char*>(text.data()), static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX))));
  if (!stream) return false;
  JsonArchive archive(stream.get());
  const bool parsed = archive.loadAttributes(CString(), out);
  if (!parsed) debugWarning("Failed to parse JSON data \"%s\" from ZEL XML!\n", json->getId().c_str());
  // The answer depends on what out holds, not on parsed: attributes read before a syntax error
  // still count.
  return !out.isEmpty();
}

void ComponentBuilder::addParameters(Component* component, const std::vector<ParamElement*>& params) {
  if (!handler_) return;
  // The list is filled at once: sized for it, it has no spare slots.
  if (component && component->canCast(&UniversalComponent::kClassInfo))
    component->getParams().reserve(static_cast<int32_t>(std::min<size_t>(params.size(), INT32_MAX)));
  for (ParamElement* element : params) handler_->addParameter(component, *element, document_.get());
}

std::string ComponentBuilder::substitute(const std::string& text) const {
  std::string result = text;
  // Goes from the innermost loop outwards. Where nested loops use the same pattern the inner value
  // wins, and a pattern of an outer loop inside an inner value is still replaced.
  for (int32_t i = bindings_.count() - 1; i >= 0; --i) {
    const ForEachBinding* binding = bindings_.at(i);
    replaceAll(result, binding->pattern, binding->value);
  }
  return result;
}

// Builds the children once for each number from min to max, both included: 1 to 3 gives three
// passes with the values "1", "2" and "3". With min above max nothing is built, though the handler
// still sees the scope open and close.
void ComponentBuilder::expandForEach(Component* component, ForEachElement& element) {
  if (!handler_) return;
  handler_->forEachScope(element, true);
  ForEachBinding binding{element.getId(), std::string()};
  if (bindings_.add(&binding)) {
    // 64-bit counting: a max of INT32_MAX must not overflow the loop.
    for (int64_t i = element.getMin(); i <= element.getMax() && spend(repetitionsLeft_); ++i) {
      binding.value = std::to_string(i);
      buildChildren(component, element);
    }
    bindings_.removeLast();
  }
  handler_->forEachScope(element, false);
}

// Builds the children once for each parameter of the component at the given path, with the
// parameter's id and name bound to the element's two patterns.
void ComponentBuilder::expandForEachParam(Component* component, ForEachParamElement& element) {
  if (!currentTemplate_ || !document_) return;
  std::string path = substitute(element.getComponentPath());
  // The path starts at the template given to buildTemplate, even while buildComponent is expanding
  // another one.
  ModelElement* found = currentTemplate_;
  size_t start = 0;
  // "a/b" looks for "a" and then for "b" beneath it. After a trailing slash start equals the
  // path's size, which yields one empty piece and ends the loop.
  while (found && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string token = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty pieces (a leading, trailing or doubled "/") name no level.
    if (!token.empty()) found = findComponentElement(token, *found);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (!found || !found->is(ElementType::kComponent)) return;

  std::vector<ParamElement*> params;
  document_->collectComponentParams(static_cast<ComponentElement&>(*found), params);
  ForEachBinding idBinding{element.getId(), std::string()};
  ForEachBinding nameBinding{element.getName(), std::string()};
  if (!bindings_.add(&idBinding)) return;
  if (bindings_.add(&nameBinding)) {
    const int32_t select = element.getFlags();
    for (ParamElement* param : params) {
      // Flags of 0 select every parameter; otherwise one common bit is enough: 6 takes a parameter
      // with flags 2 and skips one with 1. Skipped parameters cost no repetition.
      if (select != 0 && !(param->getFlags() & select)) continue;
      if (!spend(repetitionsLeft_)) break;
      idBinding.value = param->getId();
      nameBinding.value = param->getName();
      buildChildren(component, element);
    }
    bindings_.removeLast();
  }
  // Removes idBinding on both ways out of the inner test; left in the list, it would go on
  // affecting later substitutions.
  bindings_.removeLast();
}

ComponentElement* ComponentBuilder::findComponentElement(const std::string& id, ModelElement& element) {
  // Starts empty for each search, so a template passed over in one search is open to the next.
  std::vector<const TemplateElement*> visited;
  return findIn(id, element, visited);
}

// Searches depth first: a child is compared before its own content, and the children of a
// component come before the template it names. The id may therefore lie several levels down.
ComponentElement* ComponentBuilder::findIn(const std::string& id, ModelElement& element,
                                           std::vector<const TemplateElement*>& visited) {
  for (int32_t i = 0; i < element.countChildren(); ++i) {
    ModelElement* child = element.getChild(i);
    if (child->is(ElementType::kComponent) && child->getId() == id) return static_cast<ComponentElement*>(child);
    if (ComponentElement* found = findIn(id, *child, visited)) return found;
  }
  if (element.is(ElementType::kComponent) && document_) {
    auto& component = static_cast<ComponentElement&>(element);
    TemplateElement* named = document_->findTemplate(component.getTemplateName());
    // Each template is searched once, so templates that name each other
    // cannot make the search go round.
    if (named && !contains(visited, static_cast<const TemplateElement*>(named))) {
      // Never taken out again during the search: a template that did not yield the id once would
      // not yield it at a second visit.
      visited.push_back(named);
      return findIn(id, *named, visited);
    }
  }
  return nullptr;
}
