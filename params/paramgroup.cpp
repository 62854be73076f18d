/*
 * Owns one reference per appended parameter, taken only once the add has succeeded and given back
 * in the destructor.
 */
#include "params/paramgroup.h"

ParamGroup::~ParamGroup() {
  Core::Vector<IParameter*> held(std::move(parameters));
  for (IParameter* p : held) p->release();
}

bool ParamGroup::append(IParameter* p) {
  if (!p || !parameters.add(p)) return false;
  p->retain();
  return true;
}
