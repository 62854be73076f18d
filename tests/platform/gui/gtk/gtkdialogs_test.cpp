// The dialog services on a real X server (Xvfb, started here): the text
// entry, the file selector, the progress window and the Options dialog are
// GTK windows a person answers with clicks and keys, and they answer what
// the services promise, also when canceled (Escape and Ctrl+W answer as
// Cancel or No).

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/alert.h"
#include "platform/gui/graphics/color.h"
#include "platform/gui/gtk/gtkalertpresenter.h"
#include "platform/gui/gtk/gtkdisplay.h"
#include "platform/gui/gtk/gtkmodalwindow.h"
#include "platform/gui/gtk/screengrabber.h"
#include "platform/gui/guilibrary.h"
#include "platform/gui/loop/runloop.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/ifileselector.h"
#include "platform/gui/services/itextentry.h"
#include "platform/gui/services/optionsdialog.h"
#include "platform/gui/services/progresswindow.h"
#include "platform/gui/views/drawevent.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/unknownimplementation.h"
#include "tests/platform/gui/gtk/loopmarker.h"
#include "tests/platform/gui/plugintesting.h"
#include "tests/support/testhome.h"
#include "tests/support/xvfbserver.h"

namespace {

// Only a safety net against a hang: every wait ends on an event. A file
// chooser shown the first time in a sanitized build on a busy machine can
// take well over 20 s to appear.
constexpr int64_t kWaitMs = 90000;

GtkWidget* named(GtkWidget* root, const char* name) { return root ? GtkDisplay::findWidget(root, name) : nullptr; }

/// The widget named name in the modal window shown now, once it is on
/// screen with a size; else null.
GtkWidget* shownWidget(const char* name) {
  GtkWindow* window = GtkModalWindow::getShownWindow();
  if (!window || !gtk_widget_get_mapped(GTK_WIDGET(window))) return nullptr;
  GtkWidget* widget = named(GTK_WIDGET(window), name);
  return widget && gtk_widget_get_mapped(widget) && gtk_widget_get_width(widget) > 0 ? widget : nullptr;
}

/// The rows the file list under root shows (GTK's file chooser lists the
/// folder in a tree view, in later versions in a column view); 0 before
/// the folder is read.
guint listedRows(GtkWidget* root) {
  for (GtkWidget* child = gtk_widget_get_first_child(root); child; child = gtk_widget_get_next_sibling(child)) {
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    if (GTK_IS_TREE_VIEW(child)) {
      GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(child));
      return model ? static_cast<guint>(gtk_tree_model_iter_n_children(model, nullptr)) : 0;
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (GTK_IS_COLUMN_VIEW(child)) {
      GtkSelectionModel* model = gtk_column_view_get_model(GTK_COLUMN_VIEW(child));
      return model ? g_list_model_get_n_items(G_LIST_MODEL(model)) : 0;
    }
    if (guint rows = listedRows(child)) return rows;
  }
  return 0;
}

/// The local path of file ("" for none), which it releases.
std::string pathOf(GFile* file) {
  std::string path;
  if (!file) return path;
  if (char* p = g_file_get_path(file)) {
    path = p;
    g_free(p);
  }
  g_object_unref(file);
  return path;
}

/// A person's click in the middle of widget; false when it is not on screen.
bool clickOn(GtkWidget* widget) {
  int x = 0, y = 0;
  if (!widget ||
      !GtkDisplay::toScreen(widget, gtk_widget_get_width(widget) / 2.0, gtk_widget_get_height(widget) / 2.0, x, y))
    return false;
  ScreenGrabber screen;
  return screen.click(x, y);
}

/// A person's keys, one keysym name each.
bool type(const std::vector<const char*>& keys) {
  ScreenGrabber screen;
  for (const char* key : keys)
    if (!screen.pressKey(key)) return false;
  return true;
}

/// Runs step every 50 ms from inside whatever the run loop waits for (a
/// modal window's wait) until it answers true. A step that never finishes
/// closes the modal window after kWaitMs, and so does a window still shown
/// kWaitMs after the step finished (its last click was lost), so a failing
/// test ends.
class During {
 public:
  explicit During(std::function<bool()> step) : step_(std::move(step)), start_(g_get_monotonic_time()) {
    source_ = g_timeout_add(50, &During::tick, this);
  }
  ~During() {
    if (!finished_) g_source_remove(source_);
  }
  During(const During&) = delete;
  During& operator=(const During&) = delete;
  /// True once the step answered true.
  bool done() const { return done_; }

