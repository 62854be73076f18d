#pragma once
// The text library's mutable 8-bit text object (IMutableCString). Made
// through CreateMutableCString; the class is visible to the library only.

#include <atomic>

#include "platform/text/istring.h"

class CStringBuffer final : public IMutableCString {
 public:
  /// Holds a copy of text (null: empty). immortal objects ignore counting.
  /// ok() is false when the memory could not be had.
  explicit CStringBuffer(const char* text, bool immortal = false);

  bool ok() const { return data_ != nullptr; }

  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override;
  int32_t release() override;
  [[nodiscard]] bool resize(int32_t length) override;
  char* data() override;
  [[nodiscard]] IMutableCString* clone() const override;

 private:
  ~CStringBuffer();
  char* data_ = nullptr;
  int32_t capacity_ = 0;
  std::atomic<int32_t> count_{1};
  bool immortal_;
};
