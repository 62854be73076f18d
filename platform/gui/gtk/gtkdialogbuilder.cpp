/*
 * Runs a view inside a modal GTK window and returns the user's choice as a number. runDialog wraps
 * the view in a GtkViewHost, puts a row of buttons below it, and turns the run loop until a
 * handler has written to the local Answer or the loop is quitting. The parent source and the shown
 * window are shared by all builders, while each run has its own window, host and answer.
 * Registering swaps this builder into the plug-in manager, and unregistering puts the headless one
 * back.
 */
#include "platform/gui/gtk/gtkdialogbuilder.h"

#include <gtk/gtk.h>

#include <new>
#include <string>

#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/gtk/gtkclosekeys.h"
#include "platform/gui/gtk/gtkviewhost.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/headlessdialogbuilder.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/istring.h"

namespace {

// Allocated once and not deleted, so no destructor runs for it at program exit.
std::function<GtkWindow*()>& parentSource() {
  static auto* parent = new std::function<GtkWindow*()>;
  return *parent;
}

GtkWindow* gShown = nullptr;

struct Answer {
  int32_t button = -1;
  bool closed = false;
};

std::string titleOf(INativeView* view) {
  std::string title;
  VariantValue v;
  if (view->getProperty(INativeView::kTitle, v) && v.kind() == VariantValue::kString && v.text) {
    // UTF-8 needs at most four bytes for a code point, plus one for a terminator: a length of 5
    // gets 21 bytes. The string is then cut to the count returned, or emptied when that is not
    // positive.
    title.assign(static_cast<size_t>(v.text->length()) * 4 + 1, '\0');
    const int32_t n = v.text->toCString(TextEncoding::UTF8, title.data(), static_cast<int32_t>(title.size()));
    title.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  // Runs on each path, also when the property is missing or is not a string, so whatever v holds
  // is released.
  VariantValueClear(v);
  return title;
}

}  // namespace

void GtkDialogBuilder::registerClass() {
  PlugInManager::instance().unregisterClass(kClassId);
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IDialogBuilder*>(new (std::nothrow) GtkDialogBuilder); });
}

void GtkDialogBuilder::unregisterClass() {
  PlugInManager::instance().unregisterClass(kClassId);
  HeadlessDialogBuilder::registerClass();
}

void GtkDialogBuilder::setParent(std::function<GtkWindow*()> parent) { parentSource() = std::move(parent); }

GtkWindow* GtkDialogBuilder::getShownWindow() { return gShown; }

void GtkDialogBuilder::setTheme(IUnknown* theme) { theme_.assign(theme); }

void GtkDialogBuilder::setTranslations(ITranslationTable* table) { translations_.assign(table); }

int32_t GtkDialogBuilder::runDialog(INativeView* view, int64_t style, int32_t, int32_t) {
  NativeView* root = NativeView::from(view);
  if (!root) return -1;
  // Declared before held, so the host is destroyed only after the window showing its widget has
  // been torn down.
  GtkViewHost host(root);
  host.setClosesWindow(true);
  // GTK's list of toplevels owns the window until it is destroyed; the
  // holder keeps the pointer good until the end, whoever destroys it.
  auto held = GObjectHandle<GtkWindow>::share(GTK_WINDOW(gtk_window_new()));
  GtkWindow* window = held.get();
  gtk_widget_set_name(GTK_WIDGET(window), "dialog");
  const std::string title = titleOf(view);
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_modal(window, TRUE);
  if (GtkWindow* parent = parentSource() ? parentSource()() : nullptr) gtk_window_set_transient_for(window, parent);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_box_append(GTK_BOX(box), host.widget());
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_halign(row, GTK_ALIGN_END);
  gtk_widget_set_margin_end(row, 8);
  gtk_widget_set_margin_bottom(row, 8);
  Answer answer;
  const struct {
    const char* label;
    const char* name;
    int32_t value;
  } buttons[] = {{"Cancel", "dialog-button-cancel", 0}, {"OK", "dialog-button-ok", 1}};
  for (const auto& b : buttons) {
    if (b.value == 0 && (style & kTellOnly)) continue;  // nothing to cancel
    GtkWidget* button = gtk_button_new_with_label(b.label);
    gtk_widget_set_name(button, b.name);
    g_object_set_data(G_OBJECT(button), "value", GINT_TO_POINTER(b.value));
    g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton* pressed, gpointer data) {
                       static_cast<Answer*>(data)->button =
                           GPOINTER_TO_INT(g_object_get_data(G_OBJECT(pressed), "value"));
                     }),
                     &answer);
    gtk_box_append(GTK_BOX(row), button);
  }
  gtk_box_append(GTK_BOX(box), row);
  gtk_window_set_child(window, box);
  // TRUE keeps GTK from destroying the window itself; the request is only noted, and the window
  // lives until the loop below has ended.
  g_signal_connect(window, "close-request", G_CALLBACK(+[](GtkWindow*, gpointer data) -> gboolean {
                     static_cast<Answer*>(data)->closed = true;
                     return TRUE;
                   }),
                   &answer);
  GtkCloseKeys::attach(window);  // closed: Cancel
  // A dialog can open from a callback while this one waits, so the outer window is remembered and
  // put back when the inner one ends.
  GtkWindow* outer = gShown;
  gShown = window;
  gtk_window_present(window);
  RunLoop& loop = RunLoop::instance();
  // The outer loop waits again when runUntil comes back at its time limit without an answer, so an
  // idle dialog stays open.
  while (answer.button < 0 && !answer.closed && !loop.isQuitting()) {
    // The loop's own sleep serves the dialog; its views repaint as the form windows' do.
    loop.runUntil(
        [&] {
          // Done each time the condition is tested, so changes to the views are passed on while
          // the caller is blocked here.
          host.syncInvalidation();
          return answer.button >= 0 || answer.closed;
        },
        60 * 60 * 1000);
  }
  gShown = outer;
  g_signal_handlers_disconnect_by_data(window, &answer);
  // The handlers point at answer on this stack frame, so they are cut before it goes; the walk
  // comes before gtk_window_destroy, which takes the row apart.
  for (GtkWidget* b = gtk_widget_get_first_child(row); b; b = gtk_widget_get_next_sibling(b))
    g_signal_handlers_disconnect_by_data(b, &answer);
  gtk_window_destroy(window);
  held.reset();
  // Closing or quitting counts as 0, also with kTellOnly, where the only button gives 1.
  return answer.button >= 0 ? answer.button : 0;
}
