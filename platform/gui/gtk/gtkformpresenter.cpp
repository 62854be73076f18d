/*
 * Keeps one GTK window for each shown form, filed by form name in shown_ together with the host of
 * its views and its optional menu bar. showForm() builds an entry, layOut() arranges the host and
 * the bar inside the window, and destroy() takes the entry apart. Menu bars are stored apart in
 * menuBars_, so one can be set before its form is shown and is still there after the form is
 * hidden. sync() carries later changes of the views to the windows. A close asked by the user is
 * passed on as a request and does not destroy the window by itself.
 */
#include "platform/gui/gtk/gtkformpresenter.h"

#include "platform/gui/gtk/gtkcontentarea.h"
#include "platform/gui/menus/imenu.h"
#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "platform/text/istring.h"

namespace {

std::string titleOf(NativeView* view) {
  VariantValue value;
  std::string s;
  if (view->getProperty(INativeView::kTitle, value) && value.kind() == VariantValue::kString && value.text) {
    // Room for four UTF-8 bytes per text unit and a terminator: a length of 5 gives 21 bytes, cut
    // afterwards to the count returned. A result of zero or less gives an empty title.
    s.assign(static_cast<size_t>(value.text->length()) * 4 + 1, '\0');
    const int32_t n = value.text->toCString(TextEncoding::UTF8, s.data(), static_cast<int32_t>(s.size()));
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  VariantValueClear(value);  // the copy is ours
  return s;
}

}  // namespace

GtkFormPresenter::~GtkFormPresenter() { hideAll(); }

// A form already shown is only brought to the front, without building new views. False means the
// factory made no form; shown_ is still unchanged then.
bool GtkFormPresenter::showForm(const std::string& form) {
  auto it = shown_.find(form);
  if (it != shown_.end()) {
    gtk_window_present(it->second.window.get());
    return true;
  }
  auto root = adoptReference(FormFactory::instance().createForm(form));
  if (!root) return false;
  Shown& shown = shown_[form];
  shown.host = std::make_unique<GtkViewHost>(root.get());
  shown.host->setClosesWindow(form != mainForm_);  // Escape and Ctrl+W close every other form
  // GTK itself owns a toplevel window until gtk_window_destroy, so the handle shares it instead of
  // adopting it.
  shown.window = GObjectHandle<GtkWindow>::share(GTK_WINDOW(gtk_window_new()));
  gtk_widget_set_name(GTK_WIDGET(shown.window.get()), form.c_str());
  layOut(form, shown);
  int bar = 0;  // the menu bar above the views, when the form has one
  // Asks for the bar's natural height at no particular width. layOut() must have run before, since
  // it creates the bar.
  if (shown.menuBar) gtk_widget_measure(shown.menuBar, GTK_ORIENTATION_VERTICAL, -1, nullptr, &bar, nullptr, nullptr);
  shown.host->fitWindow(shown.window.get(), bar);
  shown.title = titleOf(root.get());
  // The form's name stands in for a missing title on the window only; shown.title stays empty, so
  // sync() notices the first real title.
  gtk_window_set_title(shown.window.get(), shown.title.empty() ? form.c_str() : shown.title.c_str());
  // The close handler gets only the presenter as its data, so the window carries its own copy of
  // the form name, freed with it.
  g_object_set_data_full(G_OBJECT(shown.window.get()), "form", g_strdup(form.c_str()), g_free);
  g_signal_connect(shown.window.get(), "close-request", G_CALLBACK(&GtkFormPresenter::onCloseRequest), this);
  gtk_window_present(shown.window.get());
  return true;
}

// Leaves the emptied entry in shown_, which the callers erase. The handlers go first, so that
// closing cannot call back into the presenter; the menu model goes after the window, because the
// bar's press gesture holds a plain pointer to it.
void GtkFormPresenter::destroy(Shown& shown) {
  g_signal_handlers_disconnect_by_data(shown.window.get(), this);
  gtk_window_destroy(shown.window.get());
  shown.window.reset();
  shown.host.reset();
  shown.menuBar = nullptr;
  shown.menus.reset();
}

void GtkFormPresenter::layOut(const std::string& form, Shown& shown) {
  GtkWidget* area = shown.host->widget();
  // Out of the old layout first (the host keeps its own reference).
  if (GtkWidget* parent = gtk_widget_get_parent(area); parent && parent != GTK_WIDGET(shown.window.get()))
    gtk_box_remove(GTK_BOX(parent), area);
  // An area placed directly in the window is released here, one in a box just above. It must have
  // no parent when it is placed again below.
  gtk_window_set_child(shown.window.get(), nullptr);
  shown.menuBar = nullptr;
  shown.menus.reset();
  auto bar = menuBars_.find(form);
  if (bar == menuBars_.end()) {
    gtk_window_set_child(shown.window.get(), area);
  } else {
    // The prefix has to match the name under which the action group is inserted below, or the
    // entries would not find their actions.
    shown.menus = std::make_unique<GtkMenuModel>(bar->second.get(), "menubar");
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    shown.menuBar = gtk_popover_menu_bar_new_from_model(shown.menus->model());
    gtk_widget_set_name(shown.menuBar, "menu-bar");
    gtk_widget_insert_action_group(shown.menuBar, "menubar", shown.menus->actions());
    // Before an entry opens its menu: the checks of the commands, asked then
    // rather than at every pass of the loop.
    GtkGesture* press = gtk_gesture_click_new();
    // Button 0 means any button; a click gesture otherwise hears only the primary one.
    gtk_gesture_single_set_button(GTK_GESTURE_SINGLE(press), 0);
    // The capture phase sees the press on its way down, before the bar's own widgets act on it.
    gtk_event_controller_set_propagation_phase(GTK_EVENT_CONTROLLER(press), GTK_PHASE_CAPTURE);
    g_signal_connect(press, "pressed", G_CALLBACK(&GtkFormPresenter::onMenuBarPressed), shown.menus.get());
    gtk_widget_add_controller(shown.menuBar, GTK_EVENT_CONTROLLER(press));
    gtk_box_append(GTK_BOX(box), shown.menuBar);
    // The views take all the height the bar leaves over.
    gtk_widget_set_vexpand(area, TRUE);
    gtk_box_append(GTK_BOX(box), area);
    gtk_window_set_child(shown.window.get(), box);
  }
  // Keys go to the views first, not to the menu bar.
  gtk_window_set_focus(shown.window.get(), area);
  shown.contentArea.fill(-1);
}

void GtkFormPresenter::onMenuBarPressed(GtkGestureClick*, int, double, double, gpointer model) {
  static_cast<GtkMenuModel*>(model)->refresh();
}

// A null bar removes the form's bar. A shown form is laid out again at once, keeping its window
// and views; for any other form the bar waits until showForm().
void GtkFormPresenter::setMenuBar(const std::string& form, IMenuBar* bar) {
  if (bar)
    menuBars_[form].assign(bar);
  else
    menuBars_.erase(form);
  if (auto shown = shown_.find(form); shown != shown_.end()) layOut(form, shown->second);
}

void GtkFormPresenter::hideForm(const std::string& form) {
  auto it = shown_.find(form);
  if (it == shown_.end()) return;
  destroy(it->second);
  shown_.erase(it);
}

void GtkFormPresenter::hideAll() {
  for (auto& entry : shown_) destroy(entry.second);
  shown_.clear();
}

// The form need not be shown yet. Changing the main form from "a" to "b" lets Escape close "a"
// from now on and no longer "b".
void GtkFormPresenter::setMainForm(const std::string& form, std::function<void()> action) {
  mainForm_ = form;
  mainAction_ = std::move(action);
  for (auto& [name, shown] : shown_) shown.host->setClosesWindow(name != mainForm_);
}

void GtkFormPresenter::sync() {
  for (auto& entry : shown_) {
    Shown& shown = entry.second;
    shown.host->syncInvalidation();
    GtkContentArea::publish(shown.host->widget(), shown.contentArea);
    std::string title = titleOf(shown.host->root());
    // An empty title leaves the last one standing, and comparing first spares GTK a call at each
    // pass of the loop.
    if (!title.empty() && title != shown.title) {
      shown.title = title;
      gtk_window_set_title(shown.window.get(), title.c_str());
    }
  }
}

GtkWindow* GtkFormPresenter::findWindow(const std::string& form) const {
  auto it = shown_.find(form);
  return it == shown_.end() ? nullptr : it->second.window.get();
}

GtkViewHost* GtkFormPresenter::findHost(const std::string& form) const {
  auto it = shown_.find(form);
  return it == shown_.end() ? nullptr : it->second.host.get();
}

GtkWidget* GtkFormPresenter::findMenuBar(const std::string& form) const {
  auto it = shown_.find(form);
  return it == shown_.end() ? nullptr : it->second.menuBar;
}

GtkMenuModel* GtkFormPresenter::findMenuModel(const std::string& form) const {
  auto it = shown_.find(form);
  return it == shown_.end() ? nullptr : it->second.menus.get();
}

// Without a main window the first entry of shown_ serves, so dialogs still get a parent while some
// form is open.
GtkWindow* GtkFormPresenter::anyWindow() const {
  if (GtkWindow* main = findWindow(mainForm_)) return main;
  return shown_.empty() ? nullptr : shown_.begin()->second.window.get();
}

gboolean GtkFormPresenter::onCloseRequest(GtkWindow* window, gpointer self) {
  auto* presenter = static_cast<GtkFormPresenter*>(self);
  const char* name = static_cast<const char*>(g_object_get_data(G_OBJECT(window), "form"));
  // A copy, because closing the form may destroy the window, and the attached name with it, before
  // the call below returns.
  const std::string form = name ? name : "";
  if (form == presenter->mainForm_ && presenter->mainAction_) {
    presenter->mainAction_();
  } else {
    // Through the form windows, which know the form as open; the window
    // goes with hideForm, not with GTK's default handler.
    FormWindows::instance().closeWindow(form);
  }
  // TRUE keeps GTK's default handler from destroying the window, so a main action may also decide
  // to leave it open.
  return TRUE;
}
