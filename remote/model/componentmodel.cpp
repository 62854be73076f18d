/*
 * Loads a component model with the files it includes and answers lookups that follow inheritance
 * between templates and between parameter lists. load reads the main file, then resolveIncludes
 * reads each included file into a temporary model and moves its sections into this one, so that
 * lookups see one merged document. The collect methods clear and fill the caller's vector, the
 * most basic element first and the most specific last; the pointers in it are lent.
 */
#include "remote/model/componentmodel.h"

#include <algorithm>
#include <new>

#include "core/object/debug.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "persistence/urls/url.h"
#include "remote/model/componentelement.h"
#include "remote/model/componentmodelreader.h"
#include "remote/model/includeelement.h"
#include "remote/model/paramelement.h"
#include "remote/model/paramlistelement.h"
#include "remote/model/templateelement.h"

DEFINE_CLASS_ABSTRACT(ComponentModel, Object, "ComponentModel");

namespace {

template <class T>
bool contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

/// The url of an include: href's components below folder ("." skipped,
/// ".." going up one level).
Url includeUrl(const IUrl& folder, const std::string& href) {
  Url url;
  url.descend(String(href.c_str(), TextEncoding::UTF8), UrlType::File);
  // With a folder of /m/skins and an href of ../common/a.xml the result is /m/common/a.xml.
  url.makeAbsolute(folder);
  return url;
}

/// The path of url as a warning names it: the file's own path, or the url's
/// text for a location that is no local file.
std::string pathText(const Url& url) {
  char posix[4096];
  if (url.toPosixPath(posix, sizeof posix)) return posix;
  String text;
  url.getUrl(text, false);
  return CString(text, TextEncoding::UTF8).str();
}

ParamListElement* findList(ModelElement* section, const std::string& id) {
  ModelElement* list = section ? section->findChildById(id) : nullptr;
  // An element with this id but of another type counts as not found.
  return list && list->is(ElementType::kParamList) ? static_cast<ParamListElement*>(list) : nullptr;
}

}  // namespace

ComponentModel::ComponentModel() : root_(ElementType::of(ElementType::kRoot)) {}

ComponentModel::~ComponentModel() = default;

TemplateElement* ComponentModel::findTemplate(const std::string& id) {
  ModelElement* templates = getTemplates();
  if (!templates) return nullptr;
  for (int32_t i = 0; i < templates->countChildren(); ++i) {
    ModelElement* child = templates->getChild(i);
    // Type and id are tested together, so another kind of element with the same id does not hide
    // the template.
    if (child->is(ElementType::kTemplate) && child->getId() == id) return static_cast<TemplateElement*>(child);
  }
  return nullptr;
}

void ComponentModel::collectTemplates(const std::string& id, std::vector<TemplateElement*>& out) {
  out.clear();
  TemplateElement* named = findTemplate(id);
  if (!named) return;
  out.push_back(named);
  // The front is the most basic template so far. If a inherits b and b inherits c, out grows from
  // a to b, a and then to c, b, a; if c names a again, the loop stops there.
  while (!out.front()->getInherit().empty()) {
    TemplateElement* parent = findTemplate(out.front()->getInherit());
    if (!parent || contains(out, parent)) break;
    out.insert(out.begin(), parent);
  }
}

void ComponentModel::collectParamLists(const std::string& id, std::vector<ParamListElement*>& out) {
  out.clear();
  ModelElement* section = getParameters();
  std::string next = id;
  while (!next.empty()) {
    ParamListElement* list = findList(section, next);
    // A list met before closes a cycle: the chain stops there.
    if (!list || contains(out, list)) break;
    // Lists are gathered from specific to basic and reversed at the end. If a has mixin m and
    // inherits b, the order is a, m, b and the answer b, m, a: a mixin ranks above the inherited
    // lists but below the list that names it. The mixin's own inherit and mixin are not followed
    // here.
    out.push_back(list);
    if (!list->getMixin().empty())
      if (ParamListElement* mixin = findList(section, list->getMixin()); mixin && !contains(out, mixin))
        out.push_back(mixin);
    next = list->getInherit();
  }
  std::reverse(out.begin(), out.end());
}

