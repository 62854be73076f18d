#pragma once
// The in-memory document of one component-model file: string lists, value
// ranges and JSON class data (the definitions), inheritable parameter lists,
// and component templates.
//
// File format: UTF-8 XML whose root is "zel:ComponentModel" and whose direct
// children are "xi:include", "zel:Definitions", "zel:Parameters" and
// "zel:Templates". Elements are recognised by their qualified name exactly
// as written (the prefixes "zel:" and "xi:" are not resolved through the
// namespace declarations, which are written by convention only).
// Definitions hold "zel:StringList" (with "zel:String"), "zel:Range" and
// "zel:Data"; Parameters hold "zel:ParamList" (with "zel:Param"); Templates
// hold "zel:Template", whose children are "zel:Component", "zel:foreach" and
// "zel:foreachparam", nested to any depth. Every element the reader meets is
// stored, unknown names as plain elements with an empty element name.
//
// A document is created empty, filled once by load() and only read
// afterwards, on the GUI thread. It owns its elements.

#include <string>
#include <vector>

#include "core/object/object.h"
#include "core/text/string.h"
#include "remote/model/modelrootelement.h"

class ComponentElement;
class IUrl;
class ParamElement;
class ParamListElement;
class TemplateElement;

class ComponentModel : public Object {
  DECLARE_CLASS_ABSTRACT(ComponentModel, Object)
 public:
  /// The most elements one file may hold; a file with more fails to load.
  static constexpr int32_t kMaxElements = 100000;
  /// The most repetitions of one "zel:foreach" (max - min + 1); a file with
  /// a larger one fails to load.
  static constexpr int64_t kMaxRepetitions = 1000;
  /// The most components, and the most repetitions of all "zel:foreach"
  /// together, that one build of a template makes (repetitions multiply when
  /// they nest or name templates that repeat); past either the build stops
  /// and fails.
  static constexpr int64_t kMaxBuiltComponents = 5000;

  /// An empty document: a root with empty namespace and localization.
  ComponentModel();
  ComponentModel(const ComponentModel&) = delete;
  ComponentModel& operator=(const ComponentModel&) = delete;
  ~ComponentModel() override;

  /// Documents are not copied: null.
  Object* clone() const override { return nullptr; }

  /// The root element (lent, lives as long as the document).
  ModelRootElement& getRoot() { return root_; }
  /// The theme whose views the remote roots of this model make (empty: the
  /// application's theme).
  const String& getThemeName() const { return themeName_; }

  /// The sections (lent), appended empty when the file has none.
  ModelElement* getDefinitions() { return root_.getDefinitions(); }
  ModelElement* getParameters() { return root_.getParameters(); }
  ModelElement* getTemplates() { return root_.getTemplates(); }

  /// The "zel:Template" of that id in the Templates section (lent), or null.
  TemplateElement* findTemplate(const std::string& id);
  /// The template chain of id into out (replacing its content), outermost
  /// ancestor first and the named template last. Empty when id names no
  /// template; an inherit that names nothing or a template already in the
  /// chain ends it.
  void collectTemplates(const std::string& id, std::vector<TemplateElement*>& out);
  /// The parameter-list chain of id into out (replacing its content): for a
  /// list L with mixin M that inherits P the order is P, M, L; the outermost
  /// ancestor comes first. A mixin's own inherit and mixin are not followed.
  /// An inherit that names nothing ends the chain, a mixin that names
  /// nothing is skipped, and a list already in the chain ends it, so a
  /// cyclic inherit cannot loop.
  void collectParamLists(const std::string& id, std::vector<ParamListElement*>& out);
  /// The "zel:Param" children of every list of that chain, list by list, in
  /// document order (other children are skipped), into out (replacing).
  void collectParams(const std::string& id, std::vector<ParamElement*>& out);
  /// The Params a "zel:Component" contributes, into out (replacing): those
  /// of its paramlist, else of the paramlist of the template its template
  /// attribute names (that template alone), then the Params of its own first
  /// inline "zel:ParamList".
  void collectComponentParams(ComponentElement& component, std::vector<ParamElement*>& out);

  /// The document's own load, from a file (an Object's load from a storage
  /// reads nothing, as for any object).
  using Object::load;
  /// Reads the file at url into this (empty) document, then merges the files
  /// that the root's "xi:include" children name (hrefs relative to url's
  /// folder; one level of "xi:fallback" each): their Definitions,
  /// Parameters and Templates are appended to this document's sections, in
  /// include order. Includes of included files are not followed.
  ///
  /// False when the file cannot be opened or read, is not well-formed, is
  /// too large, or its root is not "zel:ComponentModel": the document keeps
  /// what was read before the failure. False as well when an include and
  /// its fallback cannot be read: the warning "Failed to include component
  /// model '<path>'!" goes to the debug channel, later includes are skipped
  /// and the ones merged before stay.
  bool load(const IUrl& url);

 private:
  bool resolveIncludes(const IUrl& folder);

  ModelRootElement root_;
  String themeName_;
};
