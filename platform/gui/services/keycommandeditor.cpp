/*
 * Works on a private copy of the command table, so that key changes reach the shared table only
 * through applyEdits. start fills the copy, and the dialog, the list and the view call it when no
 * edit exists yet. Successful changes end in changed, which drops the cached command list and
 * tells the observers. The view is made once and kept, and its control reads the copy directly.
 */
#include "platform/gui/services/keycommandeditor.h"

#include <new>
#include <string>
#include <vector>

#include "platform/gui/commandlistitem.h"
#include "platform/gui/services/answerscript.h"
#include "platform/gui/services/keycommandeditorview.h"
#include "platform/gui/views/inativeview.h"
#include "platform/gui/views/iusercontrol.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/textlibrary.h"

void KeyCommandEditor::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IKeyCommandEditor*>(new (std::nothrow) KeyCommandEditor); });
}

KeyCommandEditor::~KeyCommandEditor() {
  // This must come before view_ is released: the view holds the control, so control_ may be gone
  // afterwards.
  if (control_) control_->forget();  // the view may outlive the editor in a window
  releaseAndClear(list_);
  releaseAndClear(view_);
}

int32_t KeyCommandEditor::runDialog() {
  if (!started_) start();
  int32_t answer = AnswerScript::instance().ask("runKeyCommandEditor", "", 1);
  // Any other answer leaves the edit started and unapplied, so the next run goes on with it.
  if (answer == 0) applyEdits();
  return answer;
}

void KeyCommandEditor::start() {
  const ICommandTable& table = *GetCommandTable();
  edit_.clearCommands();
  for (int32_t i = 0; i < table.countCommands(); ++i) edit_.defineCommand(*table.getCommandAt(i));
  std::string key, category, name;
  for (int32_t i = 0; table.getKeyAt(i, key, category, name); ++i)
    edit_.assignKey(key.c_str(), category.c_str(), name.c_str());
  edit_.setSchemeName(table.getSchemeName());
  started_ = true;
  changed();
}

void KeyCommandEditor::applyEdits() {
  // Without this check an edit never started would clear the table's keys below.
  if (!started_) return;
  ICommandTable& table = *GetCommandTable();
  // Clearing first carries removals over: a key deleted from the edit would otherwise stay in the
  // table.
  table.clearKeys();
  std::string key, category, name;
  for (int32_t i = 0; edit_.getKeyAt(i, key, category, name); ++i)
    table.assignKey(key.c_str(), category.c_str(), name.c_str());
  table.setSchemeName(edit_.getSchemeName());
}

bool KeyCommandEditor::loadScheme(const FileLocation& location) {
  if (!edit_.loadCommands(location, ICommandTable::kReplaceKeys)) return false;
  // Counts the loaded keys as an edit, so a later getView or runDialog does not call start and
  // replace them.
  started_ = true;
  changed();
  return true;
}

bool KeyCommandEditor::exportKeys(const FileLocation& location) { return edit_.saveKeys(location); }

IUnknown* KeyCommandEditor::getCommandList() {
  if (!started_) start();
  if (!list_) list_ = CommandListItem::fromTable(edit_);
  return static_cast<ICommandCollection*>(list_);
}

INativeView* KeyCommandEditor::getView() {
  if (view_) return view_;
  INativeView* view = nullptr;
  if (GetPlugInManager()->createInstance(INativeView::kClassId, INativeView::iid, reinterpret_cast<void**>(&view)) !=
      kResultOk)
    return nullptr;
  VariantValue title;
  title.type = VariantValue::kString | VariantValue::kOwned;
  title.text = CreateString(u"Key Commands");
  view->setProperty(INativeView::kTitle, title);
  VariantValueClear(title);
  view_ = view;
  if (!started_) start();
  if (IUserControlHost* host = queryInterfaceOf<IUserControlHost>(view)) {
    control_ = new (std::nothrow) KeyCommandEditorView(this, view);
    if (control_) {
      host->setUserControl(control_);  // the view holds it
      control_->release();
    }
    host->release();
  }
  return view_;
}

bool KeyCommandEditor::assignKey(const char* key, const char* category, const char* name) {
  if (!edit_.assignKey(key, category, name)) return false;
  changed();
  return true;
}

bool KeyCommandEditor::removeKeys(const char* category, const char* name) {
  std::vector<std::string> gone;
  std::string key, c, n;
  // Matches are collected before removal, which could shift the indexes: with matches at 0 and 1,
  // dropping 0 inside the loop could move the second to 0 while i goes on to 1.
  for (int32_t i = 0; edit_.getKeyAt(i, key, c, n); ++i)
    if (c == (category ? category : "") && n == (name ? name : "")) gone.push_back(key);
  for (const std::string& k : gone) (void)edit_.removeKey(k.c_str());
  if (gone.empty()) return false;
  changed();
  return true;
}

void KeyCommandEditor::changed() {
  // Dropped before the signal, so an observer asking for the list gets one made from the changed
  // edit.
  releaseAndClear(list_);
  signalNamed("changed", false);
}