 private:
  static gboolean tick(gpointer self) {
    auto* d = static_cast<During*>(self);
    if (!d->done_ && d->step_()) {
      d->done_ = true;
      d->start_ = g_get_monotonic_time();  // from now on it only watches
    }
    if (d->done_ && !GtkModalWindow::getShownWindow()) {  // answered and gone
      d->finished_ = true;
      return G_SOURCE_REMOVE;
    }
    if (g_get_monotonic_time() - d->start_ < kWaitMs * 1000) return G_SOURCE_CONTINUE;
    if (GtkWindow* window = GtkModalWindow::getShownWindow()) gtk_window_close(window);
    d->finished_ = true;
    return G_SOURCE_REMOVE;
  }
  std::function<bool()> step_;
  gint64 start_;
  guint source_ = 0;
  bool done_ = false;
  bool finished_ = false;
};

/// Fills its view with one colour.
class Swatch final : public UnknownImplementation<IUserControl> {
 public:
  explicit Swatch(uint32_t color) : color(color) {}
  bool handleEvent(GuiEvent& event) override {
    if (event.eventClass != EventClass::kView || event.eventType != ViewEvent::kDraw) return false;
    static_cast<DrawEvent&>(event).graphics->fillRect(Rect{0, 0, 10000, 10000}, Brush(color));
    return true;
  }
  IMouseHandler* createMouseHandler(const MouseEvent&) override { return nullptr; }
  ITouchHandler* createTouchHandler(const TouchEvent&) override { return nullptr; }
  IDragHandler* createDragHandler(const DragEvent&) override { return nullptr; }
  IUnknown* getController() override { return nullptr; }
  uint32_t color;
};

uint32_t rgbOf(uint32_t color) { return Color::red(color) << 16 | Color::green(color) << 8 | Color::blue(color); }

class GtkDialogsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (XvfbServer::program().empty()) return;
    home_ = new TestHome("gtk-dialogs");  // GTK keeps its recent files below HOME
    if (XvfbServer::shared().display().empty()) return;
    ::setenv("GSETTINGS_BACKEND", "memory", 1);  // the file chooser's settings stay in this process
    GuiLibrary::registerLibrary();
    started_ = GtkDisplay::instance().start();
  }
  static void TearDownTestSuite() {
    GtkDisplay::instance().stop();
    delete home_;
    home_ = nullptr;
  }
  void SetUp() override {
    if (XvfbServer::program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(started_) << "the display did not start";
    RunLoop::instance().reset();
    AnswerScript::instance().clear();
    Alert::clearAnswers();
  }

  static TestHome* home_;
  static bool started_;
};

TestHome* GtkDialogsTest::home_ = nullptr;
bool GtkDialogsTest::started_ = false;

