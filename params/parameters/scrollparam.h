#pragma once

#include "params/parameters/intparam.h"
#include "params/parameters/iscrollparam.h"

/// An integer position with a page size: the model of a scroll bar. Steps
/// move by a twelfth of a page (at least 1).
class ScrollParam : public IntParam, public IScrollParam {
  DECLARE_CLASS(ScrollParam, IntParam)
 public:
  /// Range 0..100, value 0, page size 0.
  explicit ScrollParam(const CString& name = CString());
  ScrollParam(const ScrollParam& other);

  /// IScrollParam (retained), then as IntParam.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(IntParam)

  void increment() override;
  void decrement() override;

  // IScrollParam
  float getPageSize() const override { return pageSize_; }
  void setPageSize(float size) override;
  void setRange(int32_t max, float pageSize) override;
  bool canScroll() const override { return pageSize_ > 0.f && pageSize_ < 1.f; }

  /// Read-only "numPages" and "currentPage", then the Parameter properties.
  bool getProperty(Variant& value, const CString& name) override;
  /// "numPages" and "currentPage" cannot be written; then as Parameter.
  bool setProperty(const CString& name, const Variant& value) override;

  /// trunc((max - min) * page size / 12) in single precision, at least 1.
  int32_t scrollStep() const;

 private:
  float pageSize_ = 0.f;
};
