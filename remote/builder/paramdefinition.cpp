/*
 * Reads one parameter element into a definition that can be filled again: the list pointer is
 * cleared first and set only for type code 2.
 */
#include "remote/builder/paramdefinition.h"

#include "remote/model/componentmodel.h"
#include "remote/model/paramelement.h"

void ParamDefinition::fromParam(ParamElement& element, ComponentModel* document) {
  type = element.getTypeCode();
  element.getRange(range);
  stringList = nullptr;
  if (type != 2 || !document) return;
  ModelElement* definitions = document->getDefinitions();
  ModelElement* list = definitions ? definitions->findChildById(range.units) : nullptr;
  if (list && list->is(ElementType::kStringList)) stringList = list;
}