TEST_F(GtkDialogsTest, ATextEntryTakesTypedTextOnReturnOrOKAndKeepsTheProposalOnCancel) {
  const struct {
    bool secret;
    const char16_t* proposal;
    const char* answerBy;  // "Return", "ok" or "cancel"
    bool confirmed;
    std::u16string text;
  } cases[] = {
      {false, u"", "Return", true, u"hi"},
      {true, u"", "ok", true, u"hi"},
      {false, u"Hall", "cancel", false, u"Hall"},
  };
  for (const auto& c : cases) {
    ITextEntry* entry = makePlugIn<ITextEntry>(ITextEntry::kClassId);
    ASSERT_NE(entry, nullptr);
    entry->setTitle(u"Rename Venue");
    entry->setPrompt(u"New name of the venue:");
    entry->setText(c.proposal);
    entry->setSecret(c.secret);
    int phase = 0;
    std::string prompt, shownText;
    bool password = false;
    During person([&] {
      GtkWidget* field = shownWidget("text-entry-field");
      if (!field) return false;
      switch (phase) {
        case 0:  // look, then click into the field so the keys go there
          prompt = gtk_label_get_text(GTK_LABEL(shownWidget("text-entry-prompt")));
          shownText = gtk_editable_get_text(GTK_EDITABLE(field));
          password = GTK_IS_PASSWORD_ENTRY(field);
          if (std::string(c.answerBy) == "cancel") return clickOn(shownWidget("text-entry-cancel"));
          phase = clickOn(field) ? 1 : 0;
          return false;
        case 1:
          phase = type({"h", "i"}) ? 2 : 1;
          return false;
        default:  // once the keys arrived, answer
          if (std::string(gtk_editable_get_text(GTK_EDITABLE(field))) != "hi") return false;
          return std::string(c.answerBy) == "ok" ? clickOn(shownWidget("text-entry-ok")) : type({"Return"});
      }
    });
    EXPECT_EQ(entry->run(), c.confirmed) << c.answerBy;
    EXPECT_TRUE(person.done()) << c.answerBy;
    EXPECT_EQ(std::u16string(entry->getText()), c.text) << c.answerBy;
    EXPECT_EQ(prompt, "New name of the venue:");
    EXPECT_EQ(password, c.secret) << "a secret is typed into a password entry, which shows no characters";
    EXPECT_EQ(GtkModalWindow::getShownWindow(), nullptr);
    entry->release();
  }
}

TEST_F(GtkDialogsTest, AFileSelectorAnswersTheFileChosenAsksBeforeReplacingAndCancelChoosesNothing) {
  const std::string folder = home_->path() + "/files";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/a.keys") << "keys";
  std::ofstream(folder + "/b.txt") << "text";
  // The chooser opens in the working folder in both modes, so the person
  // never has to steer it while it still settles on its own start folder
  // (a folder set right after it is shown can be overtaken by that).
  GSettings* chooserSettings = g_settings_new("org.gtk.gtk4.Settings.FileChooser");
  ASSERT_TRUE(g_settings_set_string(chooserSettings, "startup-mode", "cwd"));
  g_object_unref(chooserSettings);
  struct WorkingFolder {
    explicit WorkingFolder(const std::string& to) : before(std::filesystem::current_path()) {
      std::filesystem::current_path(to);
    }
    ~WorkingFolder() { std::filesystem::current_path(before); }
    std::filesystem::path before;
  } workingFolder(folder);
  const struct {
    int32_t mode;
    const char16_t* proposal;
    const char* select;                   // the file the person picks in open mode ("" in save mode)
    std::vector<int32_t> replaceAnswers;  // the alert's answers when saving over a file
    bool cancel;
    const char* chosen;  // "" when nothing is chosen
  } cases[] = {
      {IFileSelector::kOpenFile, nullptr, "a.keys", {}, false, "a.keys"},
      {IFileSelector::kSaveFile, u"out.txt", "", {}, false, "out.txt"},
      {IFileSelector::kSaveFile, u"b.txt", "", {1, 0}, false, "b.txt"},  // No keeps it open, Yes replaces
      {IFileSelector::kOpenFile, nullptr, "a.keys", {}, true, ""},
  };
  for (const auto& c : cases) {
    IFileSelector* selector = makePlugIn<IFileSelector>(IFileSelector::kClassId);
    ASSERT_NE(selector, nullptr);
    selector->addFilter({"Key Commands", "keys", ""});
    selector->addFilter({"Text File", "txt", "text/plain"});
    if (c.proposal) selector->setFileName(c.proposal);
    for (int32_t answer : c.replaceAnswers) Alert::pushAnswer(answer);
    const std::string expected = folder + "/" + (*c.select ? c.select : "");
    bool looked = false, picked = false;
    guint filters = 0;
    size_t okClicks = 0;
    std::string waitingFor = "the chooser";  // what the person last waited for
    During person([&] {
      GtkWidget* widget = shownWidget("file-selector-chooser");
      if (!widget) return false;
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
      if (!looked) {
        GListModel* list = gtk_file_chooser_get_filters(chooser);
        filters = g_list_model_get_n_items(list);
        g_object_unref(list);
        looked = true;
      }
      if (c.cancel) return clickOn(shownWidget("file-selector-cancel"));
      // The chooser opens in the working folder on its own; the person acts
      // once it shows that folder.
      const std::string current = pathOf(gtk_file_chooser_get_current_folder(chooser));
      waitingFor = "the folder, shown: " + current;
      if (current != folder) return false;
      // The person picks a file once the list shows it: a pick made while
      // the chooser still reads the folder can be lost when it is read.
      if (*c.select && !picked) {
        waitingFor = "the folder's files to be listed";
        if (listedRows(widget) == 0) return false;
        GFile* file = g_file_new_for_path(expected.c_str());
        picked = gtk_file_chooser_set_file(chooser, file, nullptr);
        g_object_unref(file);
        waitingFor = "the pick";
        return false;
      }
      const std::string file = *c.select ? pathOf(gtk_file_chooser_get_file(chooser)) : std::string();
      waitingFor = "the picked file, chosen: " + file;
      if (*c.select && file != expected) return false;
      waitingFor = "OK";
      // Each click on Save over an existing file is answered by the next alert answer.
      if (okClicks > 0 && okClicks <= c.replaceAnswers.size() &&
          Alert::lastText().find(u"exists") == std::u16string::npos)
        return false;
      ++okClicks;
      return clickOn(shownWidget("file-selector-ok")) && okClicks >= std::max<size_t>(c.replaceAnswers.size(), 1);
    });
    const bool chosen = selector->run(c.mode);
    EXPECT_TRUE(person.done()) << "waiting for " << waitingFor;
    EXPECT_EQ(filters, 2u);
    EXPECT_EQ(chosen, *c.chosen != 0) << c.chosen;
    FileLocation location;
    std::string path;
    EXPECT_EQ(selector->getLocation(location) && location.toPosixPath(path), chosen);
    if (chosen) {
      EXPECT_EQ(path, folder + "/" + c.chosen);
    }
    EXPECT_EQ(GtkModalWindow::getShownWindow(), nullptr);
    selector->release();
    Alert::clearAnswers();
  }
}

