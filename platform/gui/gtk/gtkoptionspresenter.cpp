/*
 * Builds the options dialog, runs it modally and reports the outcome through the reader. One walk
 * over the lists fills the list box with rows, the stack with page contents and the pages vector
 * with records. A page's position in that vector ties the three together: it is the number in the
 * name that row and stack child share, and the row's "page" data. Once the dialog has ended, the
 * selection is stored and the pages are closed.
 */
#include "platform/gui/gtk/gtkoptionspresenter.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/gtk/gtkmodalwindow.h"
#include "platform/gui/gtk/gtkviewhost.h"
#include "platform/gui/views/nativeview.h"

namespace {

constexpr int32_t kApply = 2;  // a button value that keeps the dialog open

struct Page {
  IUnknown* list;  // lent
  IUnknown* page;  // lent
  int32_t index;   // within its list
  std::unique_ptr<GtkViewHost> host;
};

void applyAll(std::vector<Page>& pages, IOptionPageReader& reader) {
  for (Page& p : pages)
    if (reader.hasChanges(p.page)) reader.applyPage(p.page);
}

}  // namespace

int32_t GtkOptionsPresenter::runOptions(IUnknown* const* lists, int32_t count, int32_t index,
                                        IOptionPageReader& reader) {
  if (!lists || count < 1) return 0;
  GtkModalWindow modal("options", "Options", parent_ ? parent_() : nullptr);
  gtk_window_set_default_size(modal.window(), 760, 520);
  GtkWidget* listBox = gtk_list_box_new();
  gtk_widget_set_name(listBox, "options-pages");
  gtk_list_box_set_selection_mode(GTK_LIST_BOX(listBox), GTK_SELECTION_SINGLE);
  GtkWidget* stack = gtk_stack_new();
  gtk_widget_set_name(stack, "options-stack");
  gtk_widget_set_hexpand(stack, TRUE);

  std::vector<Page> pages;
  std::string parent;  // the head the pages listed last stand under
  int32_t first = -1;  // the page shown first: the selected list's last page, else its first
  for (int32_t l = 0; l < count; ++l) {
    IUnknown* list = lists[l];
    if (!list) continue;
    const int32_t n = reader.countPages(list);
    // A new list starts without a parent, so a heading equal to the previous list's last one is
    // shown again.
    parent.clear();
    if (count > 1 && n > 0) {
      GtkWidget* head = gtk_label_new(reader.getListTitle(list).c_str());
      gtk_label_set_xalign(GTK_LABEL(head), 0);
      gtk_widget_add_css_class(head, "heading");
      gtk_list_box_append(GTK_LIST_BOX(listBox), head);
      // The list box wraps an appended label in a row, which is then the label's parent. Headings
      // must not be selectable, as they have no stack child to show.
      gtk_list_box_row_set_selectable(GTK_LIST_BOX_ROW(gtk_widget_get_parent(head)), FALSE);
      gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(gtk_widget_get_parent(head)), FALSE);
    }
    const int32_t selected = reader.getSelectedPage(list);
    for (int32_t i = 0; i < n; ++i) {
      IUnknown* page = reader.getPage(list, i);
      if (!page) continue;
      const std::string key = "options-page-" + std::to_string(pages.size());
      // The page is opened before its title and view are asked for; the closePage at the end is
      // the counterpart.
      reader.openPage(page);
      // A page's title is its path ("General\nKeyboard Shortcuts"): the
      // parent heads the pages under it, each listed by its own name.
      std::string title = reader.getPageTitle(page);
      std::string under;
      // "General\nKeyboard\nKeys" splits at the last break into the parent "General\nKeyboard" and
      // the title "Keys"; the heading then reads "General / Keyboard".
      if (const size_t cut = title.rfind('\n'); cut != std::string::npos) {
        under = title.substr(0, cut);
        title.erase(0, cut + 1);
      }
      if (!under.empty() && under != parent) {
        std::string head = under;
        // The search resumes at + 3, past the " / " just put in.
        for (size_t at = head.find('\n'); at != std::string::npos; at = head.find('\n', at + 3))
          head.replace(at, 1, " / ");
        GtkWidget* label = gtk_label_new(head.c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_widget_set_margin_start(label, 8);
        gtk_widget_set_name(label, "options-page-head");
        gtk_widget_add_css_class(label, "dim-label");
        gtk_list_box_append(GTK_LIST_BOX(listBox), label);
        gtk_list_box_row_set_selectable(GTK_LIST_BOX_ROW(gtk_widget_get_parent(label)), FALSE);
        gtk_list_box_row_set_activatable(GTK_LIST_BOX_ROW(gtk_widget_get_parent(label)), FALSE);
      }
      // Set even when under is empty, so a page without a parent ends the group and a later page
      // under the same parent gets its heading again.
      parent = under;
      GtkWidget* label = gtk_label_new(title.c_str());
      gtk_label_set_xalign(GTK_LABEL(label), 0);
      gtk_widget_set_margin_start(label, under.empty() ? 8 : 20);
      gtk_list_box_append(GTK_LIST_BOX(listBox), label);
      GtkWidget* row = gtk_widget_get_parent(label);
      gtk_widget_set_name(row, key.c_str());
      g_object_set_data(G_OBJECT(row), "page", GINT_TO_POINTER(static_cast<int>(pages.size())));
      Page entry{list, page, i, nullptr};
      GtkWidget* content = nullptr;
      if (auto view = adoptReference(reader.createPageView(page))) {
        entry.host = std::make_unique<GtkViewHost>(view.get());  // holds its own reference
        entry.host->setClosesWindow(true);                       // as Cancel
        content = entry.host->widget();
      } else {
        content = gtk_label_new("This page has no settings to show.");
      }
      gtk_stack_add_named(GTK_STACK(stack), content, key.c_str());
      // pages.size() is this page's own position only until the push_back below. With three pages
      // in list 0, index 1 and selected 2, first becomes 3 at i = 0 and 5 at i = 2; a selected
      // page that does not turn up leaves it at 3.
      if (l == index && (first < 0 || i == selected)) first = static_cast<int32_t>(pages.size());
      pages.push_back(std::move(entry));
    }
  }
  // Falls back to the very first page when index names no list with pages.
  if (first < 0 && !pages.empty()) first = 0;

  struct Switch {
    GtkWidget* stack;
  } switcher{stack};
  // Connected before the first selection below, so that selection also brings up its stack child.
  g_signal_connect(listBox, "row-selected", G_CALLBACK(+[](GtkListBox*, GtkListBoxRow* row, gpointer s) {
                     if (row)
                       gtk_stack_set_visible_child_name(GTK_STACK(static_cast<Switch*>(s)->stack),
                                                        gtk_widget_get_name(GTK_WIDGET(row)));
                   }),
                   &switcher);
  if (first >= 0) {
    const std::string key = "options-page-" + std::to_string(first);
    for (GtkWidget* r = gtk_widget_get_first_child(listBox); r; r = gtk_widget_get_next_sibling(r))
      if (key == gtk_widget_get_name(r)) gtk_list_box_select_row(GTK_LIST_BOX(listBox), GTK_LIST_BOX_ROW(r));
  }

  GtkWidget* scroller = gtk_scrolled_window_new();
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroller), listBox);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_widget_set_size_request(scroller, 180, -1);
  GtkWidget* pane = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
  gtk_box_append(GTK_BOX(pane), scroller);
  gtk_box_append(GTK_BOX(pane), stack);
  modal.setContent(pane);
  modal.addButton("Cancel", "options-cancel", 0);
  modal.addButton("Apply", "options-apply", kApply);
  modal.addButton("OK", "options-ok", 1);

  int32_t answer = kApply;
  while (answer == kApply) {
    answer = modal.run(0, [&pages] {
      for (Page& p : pages)
        if (p.host) p.host->syncInvalidation();
    });
    // Apply and OK both put edits into effect; Apply then runs the same window again. Cancel or
    // closing leaves later edits unapplied but does not undo an earlier Apply.
    if (answer != 0) applyAll(pages, reader);
  }
  // switcher is destroyed before modal, whose destructor takes the window down; a row-selected
  // sent then must not reach it.
  g_signal_handlers_disconnect_by_data(listBox, &switcher);
  // The selection is stored after Cancel too.
  if (GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(listBox))) {
    const auto at = static_cast<size_t>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(row), "page")));
    if (at < pages.size()) reader.setSelectedPage(pages[at].list, pages[at].index);
  }
  for (Page& p : pages) reader.closePage(p.page);
  return answer;
}
