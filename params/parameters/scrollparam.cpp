/*
 * An integer parameter for scrolling, starting with the range 0 to 100, that adds a page size as a
 * fraction of the range. The page size sets how far increment and decrement move and yields the
 * page properties, which are computed on each read.
 */
#include "params/parameters/scrollparam.h"

#include <cmath>

#include "core/values/variant.h"

DEFINE_CLASS(ScrollParam, IntParam, "ScrollParam",
             .classUID = UID(0x9BA1808B, 0xF2B8, 0x4CB4, 0x85, 0x02, 0x2F, 0xD3, 0xDA, 0xB4, 0x1B, 0x14));

ScrollParam::ScrollParam(const CString& name) : IntParam(0, 100, name) {}

ScrollParam::ScrollParam(const ScrollParam& other) : IntParam(other), IScrollParam(), pageSize_(other.pageSize_) {}

tresult ScrollParam::queryInterface(const UID& iid, void** out) {
  return provideInterface<IScrollParam>(this, iid, out) ? kResultOk : IntParam::queryInterface(iid, out);
}

// One twelfth of a page, truncated but at least 1: range 100 with page size 0.5 gives 4.17, so 4.
int32_t ScrollParam::scrollStep() const {
  const float step = static_cast<float>(max() - min()) * pageSize_ * 0.083333336f;
  // A NaN page size or an absurd range must not reach an undefined cast.
  if (!(step >= 1.f)) return 1;
  // As a float this limit rounds up to 2147483648, so whatever passes the test fits int32_t.
  if (step >= 2147483647.f) return 2147483647;
  return static_cast<int32_t>(step);
}

// The sum is formed in 64 bits, since value plus step can exceed int32_t.
void ScrollParam::increment() { IntParam::setValue(Variant(static_cast<int64_t>(value_) + scrollStep()), true); }

void ScrollParam::decrement() { IntParam::setValue(Variant(static_cast<int64_t>(value_) - scrollStep()), true); }

void ScrollParam::setPageSize(float size) {
  if (size == pageSize_) return;
  // Going from 1.5 to 2 stores the new size without a signal.
  const bool bothAbove = pageSize_ > 1.f && size > 1.f;
  pageSize_ = size;
  if (!bothAbove) signalChanged();
}

void ScrollParam::setRange(int32_t max, float pageSize) {
  if (max == this->max() && pageSize == pageSize_) return;
  // Worked out before setBounds replaces the old maximum. If setBounds fails, page size and value
  // stay as they were.
  const bool due = max != this->max() || (pageSize_ > 1.f) != (pageSize > 1.f);
  if (!setBounds(0, max)) return;
  pageSize_ = pageSize;
  if (value_ > max) value_ = max;
  if (due) signalChanged();
}

bool ScrollParam::getProperty(Variant& value, const CString& name) {
  if (name == "numPages") {
    // A partial page counts as a whole one: page size 0.3 gives 4 pages. Zero is answered apart to
    // avoid dividing by it.
    value = pageSize_ == 0.f ? 1.0 : static_cast<double>(std::ceil(1.f / pageSize_));
    return true;
  }
  if (name == "currentPage") {
    if (pageSize_ == 0.f) {
      value = int32_t{0};
    } else {
      const float page = getNormalized() / pageSize_;
      // Variant's integer reading truncates and saturates (and reads NaN as 0).
      value = Variant(static_cast<double>(page)).asInt();
    }
    return true;
  }
  return IntParam::getProperty(value, name);
}

bool ScrollParam::setProperty(const CString& name, const Variant& value) {
  if (name == "numPages" || name == "currentPage") return false;
  return IntParam::setProperty(name, value);
}