TEST_F(GtkDialogsTest, AProgressWindowShowsWhatItIsToldAndItsCancelButtonCancelsTheJob) {
  GtkProgressPresenter& presenter = GtkDisplay::instance().getDialogPresenters()->progress();
  auto* job = static_cast<ProgressWindow*>(makePlugIn<IProgressWindow>(IProgressWindow::kModalClassId));
  ASSERT_NE(job, nullptr);
  job->setLevels(2);
  job->setTitle(u"Storing %(1) of %(2)");
  job->setTotal(3);
  EXPECT_EQ(presenter.findWindow(*job), nullptr) << "not shown before the job begins";
  job->beginProgress(0);
  job->nextStep();
  job->setText(0, u"speaker.bin");
  job->setProgress(0, 0.25, false);
  job->setProgress(1, 0, true);
  GtkWindow* window = presenter.findWindow(*job);
  ASSERT_NE(window, nullptr);
  auto part = [window](const char* name) { return named(GTK_WIDGET(window), name); };
  ASSERT_TRUE(RunLoop::instance().runUntil([&] { return gtk_widget_get_mapped(part("progress-cancel")); }, kWaitMs));
  EXPECT_TRUE(gtk_window_get_modal(window));
  EXPECT_STREQ(gtk_window_get_title(window), "Storing 1 of 3");
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(part("progress-title"))), "Storing 1 of 3");
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(part("progress-text-0"))), "speaker.bin");
  EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(part("progress-bar-0"))), 0.25);
  EXPECT_TRUE(gtk_widget_get_visible(part("progress-bar-1")));
  EXPECT_FALSE(gtk_widget_get_visible(part("progress-bar-2"))) << "only the window's levels show";
  // Kept current as the job goes on.
  job->nextStep();
  job->setProgress(0, 0.75, false);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(part("progress-title"))), "Storing 2 of 3");
  EXPECT_DOUBLE_EQ(gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(part("progress-bar-0"))), 0.75);

  // Cancel switched off: the button cannot be pressed and closing the window does nothing.
  job->setCancelEnabled(false);
  EXPECT_FALSE(gtk_widget_get_sensitive(part("progress-cancel")));
  gtk_window_close(window);
  ASSERT_TRUE(runQueued(kWaitMs));
  EXPECT_FALSE(job->isCanceled());
  EXPECT_EQ(presenter.findWindow(*job), window);
  EXPECT_TRUE(gtk_widget_get_mapped(GTK_WIDGET(window))) << "still on screen";

  // A person's click on Cancel cancels the job; the button is spent.
  job->setCancelEnabled(true);
  ASSERT_TRUE(RunLoop::instance().runUntil([&] { return gtk_widget_get_sensitive(part("progress-cancel")); }, kWaitMs));
  ASSERT_TRUE(clickOn(part("progress-cancel")));
  EXPECT_TRUE(RunLoop::instance().runUntil([job] { return job->isCanceled(); }, kWaitMs));
  EXPECT_FALSE(gtk_widget_get_sensitive(part("progress-cancel")));
  job->endProgress(0);
  EXPECT_EQ(presenter.findWindow(*job), nullptr) << "the job ended: the window is gone";
  job->release();
}

