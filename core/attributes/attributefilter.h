#pragma once
// Matches names against a borrowed list of names: with exclude clear only
// the listed names match, with exclude set every other name does.

#include <cstdint>

#include "core/attributes/iattributefilter.h"
#include "core/object/object.h"
#include "core/text/cstring.h"

class AttributeFilter : public Object, public IAttributeFilter {
  DECLARE_CLASS(AttributeFilter, Object)
 public:
  /// One name of the list; the word is not read by the filter.
  struct Entry {
    CString name;
    int32_t word;
  };

  /// No names, exclude clear (matches nothing).
  AttributeFilter() = default;
  /// Same names (still borrowed), count and exclude flag.
  AttributeFilter(const AttributeFilter& other) = default;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Sets the borrowed list of count names (it must outlive the filter and
  /// its clones) and the exclude flag.
  void setNames(const Entry* names, int32_t count, bool exclude);

  // IAttributeFilter
  bool matches(const CString& name) const override;

 private:
  const Entry* names_ = nullptr;
  int32_t count_ = 0;
  int32_t exclude_ = 0;
};
