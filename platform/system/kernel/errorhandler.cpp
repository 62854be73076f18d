/*
 * Collects error texts in a list of open contexts. Reports go to the last entry, while closing
 * searches by id and may remove an entry from the middle: with 1 and 2 open, closing 1 leaves 2
 * collecting.
 */
#include "platform/system/kernel/errorhandler.h"

#include <algorithm>

ErrorHandler& ErrorHandler::instance() {
  static ErrorHandler* handler = new ErrorHandler;
  return *handler;
}

tresult ErrorHandler::queryInterface(const UID& iid, void** out) {
  return lendInterface<IErrorHandler>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

int32_t ErrorHandler::beginContext() {
  // Ids only grow (wrapping past the int32 range skips 0 and negatives), so
  // a stale id never closes a newer context.
  lastId_ = lastId_ == INT32_MAX ? 1 : lastId_ + 1;
  contexts_.push_back({lastId_, {}});
  return lastId_;
}

tresult ErrorHandler::reportError(const char* text) {
  if (contexts_.empty()) return kResultFalse;
  contexts_.back().errors.emplace_back(text ? text : "");
  return kResultOk;
}

int32_t ErrorHandler::endContext(int32_t id, std::vector<std::string>* texts) {
  auto it = std::find_if(contexts_.begin(), contexts_.end(), [id](const Context& c) { return c.id == id; });
  if (it == contexts_.end()) return -1;
  // Moved out first, because the erase destroys the context and invalidates the iterator. An open
  // context without errors answers 0, distinct from -1.
  std::vector<std::string> errors = std::move(it->errors);
  contexts_.erase(it);
  int32_t count = static_cast<int32_t>(errors.size());
  if (texts) *texts = std::move(errors);
  return count;
}