/// Two lists of pages for the Options dialog: "General" (a red view) and
/// "Keys" (no view, a page under "Input") in the first, "Network" (a blue
/// view) in the second.
class FakePages final : public IOptionPageReader {
 public:
  struct Page {
    std::string title;
    Swatch* swatch = nullptr;  // held; null: no view
    bool changed = false;
    int opened = 0, closed = 0, applied = 0;
  };
  FakePages() {
    pages = {{"General", new Swatch(Color::make(210, 30, 30))},
             {"Input\nKeys", nullptr},
             {"Network", new Swatch(Color::make(30, 30, 210))}};
  }
  ~FakePages() {
    for (Page& p : pages)
      if (p.swatch) p.swatch->release();
  }
  // The lists and pages are the addresses of these members, seen as IUnknown.
  IUnknown* list(int i) { return reinterpret_cast<IUnknown*>(&lists[i]); }
  Page* pageOf(IUnknown* page) { return reinterpret_cast<Page*>(page); }
  int listIndex(IUnknown* l) { return l == list(0) ? 0 : 1; }

  std::string getListTitle(IUnknown* l) override { return listIndex(l) == 0 ? "Options" : "Devices"; }
  int32_t countPages(IUnknown* l) override { return listIndex(l) == 0 ? 2 : 1; }
  IUnknown* getPage(IUnknown* l, int32_t index) override {
    if (index < 0 || index >= countPages(l)) return nullptr;
    return reinterpret_cast<IUnknown*>(&pages[static_cast<size_t>(listIndex(l) == 0 ? index : 2)]);
  }
  int32_t getSelectedPage(IUnknown* l) override { return lists[listIndex(l)]; }
  void setSelectedPage(IUnknown* l, int32_t index) override { lists[listIndex(l)] = index; }
  std::string getPageTitle(IUnknown* page) override { return pageOf(page)->title; }
  NativeView* createPageView(IUnknown* page) override {
    Swatch* swatch = pageOf(page)->swatch;
    if (!swatch) return nullptr;
    auto* view = new NativeView;
    view->setSize(Rect{0, 0, 300, 200});
    view->setUserControl(swatch);
    return view;
  }
  void openPage(IUnknown* page) override { ++pageOf(page)->opened; }
  void closePage(IUnknown* page) override { ++pageOf(page)->closed; }
  bool hasChanges(IUnknown* page) override { return pageOf(page)->changed; }
  void applyPage(IUnknown* page) override {
    ++pageOf(page)->applied;
    pageOf(page)->changed = false;
  }

  std::vector<Page> pages;
  int32_t lists[2] = {1, -1};  // the page each list selected last
};