// Parameters of the same name in several lists are all kept, the one from the most specific list
// last.
void ComponentModel::collectParams(const std::string& id, std::vector<ParamElement*>& out) {
  out.clear();
  std::vector<ParamListElement*> lists;
  collectParamLists(id, lists);
  for (ParamListElement* list : lists)
    for (int32_t i = 0; i < list->countChildren(); ++i)
      if (ModelElement* child = list->getChild(i); child->is(ElementType::kParam))
        out.push_back(static_cast<ParamElement*>(child));
}

// The component's own list id wins over its template's, and only the named template is asked, not
// those it inherits from. Parameters written inline in the component come last.
void ComponentModel::collectComponentParams(ComponentElement& component, std::vector<ParamElement*>& out) {
  std::string listId = component.getParamList();
  if (listId.empty())
    if (TemplateElement* named = findTemplate(component.getTemplateName())) listId = named->getParamList();
  collectParams(listId, out);
  if (ModelElement* inline_ = component.findChild(ElementType::kParamList, false))
    for (int32_t i = 0; i < inline_->countChildren(); ++i)
      if (ModelElement* child = inline_->getChild(i); child->is(ElementType::kParam))
        out.push_back(static_cast<ParamElement*>(child));
}

bool ComponentModel::load(const IUrl& url) {
  if (!ComponentModelReader::read(*this, url)) return false;
  Url folder(url);
  folder.ascend();
  return resolveIncludes(folder);
}

bool ComponentModel::resolveIncludes(const IUrl& folder) {
  std::vector<IncludeElement*> includes;
  for (int32_t i = 0; i < root_.countChildren(); ++i)
    if (ModelElement* child = root_.getChild(i); child->is(ElementType::kInclude))
      includes.push_back(static_cast<IncludeElement*>(child));

  // Includes are merged in document order. When one fails, the sections moved in from earlier ones
  // stay, although the answer is false.
  for (IncludeElement* include : includes) {
    auto included = ObjectReference<ComponentModel>::adopt(new (std::nothrow) ComponentModel);
    if (!included) return false;
    Url url = includeUrl(folder, include->getHref());
    bool ok = ComponentModelReader::read(*included.get(), url);
    if (!ok) {
      // Only a fallback that is the include's first child, holding an include as its own first
      // child, is looked at; a fallback of that inner include is not tried.
      ModelElement* fallback = include->getChild(0);
      ModelElement* inner = fallback && fallback->is(ElementType::kFallback) ? fallback->getChild(0) : nullptr;
      if (inner && inner->is(ElementType::kInclude)) {
        // The fallback starts from a fresh document: nothing of a file that
        // failed half-way is merged.
        included = ObjectReference<ComponentModel>::adopt(new (std::nothrow) ComponentModel);
        ok = included && ComponentModelReader::read(*included.get(),
                                                    includeUrl(folder, static_cast<IncludeElement*>(inner)->getHref()));
      }
    }
    if (!ok) {
      // Names the include's own url, even when its fallback was the last to fail.
      debugWarning("Failed to include component model '%s'!\n", pathText(url).c_str());
      return false;
    }
    ModelElement* (ComponentModel::*const sections[])() = {
        &ComponentModel::getDefinitions, &ComponentModel::getParameters, &ComponentModel::getTemplates};
    for (auto section : sections) {
      ModelElement* mine = (this->*section)();
      ModelElement* theirs = (included.get()->*section)();
      // Only the children of these three sections move over; the rest of the included file goes
      // with the temporary model. A section absent on either side is skipped.
      if (mine && theirs) mine->moveChildren(*theirs);
    }
  }
  return true;
}
