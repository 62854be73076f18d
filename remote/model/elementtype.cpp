/*
 * Maps element names and kinds to rows, each pairing a kind with a function that creates the
 * matching class. The reader looks a row up by name and calls its create function; code that needs
 * an element of a known kind goes through the kind instead. Both lookups are linear and fall back
 * to the unknown row, so callers always get a usable row.
 */
#include "remote/model/elementtype.h"

#include <cstring>
#include <new>

#include "remote/model/componentelement.h"
#include "remote/model/dataelement.h"
#include "remote/model/foreachelement.h"
#include "remote/model/foreachparamelement.h"
#include "remote/model/includeelement.h"
#include "remote/model/modelrootelement.h"
#include "remote/model/paramelement.h"
#include "remote/model/paramlistelement.h"
#include "remote/model/rangeelement.h"
#include "remote/model/stringelement.h"
#include "remote/model/templateelement.h"

namespace {

// The new element is given the static row of kId, so its kind always agrees with the row that made
// it. Code that checks is() and then casts relies on each row pairing the kind with the right
// class. Several kinds share plain ModelElement and differ only by this row.
template <class T, ElementType::Id kId>
ModelElement* make() {
  return new (std::nothrow) T(ElementType::of(kId));
}

// The table in lookup order; the kind rows that are not in it follow.
constexpr ElementType kTable[] = {
    {"zel:Param", ElementType::kParam, &make<ParamElement, ElementType::kParam>},
    {"zel:Range", ElementType::kRange, &make<RangeElement, ElementType::kRange>},
    {"zel:Data", ElementType::kData, &make<DataElement, ElementType::kData>},
    {"zel:String", ElementType::kString, &make<StringElement, ElementType::kString>},
    {"zel:StringList", ElementType::kStringList, &make<ModelElement, ElementType::kStringList>},
    {"zel:ParamList", ElementType::kParamList, &make<ParamListElement, ElementType::kParamList>},
    {"zel:Template", ElementType::kTemplate, &make<TemplateElement, ElementType::kTemplate>},
    {"zel:Component", ElementType::kComponent, &make<ComponentElement, ElementType::kComponent>},
    {"zel:Definitions", ElementType::kDefinitions, &make<ModelElement, ElementType::kDefinitions>},
    {"zel:Parameters", ElementType::kParameters, &make<ModelElement, ElementType::kParameters>},
    {"zel:Templates", ElementType::kTemplates, &make<ModelElement, ElementType::kTemplates>},
    {"xi:include", ElementType::kInclude, &make<IncludeElement, ElementType::kInclude>},
    {"xi:fallback", ElementType::kFallback, &make<ModelElement, ElementType::kFallback>},
    {"zel:foreach", ElementType::kForEach, &make<ForEachElement, ElementType::kForEach>},
    {"zel:foreachparam", ElementType::kForEachParam, &make<ForEachParamElement, ElementType::kForEachParam>},
};
constexpr ElementType kUnknownRow{"", ElementType::kUnknown, &make<ModelElement, ElementType::kUnknown>};
// Kept out of kTable so that a root name met below the root finds the unknown row; only of()
// reaches this one.
constexpr ElementType kRootRow{"zel:ComponentModel", ElementType::kRoot, &make<ModelRootElement, ElementType::kRoot>};

}  // namespace

// Whole names are compared, so "zel:StringList" does not stop at the earlier "zel:String" row. A
// null name gives the unknown row.
const ElementType& ElementType::find(const char* name) {
  if (name)
    for (const ElementType& row : kTable)
      if (std::strcmp(row.name, name) == 0) return row;
  return kUnknownRow;
}

const ElementType& ElementType::of(Id id) {
  if (id == kRoot) return kRootRow;
  for (const ElementType& row : kTable)
    if (row.id == id) return row;
  return kUnknownRow;
}