TEST_F(GtkDialogsTest, TheOptionsDialogShowsThePagesViewsAndAppliesOnApplyAndOKButNotOnCancel) {
  FakePages reader;
  OptionsDialog::setPageReader(&reader);
  IOptionsDialog* dialog = makePlugIn<IOptionsDialog>(IOptionsDialog::kClassId);
  ASSERT_NE(dialog, nullptr);
  IUnknown* lists[] = {reader.list(0), reader.list(1)};

  // OK path: the page selected last shows first; a click on "General" shows
  // its view's pixels; Apply applies and stays; OK applies again and closes.
  std::string firstShown, pageHead, keysLabel;
  uint32_t pixel = 0;
  bool staysAfterApply = false;
  int phase = 0;
  ScreenGrabber screen;
  During person([&] {
    GtkWidget* stack = shownWidget("options-stack");
    if (!stack) return false;
    switch (phase) {
      case 0:
        firstShown = gtk_stack_get_visible_child_name(GTK_STACK(stack));
        if (GtkWidget* head = shownWidget("options-page-head")) pageHead = gtk_label_get_text(GTK_LABEL(head));
        if (GtkWidget* row = shownWidget("options-page-1"))
          keysLabel = gtk_label_get_text(GTK_LABEL(gtk_list_box_row_get_child(GTK_LIST_BOX_ROW(row))));
        phase = clickOn(shownWidget("options-page-0")) ? 1 : 0;
        return false;
      case 1: {
        GtkWidget* view = gtk_stack_get_visible_child(GTK_STACK(stack));
        int x = 0, y = 0;
        if (std::string(gtk_stack_get_visible_child_name(GTK_STACK(stack))) != "options-page-0" ||
            !GtkDisplay::toScreen(view, 20, 20, x, y) || !screen.readPixel(x, y, pixel) ||
            pixel != rgbOf(reader.pages[0].swatch->color))
          return false;
        reader.pages[0].changed = true;
        phase = clickOn(shownWidget("options-apply")) ? 2 : 1;
        return false;
      }
      case 2:
        if (reader.pages[0].applied == 0) return false;
        staysAfterApply = GtkModalWindow::getShownWindow() != nullptr;
        reader.pages[2].changed = true;
        return clickOn(shownWidget("options-ok"));
      default:
        return false;
    }
  });
  EXPECT_EQ(dialog->run(lists, 2, 0), 1);
  EXPECT_TRUE(person.done());
  EXPECT_EQ(firstShown, "options-page-1") << "the first list's last page (Keys)";
  EXPECT_EQ(pageHead, "Input") << "a page's parent heads it, apart from its name";
  EXPECT_EQ(keysLabel, "Keys");
  EXPECT_EQ(pixel, rgbOf(reader.pages[0].swatch->color)) << std::hex << pixel;
  EXPECT_TRUE(staysAfterApply);
  EXPECT_EQ(reader.pages[0].applied, 1);
  EXPECT_EQ(reader.pages[1].applied, 0) << "a page without changes is left alone";
  EXPECT_EQ(reader.pages[2].applied, 1);
  EXPECT_EQ(reader.lists[0], 0) << "General is remembered as selected";
  for (const auto& p : reader.pages) {
    EXPECT_EQ(p.opened, 1) << p.title;
    EXPECT_EQ(p.closed, 1) << p.title;
  }

  // Cancel path: edits stay unapplied.
  reader.pages[2].changed = true;
  During canceler([] { return clickOn(shownWidget("options-cancel")); });
  EXPECT_EQ(dialog->run(lists, 2, 1), 0);
  EXPECT_TRUE(canceler.done());
  EXPECT_EQ(reader.pages[2].applied, 1);
  EXPECT_EQ(reader.pages[2].closed, 2);
  EXPECT_EQ(GtkModalWindow::getShownWindow(), nullptr);
  dialog->release();
  OptionsDialog::setPageReader(nullptr);
}

}  // namespace

