#pragma once
// Proves that something did not happen without waiting a fixed time: a
// marker queued behind everything that could still make it happen, and
// the loop run until the marker arrives.

#include <glib.h>

#include <cstdint>
#include <memory>

#include "platform/gui/loop/runloop.h"

/// Runs the loop until what was queued before the call has run: the run
/// loop's input posted so far, then the window system's idles of default
/// idle priority or more urgent (the marker is an idle of that priority
/// queued behind them, and GLib runs equals in the order queued). Input
/// from the X server is not covered: a later event of the person's is the
/// marker there. False when the marker did not arrive within timeoutMs.
inline bool runQueued(int64_t timeoutMs) {
  auto arrived = std::make_shared<bool>(false);
  RunLoop::instance().postInput([arrived] {
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        +[](gpointer data) -> gboolean {
          **static_cast<std::shared_ptr<bool>*>(data) = true;
          return G_SOURCE_REMOVE;
        },
        new std::shared_ptr<bool>(arrived), +[](gpointer data) { delete static_cast<std::shared_ptr<bool>*>(data); });
  });
  return RunLoop::instance().runUntil([arrived] { return *arrived; }, timeoutMs);
}
