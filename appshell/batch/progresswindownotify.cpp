/*
 * Passes progress calls on to a window shared by several notifiers, adding this object's level so
 * the window knows which one is meant; title and cancel button exist once per window, so levels
 * above 0 leave them alone.
 */
#include "appshell/batch/progresswindownotify.h"

#include <new>

#include "core/text/string.h"

ProgressWindowNotify::ProgressWindowNotify(IProgressWindow* window, int32_t level) : window_(window), level_(level) {}

tresult ProgressWindowNotify::queryInterface(const UID& iid, void** out) {
  if (provideInterface<IProgressNotify>(this, iid, out)) return kResultOk;
  return Unknown::queryInterface(iid, out);
}

void ProgressWindowNotify::setTitle(const String& title) {
  if (level_ == 0) window_->setTitle(title.data());
}

void ProgressWindowNotify::setCancelEnabled(bool state) {
  if (level_ == 0) window_->setCancelEnabled(state);
}

void ProgressWindowNotify::beginProgress() { window_->beginProgress(level_); }

void ProgressWindowNotify::endProgress() { window_->endProgress(level_); }

IProgressNotify* ProgressWindowNotify::getDetailProgress() {
  // In a window of two levels, level 0 gets a notifier for level 1, and level 1 gets null. Null
  // also comes back when the allocation fails.
  if (level_ + 1 >= window_->getLevels()) return nullptr;
  return new (std::nothrow) ProgressWindowNotify(window_.get(), level_ + 1);
}

void ProgressWindowNotify::setText(const String& text) { window_->setText(level_, text.data()); }

void ProgressWindowNotify::setProgress(const ProgressState& state) {
  window_->setProgress(level_, state.value, (state.flags & ProgressState::kIndeterminate) != 0);
}
