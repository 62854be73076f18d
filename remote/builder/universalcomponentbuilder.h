#pragma once
// The component builder together with the handler every build of the system
// uses: a "zel:Component" becomes a component of its class name (through the
// component factory registry), else of the default class; a "zel:Param"
// becomes a typed parameter with its range, default, step count, formatter,
// curve and flags.
//
// What every tree of a model has in common is made once and shared: the
// parameters' names (one text per id), their formatters (one per units and
// range) and curves (one per curve and range). None of these is changed
// after it is made; code that wants another range sets a new one.
//
// Parameter flags from the Param's flag words: "storable", "linkable",
// "mutable" and "readonly" set the parameter flags of the same names;
// "private" clears public, which is set otherwise; "bipolar" sets bipolar
// (typed parameters only); "user1" and "user2" have no effect.
//
// One process-wide builder (instance()) holds the loaded model; every
// speaker component builds its tree through ComponentBuilder::
// buildFromTemplate, which uses it.

#include "remote/builder/componentbuilder.h"
#include "remote/builder/ibuilderhandler.h"

class IParameter;
class IUrl;

class UniversalComponentBuilder : public ComponentBuilder, public IBuilderHandler {
  DECLARE_CLASS(UniversalComponentBuilder, ComponentBuilder)
 public:
  /// A builder with its own empty document; registry on; default class
  /// RemoteComponent.
  UniversalComponentBuilder();
  /// A builder reading document (retained); null gives its own empty one.
  explicit UniversalComponentBuilder(ComponentModel* document);
  UniversalComponentBuilder(const UniversalComponentBuilder& other);
  /// Clears the process-wide instance when it is this builder.
  ~UniversalComponentBuilder() override;

  /// The process-wide builder, made on first use with an empty document and
  /// kept by the class registry until the process exits (lent).
  static UniversalComponentBuilder& instance();

  /// Loads the model file at url into this builder's document (see
  /// ComponentModel::load). A failure is an error worth seeing: "Failed to
  /// load component model '<url>'!" is written to the console (the debug
  /// channel) and the answer is false; the document keeps what was read.
  bool loadModel(const IUrl& url);

  /// The class whose components stand in for class names that create
  /// nothing (lent; null: such components are skipped).
  const ClassInfo* getDefaultClass() const { return defaultClass_; }
  void setDefaultClass(const ClassInfo* defaultClass) { defaultClass_ = defaultClass; }
  /// Whether class names go through the component factory registry and
  /// class data reaches the components (true unless switched off).
  bool usesRegistry() const { return useRegistry_; }
  void setUseRegistry(bool on) { useRegistry_ = on; }

  // --- IBuilderHandler ---
  /// The registry's component for the class name when it is a
  /// UniversalComponent, else the class registry's object of that class
  /// name when it is one (anything else is released), else one of the
  /// default class (when that is a Component). Named and titled from names,
  /// mutable (component flag 0x2) as the element's flags say; a
  /// UniversalComponent also gets the group and the storage tag.
  Component* createComponent(Component* parent, ComponentElement& element, const ComponentNames& names,
                             ComponentModel* document) override;
  /// setClassData of a UniversalComponent, with the registry on.
  void initComponent(Component* component, const Attributes& classData) override;
  /// The parent's addChild.
  bool addChild(Component* parent, Component* child) override;
  /// addParameter of a UniversalComponent; nothing for other components.
  void addParameter(Component* component, ParamElement& element, ComponentModel* document) override;
  void componentScope(ComponentElement&, bool) override {}
  void forEachScope(ForEachElement&, bool) override {}

  /// A new parameter (one reference, the caller's) named after element's
  /// id, or null when memory runs out. A classname that the class registry
  /// makes into a Parameter is used as it is, given only its list entries
  /// (when its list is empty), its default (for lists, or when not 0) and
  /// its flags; any other classname falls back to the typed parameter of
  /// the element's type.
  static IParameter* createParameter(ParamElement& element, ComponentModel* document);

 private:
  const ClassInfo* defaultClass_;
  bool useRegistry_ = true;
};
