#pragma once
// Turns a template of a component model into a tree of components under a
// given component: one child per "zel:Component", the parameters of the
// component's lists, its class data, and the repetitions "zel:foreach" and
// "zel:foreachparam". How components and parameters are made is the
// handler's affair (UniversalComponentBuilder is the handler of every build
// of the system).
//
// Order: a child is attached to its parent before it gets its parameters,
// gets all its parameters before its class data, and both before any of its
// own children exist.
//
// Substitution: while a repetition runs, every occurrence of its pattern
// (the foreach's id text) in the ids, names and groups of the components
// built inside is replaced by the current value, wherever it occurs in the
// text, not only as a whole word; a model that repeats must choose pattern
// texts that appear nowhere else in those texts.
//
// Problems are reported as warnings on the debug channel, and the build
// goes on with what it can: "ZEL Component template not found: <name>" for
// buildFromTemplate, "ZEL Component Template not found: <name>" for a
// component's template attribute, "Failed to parse JSON data "<id>" from ZEL
// XML!" for class data that is not JSON. A template that a component names
// while that template is already being expanded further up the same branch
// is not expanded again ("ZEL Component Template recursion: <name>"), so a
// model that nests a template into itself cannot recurse without end.
//
// Bounds: one build (buildFromTemplate with its inherited templates, or an
// outermost buildTemplate) makes at most ComponentModel::kMaxBuiltComponents
// components and runs at most as many repetitions of all "zel:foreach"
// together. Past either it stops ("ZEL Component model builds too much: <template>"),
// keeps what it made and answers false.
//
// Builds run on the GUI thread; nested builds on one thread are allowed.
// The builder keeps none of the components or parameters it makes.

#include <string>
#include <vector>

#include "base/containers/vector.h"
#include "core/object/objectreference.h"
#include "remote/builder/foreachbinding.h"
#include "remote/model/componentmodel.h"

class Attributes;
class Component;
class ComponentElement;
class ForEachElement;
class ForEachParamElement;
class IBuilderHandler;
class ParamElement;
class TemplateElement;

class ComponentBuilder : public Object {
  DECLARE_CLASS(ComponentBuilder, Object)
 public:
  /// A builder with its own empty document.
  ComponentBuilder();
  /// A builder reading document (retained); null gives its own empty one.
  explicit ComponentBuilder(ComponentModel* document);
  /// Shares other's document; no build in progress.
  ComponentBuilder(const ComponentBuilder& other);
  ~ComponentBuilder() override;

  /// The document it reads (lent; never null unless memory ran out).
  ComponentModel* getDocument() const { return document_.get(); }

  /// Builds the named template, after the templates it inherits (outermost
  /// first), into component through the process-wide builder
  /// (UniversalComponentBuilder::instance()). defaultClass (lent) makes the
  /// components whose class name creates nothing, for the duration of the
  /// call. False, with the warning, when no template has that name or the
  /// build passed its bounds.
  static bool buildFromTemplate(Component* component, const char* templateName, const ClassInfo* defaultClass);

  /// Builds one template into component with handler (lent for the call):
  /// the parameters of its paramlist chain, then its children. The
  /// template's own inherit is not followed. False when the build passed
  /// its bounds (see above).
  bool buildTemplate(Component* component, TemplateElement& element, IBuilderHandler& handler);
  /// Walks the children of element into component: components, repetitions,
  /// and the children of any other element as if they stood in its place.
  void buildChildren(Component* component, ModelElement& element);
  /// Creates, attaches and fills the child for element (see the order
  /// above). The child (lent: its parent holds it), or null when the handler
  /// made none or the parent did not take it (then it is released).
  Component* createChild(Component* parent, ComponentElement& element);
  /// Reads the class data of element into out: the "zel:Data" definition its
  /// classdata names, else its first "zel:Data" child, when that is JSON. True
  /// when out is not empty afterwards.
  bool readClassData(Attributes& out, TemplateElement& element);
  /// The handler's addParameter for every element of params, in order.
  void addParameters(Component* component, const std::vector<ParamElement*>& params);
  /// text with every active binding applied, the most recent first.
  std::string substitute(const std::string& text) const;
  /// The "zel:Component" of that id below element, depth first; when none
  /// is found and element is a component naming a template, the search goes
  /// on inside that template. Null when nothing is found.
  ComponentElement* findComponentElement(const std::string& id, ModelElement& element);

 protected:
  ObjectReference<ComponentModel> document_;

 private:
  /// Starts the bounds of a build unless one is running; the matching
  /// endBuild answers whether the build stayed within them.
  void beginBuild();
  bool endBuild();
  /// Takes one from left; false (with the warning, once) when the build has
  /// passed a bound.
  bool spend(int64_t& left);
  void expandForEach(Component* component, ForEachElement& element);
  void expandForEachParam(Component* component, ForEachParamElement& element);
  void buildComponent(Component* component, ComponentElement& element);
  ComponentElement* findIn(const std::string& id, ModelElement& element, std::vector<const TemplateElement*>& visited);

  IBuilderHandler* handler_ = nullptr;             // lent, during a build
  TemplateElement* currentTemplate_ = nullptr;     // during a build
  Core::Vector<ForEachBinding*> bindings_{5};      // lent by the repetitions' frames
  std::vector<const TemplateElement*> expanding_;  // templates being expanded, outermost first
  int32_t builds_ = 0;                             // nested builds running
  int64_t componentsLeft_ = 0;                     // of the outermost build
  int64_t repetitionsLeft_ = 0;
  bool overBudget_ = false;
};
