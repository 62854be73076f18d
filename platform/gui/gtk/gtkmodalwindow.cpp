/*
 * Shows a modal window and waits for its answer by turning the run loop from within run(). Button
 * clicks and close requests only set answer_ or closed_, which run() tests as the loop turns; the
 * window itself goes in the destructor. Nested runs are tracked through gShown, which run()
 * restores on leaving.
 */
#include "platform/gui/gtk/gtkmodalwindow.h"

#include "platform/gui/gtk/gtkclosekeys.h"
#include "platform/gui/loop/runloop.h"

namespace {

GtkWindow* gShown = nullptr;

}  // namespace

GtkModalWindow::GtkModalWindow(const char* name, const std::string& title, GtkWindow* parent)
    : window_(GObjectHandle<GtkWindow>::share(GTK_WINDOW(gtk_window_new()))) {
  gtk_widget_set_name(GTK_WIDGET(window_.get()), name);
  gtk_window_set_title(window_.get(), title.c_str());
  gtk_window_set_modal(window_.get(), TRUE);
  if (parent) gtk_window_set_transient_for(window_.get(), parent);
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 12);
  for (auto margin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end, gtk_widget_set_margin_top,
                      gtk_widget_set_margin_bottom})
    margin(box_, 12);
  row_ = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
  gtk_widget_set_halign(row_, GTK_ALIGN_END);
  gtk_box_append(GTK_BOX(box_), row_);
  gtk_window_set_child(window_.get(), box_);
  g_signal_connect(window_.get(), "close-request", G_CALLBACK(onClose), this);
  GtkCloseKeys::attach(window_.get());
}

GtkModalWindow::~GtkModalWindow() {
  // The handlers carry this as their data, so they come off before the window is destroyed; the
  // handle's own reference keeps the window valid until reset().
  g_signal_handlers_disconnect_by_data(window_.get(), this);
  for (GtkWidget* b = gtk_widget_get_first_child(row_); b; b = gtk_widget_get_next_sibling(b))
    g_signal_handlers_disconnect_by_data(b, this);
  gtk_window_destroy(window_.get());
  window_.reset();
}

void GtkModalWindow::setContent(GtkWidget* content) {
  gtk_widget_set_vexpand(content, TRUE);
  gtk_box_prepend(GTK_BOX(box_), content);
}

GtkWidget* GtkModalWindow::addButton(const char* label, const char* name, int32_t value) {
  GtkWidget* button = gtk_button_new_with_label(label);
  gtk_widget_set_name(button, name);
  // value must not be negative: run() takes a negative answer_ for no answer yet.
  g_object_set_data(G_OBJECT(button), "value", GINT_TO_POINTER(value));
  g_signal_connect(button, "clicked", G_CALLBACK(onButton), this);
  gtk_box_append(GTK_BOX(row_), button);
  return button;
}

void GtkModalWindow::onButton(GtkButton* button, gpointer self) {
  static_cast<GtkModalWindow*>(self)->answer(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(button), "value")));
}

gboolean GtkModalWindow::onClose(GtkWindow*, gpointer self) {
  static_cast<GtkModalWindow*>(self)->closed_ = true;
  // TRUE keeps GTK's default handler from destroying the window while run() still uses it.
  return TRUE;  // the object destroys the window
}

int32_t GtkModalWindow::run(int32_t closedValue, const std::function<void()>& eachPass) {
  answer_ = -1;
  closed_ = false;
  GtkWindow* outer = gShown;
  gShown = window_.get();
  gtk_window_present(window_.get());
  RunLoop& loop = RunLoop::instance();
  auto done = [this] { return answer_ >= 0 || closed_; };
  // A runUntil that comes back without an answer is entered again, so its time limit does not end
  // the dialog.
  while (!done() && !loop.isQuitting()) {
    loop.runUntil(
        [&] {
          if (eachPass) eachPass();
          return done();
        },
        60 * 60 * 1000);
  }
  gShown = outer;
  // A button's answer wins over a close seen in the same pass.
  return answer_ >= 0 ? answer_ : closedValue;
}

GtkWindow* GtkModalWindow::getShownWindow() { return gShown; }
