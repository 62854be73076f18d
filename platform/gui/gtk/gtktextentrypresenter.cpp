/*
 * Builds a modal window around one entry and waits in run() for its answer. Only answer 1, from OK
 * or Return, writes to the caller's text, which also supplies the entry's first content.
 */
#include "platform/gui/gtk/gtktextentrypresenter.h"

#include "platform/gui/gtk/gtkmodalwindow.h"

bool GtkTextEntryPresenter::runTextEntry(const std::string& title, const std::string& prompt, bool secret,
                                         std::string& text) {
  GtkModalWindow modal("text-entry", title, parent_ ? parent_() : nullptr);
  gtk_window_set_resizable(modal.window(), FALSE);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  GtkWidget* label = gtk_label_new(prompt.c_str());
  gtk_widget_set_name(label, "text-entry-prompt");
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_box_append(GTK_BOX(box), label);
  // A password entry keeps its text in memory it wipes, and never shows it.
  GtkWidget* field = secret ? gtk_password_entry_new() : gtk_entry_new();
  gtk_widget_set_name(field, "text-entry-field");
  gtk_widget_set_size_request(field, 320, -1);
  gtk_editable_set_text(GTK_EDITABLE(field), text.c_str());
  // The plus turns the lambda into a plain function pointer, which G_CALLBACK can cast.
  g_signal_connect(field, "activate",
                   G_CALLBACK(+[](GtkWidget*, gpointer m) { static_cast<GtkModalWindow*>(m)->answer(1); }), &modal);
  gtk_box_append(GTK_BOX(box), field);
  modal.setContent(box);
  modal.addButton("Cancel", "text-entry-cancel", 0);
  modal.addButton("OK", "text-entry-ok", 1);
  gtk_window_set_focus(modal.window(), field);
  const bool confirmed = modal.run(0) == 1;
  // The handler's data is the address of a local, so it is disconnected before modal goes out of
  // scope.
  g_signal_handlers_disconnect_by_data(field, &modal);
  // The returned characters belong to the entry, so they are copied before the entry is emptied.
  if (confirmed) text = gtk_editable_get_text(GTK_EDITABLE(field));
  if (secret) gtk_editable_set_text(GTK_EDITABLE(field), "");
  return confirmed;
}
