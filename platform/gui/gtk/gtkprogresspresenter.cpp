/*
 * Keeps one GTK window for each ProgressWindow in shown_, keyed by the object's address.
 * showProgress() builds the widgets once and lets updateProgress() copy title, texts, fractions
 * and button state into them; hideProgress() takes the window down. In the other direction, the
 * Cancel button and a close request both call hitCancel() and leave the window standing. The
 * ProgressWindow is the data of both signal handlers, so it must live until they are disconnected
 * in destroy().
 */
#include "platform/gui/gtk/gtkprogresspresenter.h"

#include <string>

#include "platform/gui/gtk/gtkclosekeys.h"
#include "platform/gui/services/progresswindow.h"

GtkProgressPresenter::~GtkProgressPresenter() {
  for (auto& [window, shown] : shown_) destroy(shown, *window);
}

void GtkProgressPresenter::showProgress(ProgressWindow& window) {
  // Showing a window that is already up refreshes it and makes no second one.
  if (shown_.count(&window)) return updateProgress(window);
  Shown& shown = shown_[&window];
  shown.window = GObjectHandle<GtkWindow>::share(GTK_WINDOW(gtk_window_new()));
  gtk_widget_set_name(GTK_WIDGET(shown.window.get()), "progress");
  gtk_window_set_resizable(shown.window.get(), FALSE);
  gtk_window_set_modal(shown.window.get(), window.isModal());
  if (GtkWindow* parent = parent_ ? parent_() : nullptr) gtk_window_set_transient_for(shown.window.get(), parent);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  for (auto margin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end, gtk_widget_set_margin_top,
                      gtk_widget_set_margin_bottom})
    margin(box, 12);
  shown.title = gtk_label_new("");
  gtk_widget_set_name(shown.title, "progress-title");
  gtk_label_set_xalign(GTK_LABEL(shown.title), 0);
  gtk_box_append(GTK_BOX(box), shown.title);
  // Widgets are made for the unused levels too, since updateProgress() touches every index below
  // kMaxLevels and only hides what is not needed.
  for (size_t level = 0; level < shown.texts.size(); ++level) {
    const std::string suffix = std::to_string(level);
    shown.texts[level] = gtk_label_new("");
    gtk_widget_set_name(shown.texts[level], ("progress-text-" + suffix).c_str());
    gtk_label_set_xalign(GTK_LABEL(shown.texts[level]), 0);
    // A long text, such as a path, is shortened in the middle; the window is not resizable and
    // would otherwise widen to fit it.
    gtk_label_set_ellipsize(GTK_LABEL(shown.texts[level]), PANGO_ELLIPSIZE_MIDDLE);
    shown.bars[level] = gtk_progress_bar_new();
    gtk_widget_set_name(shown.bars[level], ("progress-bar-" + suffix).c_str());
    gtk_widget_set_size_request(shown.bars[level], 360, -1);
    gtk_box_append(GTK_BOX(box), shown.texts[level]);
    gtk_box_append(GTK_BOX(box), shown.bars[level]);
  }
  shown.cancel = gtk_button_new_with_label("Cancel");
  gtk_widget_set_name(shown.cancel, "progress-cancel");
  gtk_widget_set_halign(shown.cancel, GTK_ALIGN_END);
  g_signal_connect(shown.cancel, "clicked", G_CALLBACK(onCancel), &window);
  gtk_box_append(GTK_BOX(box), shown.cancel);
  gtk_window_set_child(shown.window.get(), box);
  g_signal_connect(shown.window.get(), "close-request", G_CALLBACK(onClose), &window);
  GtkCloseKeys::attach(shown.window.get());  // closing cancels, as the button does
  // The entry is already in shown_, so this fills the widgets before the window first appears.
  updateProgress(window);
  gtk_window_present(shown.window.get());
}

void GtkProgressPresenter::updateProgress(ProgressWindow& window) {
  auto it = shown_.find(&window);
  if (it == shown_.end()) return;
  Shown& shown = it->second;
  const std::string title = window.getShownTitle();
  gtk_window_set_title(shown.window.get(), title.c_str());
  gtk_label_set_text(GTK_LABEL(shown.title), title.c_str());
  for (int32_t level = 0; level < IProgressWindow::kMaxLevels; ++level) {
    // With getLevels() at 1, level 0 shows and the higher ones are hidden; a later update with
    // more levels brings them back.
    const bool used = level < window.getLevels();
    GtkWidget* text = shown.texts[static_cast<size_t>(level)];
    GtkWidget* bar = shown.bars[static_cast<size_t>(level)];
    gtk_widget_set_visible(text, used);
    gtk_widget_set_visible(bar, used);
    if (!used) continue;
    gtk_label_set_text(GTK_LABEL(text), window.getText(level).c_str());
    const double fraction = window.getFraction(level);
    // A negative fraction stands for progress of unknown extent: each update then moves the bar's
    // block one step.
    if (fraction < 0)
      gtk_progress_bar_pulse(GTK_PROGRESS_BAR(bar));
    else
      gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(bar), fraction);
  }
  // Once canceled, the button greys at the next update, so it cannot be pressed again.
  gtk_widget_set_sensitive(shown.cancel, window.isCancelEnabled() && !window.isCanceled());
}

void GtkProgressPresenter::hideProgress(ProgressWindow& window) {
  auto it = shown_.find(&window);
  if (it == shown_.end()) return;
  destroy(it->second, window);
  shown_.erase(it);
}

GtkWindow* GtkProgressPresenter::findWindow(const ProgressWindow& window) const {
  auto it = shown_.find(const_cast<ProgressWindow*>(&window));
  return it == shown_.end() ? nullptr : it->second.window.get();
}

void GtkProgressPresenter::onCancel(GtkButton*, gpointer window) {
  // The window tells its observers from the run loop, not from inside GLib's dispatch.
  static_cast<ProgressWindow*>(window)->hitCancel();
}

gboolean GtkProgressPresenter::onClose(GtkWindow*, gpointer window) {
  static_cast<ProgressWindow*>(window)->hitCancel();
  return TRUE;  // the window stays until the job ends
}

void GtkProgressPresenter::destroy(Shown& shown, ProgressWindow& window) {
  // The handlers come off while both widgets still live; destroying the window also lets go of the
  // button, which shown merely points at.
  g_signal_handlers_disconnect_by_data(shown.window.get(), &window);
  g_signal_handlers_disconnect_by_data(shown.cancel, &window);
  gtk_window_destroy(shown.window.get());
  shown.window.reset();
}
