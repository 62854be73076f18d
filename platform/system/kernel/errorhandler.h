#pragma once
// Error collection: a caller opens a context, errors reported while it is
// open are collected in it, and the caller ends it and learns what came in.
// Contexts nest; an error goes to the innermost one.

#include <string>
#include <vector>

#include "platform/text/iunknown.h"

class IErrorHandler : public IUnknown {
 public:
  static constexpr UID iid{0x71E3C5A8, 0x2F09, 0x4D7B, 0xA6, 0x14, 0x58, 0xE0, 0x9C, 0x23, 0x7B, 0x41};
  /// Opens a context; answers its nesting depth (1 for the outermost).
  virtual int32_t beginContext() = 0;
  /// Records an error text in the innermost open context; kResultFalse (and
  /// nothing kept) when no context is open. Null counts as "".
  virtual tresult reportError(const char* text) = 0;
  /// Closes the innermost context; answers the number of errors it collected
  /// (0 when none was open). texts, when given, receives them.
  virtual int32_t endContext(std::vector<std::string>* texts = nullptr) = 0;

 protected:
  ~IErrorHandler() = default;
};

class ErrorHandler final : public IErrorHandler {
 public:
  static ErrorHandler& instance();

  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  int32_t beginContext() override;
  tresult reportError(const char* text) override;
  int32_t endContext(std::vector<std::string>* texts) override;

 private:
  ErrorHandler() = default;
  std::vector<std::vector<std::string>> contexts_;
};
