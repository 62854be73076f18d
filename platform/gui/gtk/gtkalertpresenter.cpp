/*
 * Shows a message or a yes/no question in a modal GTK window and keeps the caller waiting, turning
 * the run loop, until there is an answer. runAlert builds the window and gives its signal handlers
 * a pointer to a local Answer; the handlers only write there, and the waiting loop reads it.
 * Afterwards the window's handlers are cut off, the window is destroyed, and the clicked button's
 * index or a fallback is returned.
 */
#include "platform/gui/gtk/gtkalertpresenter.h"

#include <string>

#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/gtk/gtkclosekeys.h"
#include "platform/gui/loop/runloop.h"

namespace {

// Button stays -1 until a click, so index 0 counts as an answer of its own.
struct Answer {
  int32_t button = -1;
  bool closed = false;
};

void onButton(GtkButton* button, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  answer->button = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "index"));
}

gboolean onClose(GtkWindow*, gpointer data) {
  static_cast<Answer*>(data)->closed = true;
  return TRUE;  // the presenter destroys it
}

}  // namespace

int32_t GtkAlertPresenter::runAlert(const std::string& title, const std::string& text, AlertKind kind, bool question) {
  // The result when no button was clicked: a question closed or ended by a quit gives 1 (No), a
  // message gives 0, the same as its OK.
  const int32_t fallback = question ? 1 : 0;
  // GTK's list of toplevels owns the window until it is destroyed; the
  // holder keeps the pointer good until the end, whoever destroys it.
  auto held = GObjectHandle<GtkWindow>::share(GTK_WINDOW(gtk_window_new()));
  GtkWindow* window = held.get();
  gtk_widget_set_name(GTK_WIDGET(window), "alert");
  gtk_window_set_title(window, title.c_str());
  gtk_window_set_modal(window, TRUE);
  gtk_window_set_resizable(window, FALSE);
  if (GtkWindow* parent = parent_ ? parent_() : nullptr) gtk_window_set_transient_for(window, parent);

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  gtk_widget_set_margin_start(box, 16);
  gtk_widget_set_margin_end(box, 16);
  gtk_widget_set_margin_top(box, 16);
  gtk_widget_set_margin_bottom(box, 16);
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_widget_set_name(label, kind == AlertKind::kError ? "alert-error" : "alert-text");
  gtk_label_set_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
  gtk_box_append(GTK_BOX(box), label);
  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_halign(row, GTK_ALIGN_END);
  Answer answer;
  const char* labels[] = {question ? "Yes" : "OK", "No"};
  for (int32_t i = 0; i < (question ? 2 : 1); ++i) {
    GtkWidget* button = gtk_button_new_with_label(labels[i]);
    gtk_widget_set_name(button, ("alert-button-" + std::to_string(i)).c_str());
    // Index 0 is stored as a null pointer and reads back as 0, so the first button needs no
    // special case.
    g_object_set_data(G_OBJECT(button), "index", GINT_TO_POINTER(i));
    g_signal_connect(button, "clicked", G_CALLBACK(onButton), &answer);
    gtk_box_append(GTK_BOX(row), button);
    if (i == 0) {  // Return answers the first button, as a person expects
      gtk_window_set_default_widget(window, button);
      gtk_window_set_focus(window, button);
    }
  }
  gtk_box_append(GTK_BOX(box), row);
  gtk_window_set_child(window, box);
  g_signal_connect(window, "close-request", G_CALLBACK(onClose), &answer);
  GtkCloseKeys::attach(window);  // closed: a question's No

  // Another alert can open from a callback while this one's loop turns; putting the outer window
  // back afterwards keeps shown_ at the innermost one still waiting.
  GtkWindow* outer = shown_;
  shown_ = window;
  gtk_window_present(window);
  RunLoop& loop = RunLoop::instance();
  // The loop sleeps in between as always; it only ends for an answer or a quit.
  while (answer.button < 0 && !answer.closed && !loop.isQuitting())
    loop.runUntil([&answer] { return answer.button >= 0 || answer.closed; }, 60 * 60 * 1000);
  shown_ = outer;
  g_signal_handlers_disconnect_by_data(window, &answer);
  gtk_window_destroy(window);
  held.reset();
  return answer.button >= 0 ? answer.button : fallback;
}
