#include "platform/system/kernel/errorhandler.h"

ErrorHandler& ErrorHandler::instance() {
  static ErrorHandler* handler = new ErrorHandler;
  return *handler;
}

tresult ErrorHandler::queryInterface(const UID& iid, void** out) {
  return lendInterface<IErrorHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t ErrorHandler::beginContext() {
  contexts_.emplace_back();
  return static_cast<int32_t>(contexts_.size());
}

tresult ErrorHandler::reportError(const char* text) {
  if (contexts_.empty()) return kResultFalse;
  contexts_.back().emplace_back(text ? text : "");
  return kResultOk;
}

int32_t ErrorHandler::endContext(std::vector<std::string>* texts) {
  if (contexts_.empty()) return 0;
  std::vector<std::string> errors = std::move(contexts_.back());
  contexts_.pop_back();
  if (texts) *texts = errors;
  return static_cast<int32_t>(errors.size());
}
