#include "platform/gui/gtk/gtkformpresenter.h"

#include "platform/gui/services/formfactory.h"
#include "platform/gui/services/formwindows.h"
#include "platform/gui/views/nativeview.h"
#include "platform/text/istring.h"

namespace {

std::string titleOf(NativeView* view) {
  VariantValue value;
  std::string s;
  if (view->getProperty(INativeView::kTitle, value) && value.kind() == VariantValue::kString && value.text) {
    s.assign(static_cast<size_t>(value.text->length()) * 4 + 1, '\0');
    const int32_t n = value.text->toCString(TextEncoding::UTF8, s.data(), static_cast<int32_t>(s.size()));
    s.resize(n > 0 ? static_cast<size_t>(n) : 0);
  }
  VariantValueClear(value);  // the copy is ours
  return s;
}

}  // namespace

GtkFormPresenter::~GtkFormPresenter() { hideAll(); }

bool GtkFormPresenter::showForm(const std::string& form) {
  auto it = shown_.find(form);
  if (it != shown_.end()) {
    gtk_window_present(it->second.window);
    return true;
  }
  NativeView* root = FormFactory::instance().createForm(form);
  if (!root) return false;
  Shown& shown = shown_[form];
  shown.host = std::make_unique<GtkViewHost>(root);
  root->release();  // the host holds it
  shown.window = GTK_WINDOW(gtk_window_new());
  g_object_ref(shown.window);
  gtk_widget_set_name(GTK_WIDGET(shown.window), form.c_str());
  gtk_window_set_child(shown.window, shown.host->widget());
  shown.title = titleOf(root);
  gtk_window_set_title(shown.window, shown.title.empty() ? form.c_str() : shown.title.c_str());
  g_object_set_data_full(G_OBJECT(shown.window), "form", g_strdup(form.c_str()), g_free);
  g_signal_connect(shown.window, "close-request", G_CALLBACK(&GtkFormPresenter::onCloseRequest), this);
  gtk_window_present(shown.window);
  return true;
}

void GtkFormPresenter::destroy(Shown& shown) {
  g_signal_handlers_disconnect_by_data(shown.window, this);
  gtk_window_destroy(shown.window);
  g_object_unref(shown.window);
  shown.host.reset();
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

void GtkFormPresenter::setMainForm(const std::string& form, std::function<void()> action) {
  mainForm_ = form;
  mainAction_ = std::move(action);
}

void GtkFormPresenter::sync() {
  for (auto& entry : shown_) {
    Shown& shown = entry.second;
    shown.host->syncInvalidation();
    std::string title = titleOf(shown.host->root());
    if (!title.empty() && title != shown.title) {
      shown.title = title;
      gtk_window_set_title(shown.window, title.c_str());
    }
  }
}

GtkWindow* GtkFormPresenter::findWindow(const std::string& form) const {
  auto it = shown_.find(form);
  return it == shown_.end() ? nullptr : it->second.window;
}

GtkViewHost* GtkFormPresenter::findHost(const std::string& form) const {
  auto it = shown_.find(form);
  return it == shown_.end() ? nullptr : it->second.host.get();
}

GtkWindow* GtkFormPresenter::anyWindow() const {
  if (GtkWindow* main = findWindow(mainForm_)) return main;
  return shown_.empty() ? nullptr : shown_.begin()->second.window;
}

gboolean GtkFormPresenter::onCloseRequest(GtkWindow* window, gpointer self) {
  auto* presenter = static_cast<GtkFormPresenter*>(self);
  const char* name = static_cast<const char*>(g_object_get_data(G_OBJECT(window), "form"));
  const std::string form = name ? name : "";
  if (form == presenter->mainForm_ && presenter->mainAction_) {
    presenter->mainAction_();
  } else {
    // Through the form windows, which know the form as open; the window
    // goes with hideForm, not with GTK's default handler.
    FormWindows::instance().closeWindow(form);
  }
  return TRUE;
}