// Escape and Ctrl+W close every dialog as its Cancel or No would: the text
// entry keeps its proposal (also with text typed), the question answers No,
// the Options dialog applies nothing and the progress window cancels its job.
TEST_F(GtkDialogsTest, EscapeAndCtrlWAnswerEveryDialogAsItsCancelOrNo) {
  for (const std::vector<const char*>& closeKey : {std::vector<const char*>{"Escape"}, {"Control_L", "w"}}) {
    const std::string which = closeKey.size() == 1 ? "Escape" : "Ctrl+W";
    auto pressClose = [&closeKey] {
      ScreenGrabber screen;
      return closeKey.size() == 1 ? screen.pressKey(closeKey[0]) : screen.pressKey(closeKey[1], {closeKey[0]});
    };

    ITextEntry* entry = makePlugIn<ITextEntry>(ITextEntry::kClassId);
    ASSERT_NE(entry, nullptr);
    entry->setTitle(u"New Room");
    entry->setText(u"Hall");
    int phase = 0;
    During person([&] {
      GtkWidget* field = shownWidget("text-entry-field");
      if (!field) return false;
      if (phase == 0) {
        phase = clickOn(field) && type({"x"}) ? 1 : 0;
        return false;
      }
      // Once the typed key arrived, the close key.
      return std::string(gtk_editable_get_text(GTK_EDITABLE(field))) != "Hall" && pressClose();
    });
    EXPECT_FALSE(entry->run()) << which;
    EXPECT_TRUE(person.done()) << which;
    EXPECT_EQ(std::u16string(entry->getText()), u"Hall") << which;
    entry->release();

    GtkAlertPresenter* alerts = GtkDisplay::instance().getAlertPresenter();
    During answerer([&] {
      GtkWindow* window = alerts->getShownWindow();
      GtkWidget* text = window ? named(GTK_WIDGET(window), "alert-text") : nullptr;
      return text && gtk_widget_get_mapped(text) && clickOn(text) && pressClose();
    });
    auto* alert = new Alert;
    alert->setQuestion(u"Close room \"Stage\" with 3 speakers?", AlertKind::kPlain);
    EXPECT_EQ(alert->run(), 1) << which << ": No";
    alert->release();
    EXPECT_TRUE(answerer.done()) << which;
    EXPECT_EQ(alerts->getShownWindow(), nullptr);

    FakePages reader;
    reader.pages[0].changed = reader.pages[2].changed = true;
    OptionsDialog::setPageReader(&reader);
    IOptionsDialog* dialog = makePlugIn<IOptionsDialog>(IOptionsDialog::kClassId);
    ASSERT_NE(dialog, nullptr);
    IUnknown* lists[] = {reader.list(0), reader.list(1)};
    During closer([&] {
      GtkWidget* pages = shownWidget("options-pages");
      return pages && clickOn(pages) && pressClose();
    });
    EXPECT_EQ(dialog->run(lists, 2, 0), 0) << which;
    EXPECT_TRUE(closer.done()) << which;
    for (const auto& p : reader.pages) EXPECT_EQ(p.applied, 0) << which << " " << p.title;
    dialog->release();
    OptionsDialog::setPageReader(nullptr);

    GtkProgressPresenter& progress = GtkDisplay::instance().getDialogPresenters()->progress();
    auto* job = static_cast<ProgressWindow*>(makePlugIn<IProgressWindow>(IProgressWindow::kModalClassId));
    ASSERT_NE(job, nullptr);
    job->setTitle(u"Storing");
    job->beginProgress(0);
    GtkWindow* window = progress.findWindow(*job);
    ASSERT_NE(window, nullptr);
    GtkWidget* title = named(GTK_WIDGET(window), "progress-title");
    ASSERT_TRUE(RunLoop::instance().runUntil([&] { return gtk_widget_get_mapped(title); }, kWaitMs));
    ASSERT_TRUE(clickOn(title));
    ASSERT_TRUE(pressClose());
    EXPECT_TRUE(RunLoop::instance().runUntil([job] { return job->isCanceled(); }, kWaitMs)) << which;
    job->endProgress(0);
    job->release();
  }
}
