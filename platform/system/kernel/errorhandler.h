#pragma once
// Error collection: a caller opens a context, errors reported while it is
// open are collected in it, and the caller closes it and learns what came in.
// Contexts nest; an error goes to the innermost open one.
//
// Each context has an id of its own, and whoever opened it closes it by that
// id: work that finishes later (a batch task whose operation completes after
// other contexts were opened) closes its own context and no other.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/iunknown.h"

class IErrorHandler : public IUnknown {
 public:
  static constexpr UID iid{0x71E3C5A8, 0x2F09, 0x4D7B, 0xA6, 0x14, 0x58, 0xE0, 0x9C, 0x23, 0x7B, 0x41};
  /// Opens a context inside those open; answers its id (never 0, never
  /// answered twice in the process's life).
  virtual int32_t beginContext() = 0;
  /// Records an error text in the innermost open context; kResultFalse (and
  /// nothing kept) when no context is open. Null counts as "".
  virtual tresult reportError(const char* text) = 0;
  /// Closes the context id, wherever it lies in the nesting (contexts opened
  /// after it stay open). Answers the number of errors it collected; texts,
  /// when given, receives them, oldest first. -1 (texts untouched) when id
  /// is not open: a context is closed once.
  virtual int32_t endContext(int32_t id, std::vector<std::string>* texts = nullptr) = 0;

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
  int32_t endContext(int32_t id, std::vector<std::string>* texts) override;

  /// Number of open contexts.
  int32_t countContexts() const { return static_cast<int32_t>(contexts_.size()); }

 private:
  ErrorHandler() = default;
  struct Context {
    int32_t id;
    std::vector<std::string> errors;
  };
  std::vector<Context> contexts_;  // innermost last
  int32_t lastId_ = 0;
};
