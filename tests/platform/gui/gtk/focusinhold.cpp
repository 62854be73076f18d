/*
 * Catches focus-in events on GDK's "xevent" signal, both core and XInput 2 ones, before GTK
 * handles them. The constructor connects State::onXEvent(), which stores a full copy of each and
 * stops the emission by returning TRUE; release() disconnects it and emits the copies again in
 * order. The handler holds a bare pointer to the State, so the State must outlive the connection,
 * which the releasing destructor ensures.
 */
#include "tests/platform/gui/gtk/focusinhold.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/x11/gdkx.h>

#include <vector>

namespace {

// A focus-in event as it came; an XInput 2 event keeps its data here, as
// Xlib frees its own once the event is handled.
struct HeldEvent {
  XEvent event{};
  // On the heap, so the pointer to it in the event's cookie stays valid when the vector moves its
  // elements.
  std::unique_ptr<XIEnterEvent> data;
  std::vector<unsigned char> buttons;
};

}  // namespace

struct FocusInHold::State {
  GdkDisplay* display = nullptr;
  gulong handler = 0;
  int inputOpcode = -1;  // XInput's, when the server has it
  std::vector<HeldEvent> held;

  static gboolean onXEvent(GdkX11Display*, gpointer xevent, gpointer data) {
    auto* self = static_cast<State*>(data);
    const auto* event = static_cast<const XEvent*>(xevent);
    HeldEvent copy;
    copy.event = *event;
    if (event->type == GenericEvent) {
      const XGenericEventCookie& cookie = event->xcookie;
      if (cookie.extension != self->inputOpcode || cookie.evtype != XI_FocusIn || !cookie.data) return FALSE;
      copy.data = std::make_unique<XIEnterEvent>(*static_cast<const XIEnterEvent*>(cookie.data));
      const XIButtonState& buttons = copy.data->buttons;
      if (buttons.mask && buttons.mask_len > 0) copy.buttons.assign(buttons.mask, buttons.mask + buttons.mask_len);
      copy.data->buttons.mask = copy.buttons.empty() ? nullptr : copy.buttons.data();
      copy.event.xcookie.data = copy.data.get();
    } else if (event->type != FocusIn) {
      return FALSE;
    }
    self->held.push_back(std::move(copy));
    return TRUE;  // GTK does not see it
  }
};

FocusInHold::FocusInHold() : state_(std::make_unique<State>()) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display || !GDK_IS_X11_DISPLAY(display)) return;
  state_->display = display;
  int event = 0, error = 0;
  if (!XQueryExtension(gdk_x11_display_get_xdisplay(display), "XInputExtension", &state_->inputOpcode, &event, &error))
    state_->inputOpcode = -1;
  state_->handler = g_signal_connect(display, "xevent", G_CALLBACK(&State::onXEvent), state_.get());
}

FocusInHold::~FocusInHold() { release(); }

bool FocusInHold::isHolding() const { return !state_->held.empty(); }

void FocusInHold::release() {
  // Must come before the events are emitted again, or the handler would catch them once more. The
  // zeroed id lets the destructor call this again after an explicit release.
  if (state_->handler) g_signal_handler_disconnect(state_->display, state_->handler);
  state_->handler = 0;
  // Emitted anew, each reaches GDK's own handling as it would have.
  std::vector<HeldEvent> held = std::move(state_->held);
  state_->held.clear();
  for (HeldEvent& h : held) {
    gboolean handled = FALSE;
    g_signal_emit_by_name(state_->display, "xevent", &h.event, &handled);
  }
}
