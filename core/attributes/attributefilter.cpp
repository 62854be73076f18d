#include "core/attributes/attributefilter.h"

// A factory but no registration: filters are made by code, not by name.
DEFINE_CLASS(AttributeFilter, Object, "AttributeFilter");

tresult AttributeFilter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IAttributeFilter>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
}

void AttributeFilter::setNames(const Entry* names, int32_t count, bool exclude) {
  names_ = names;
  count_ = names ? count : 0;
  exclude_ = exclude ? 1 : 0;
}

bool AttributeFilter::matches(const CString& name) const {
  for (int32_t i = 0; i < count_; ++i)
    if (names_[i].name == name) return exclude_ == 0;
  return exclude_ != 0;
}
