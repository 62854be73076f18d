/*
 * Turns Escape and Ctrl+W into a request to close, either through a GTK shortcut controller on the
 * window or as a test on a key event for callers that handle keys themselves.
 */
#include "platform/gui/gtk/gtkclosekeys.h"

#include "platform/gui/views/keyevent.h"

namespace {

gboolean closeWindow(GtkWidget* widget, GVariant*, gpointer) {
  gtk_window_close(GTK_WINDOW(widget));
  return TRUE;
}

}  // namespace

void GtkCloseKeys::attach(GtkWindow* window) {
  if (!window) return;
  GtkEventController* keys = gtk_shortcut_controller_new();
  gtk_event_controller_set_name(keys, "close-keys");
  GtkShortcutTrigger* trigger = gtk_alternative_trigger_new(gtk_keyval_trigger_new(GDK_KEY_Escape, GdkModifierType(0)),
                                                            gtk_keyval_trigger_new(GDK_KEY_w, GDK_CONTROL_MASK));
  gtk_shortcut_controller_add_shortcut(
      GTK_SHORTCUT_CONTROLLER(keys), gtk_shortcut_new(trigger, gtk_callback_action_new(closeWindow, nullptr, nullptr)));
  // The window takes ownership of the controller, which in turn owns the shortcut and its trigger,
  // so nothing is freed here.
  gtk_widget_add_controller(GTK_WIDGET(window), keys);
}

bool GtkCloseKeys::isCloseKey(const KeyEvent& event) {
  if (event.eventType != KeyEvent::kKeyDown) return false;
  // Modifier bits outside these four are ignored; Ctrl+Shift+W still fails, as the match must be
  // exact.
  const uint32_t modifiers =
      event.getModifiers() & (KeyEvent::kShift | KeyEvent::kCtrl | KeyEvent::kAlt | KeyEvent::kMeta);
  if (event.getCode() == KeyEvent::kEscape) return modifiers == 0;
  return event.getCode() == 'W' && modifiers == KeyEvent::kCtrl;
}
