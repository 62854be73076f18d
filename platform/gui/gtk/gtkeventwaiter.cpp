#include "platform/gui/gtk/gtkeventwaiter.h"

#include <algorithm>
#include <cerrno>

GtkEventWaiter::GtkEventWaiter(GMainContext* context)
    : context_(g_main_context_ref(context ? context : g_main_context_default())) {}

GtkEventWaiter::~GtkEventWaiter() { g_main_context_unref(context_); }

void GtkEventWaiter::prepareSleep() {
  if (beforeSleep_) beforeSleep_();
}

int GtkEventWaiter::waitFor(std::vector<pollfd>& fds, int64_t ms, const sigset_t* mask) {
  // Another thread owning the context would be a fault of ours; sleep on
  // the loop's own descriptors then rather than dispatch its sources here.
  const bool owner = g_main_context_acquire(context_);
  gint priority = G_PRIORITY_DEFAULT;
  gint glibTimeout = -1;
  gint count = 0;
  if (owner) {
    if (g_main_context_prepare(context_, &priority)) ms = 0;  // a source is ready already
    while (true) {
      count =
          g_main_context_query(context_, priority, &glibTimeout, glibFds_.data(), static_cast<gint>(glibFds_.size()));
      if (count <= static_cast<gint>(glibFds_.size())) break;
      glibFds_.resize(static_cast<size_t>(count));
    }
    if (glibTimeout >= 0) ms = ms < 0 ? glibTimeout : std::min<int64_t>(ms, glibTimeout);
  }
  all_.assign(fds.begin(), fds.end());
  for (gint i = 0; i < count; ++i) all_.push_back({glibFds_[i].fd, static_cast<short>(glibFds_[i].events), 0});
  // Negative: neither the loop nor the context has anything due; the
  // context's wake-up descriptor is among those polled.
  timespec timeout{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
  ++sleeps_;
  const int r = ::ppoll(all_.data(), all_.size(), ms < 0 ? nullptr : &timeout, mask);
  // A signal is a wake-up like any other; another error is the caller's to
  // act on (it would fail again at once).
  const int error = r < 0 && errno != EINTR ? errno : 0;
  for (size_t i = 0; i < fds.size(); ++i) fds[i].revents = r > 0 ? all_[i].revents : 0;
  for (gint i = 0; i < count; ++i)
    glibFds_[i].revents = r > 0 ? static_cast<gushort>(all_[fds.size() + static_cast<size_t>(i)].revents) : 0;
  if (!owner) return error;
  // Checked even after a failed wait: the context's prepared round must end
  // before it is released, and its timeouts that are due still run.
  if (g_main_context_check(context_, priority, glibFds_.data(), count)) g_main_context_dispatch(context_);
  g_main_context_release(context_);
  return error;
}
