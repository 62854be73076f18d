#pragma once
// The option page that edits keys in the GUI library's key command editor,
// with import, export and export as text from the scheme menu. Named
// "CommandEditorOption"; shown by the form "Orvo/CommandEditorOption". The
// user's key file is loaded when the page is made, and written when an edit
// is applied. When the key file or an export cannot be written, an error
// alert says "Save file "<path>" failed".
//
// Ownership: the editor, between open and close (one reference; the page
// observes it meanwhile). A copy never shares it.

#include "appshell/options/commandoption.h"
#include "core/object/objectreference.h"
#include "platform/gui/icommandtable.h"
#include "platform/gui/services/ikeycommandeditor.h"

class IUrl;

class CommandEditorOption : public CommandOption, public ICommandTableHandler {
  DECLARE_CLASS(CommandEditorOption, CommandOption)
 public:
  /// The form that shows the page.
  static constexpr const char* kFormName = "Orvo/CommandEditorOption";
  /// The view of the key command editor, made by createView.
  static constexpr const char* kEditorView = "CommandEditor";

  /// The "scheme" parameter signals every choice, the same one again too;
  /// the user's key file, when there is one, is loaded into the command
  /// table.
  CommandEditorOption();
  /// The page without an editor.
  CommandEditorOption(const CommandEditorOption& other);
  /// Stops observing the editor and lets it go.
  ~CommandEditorOption() override;

  /// ICommandTableHandler (retained), then as CommandOption.
  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(CommandOption)

  /// Makes and starts an editor (observed), puts the choice on the command
  /// table's scheme, then as UserOption.
  void open() override;
  /// Stops observing the editor and lets it go.
  void close() override;
  /// The editor's edits go into the command table and the user's key file,
  /// then as UserOption.
  bool apply() override;

  /// The choice follows the command table's scheme (without telling the
  /// controller): the scheme of that title, else the first.
  void syncScheme();
  /// Without an editor: false. Otherwise asks whether to revert the keys to
  /// the scheme title; on yes the editor loads the command file at location
  /// and that answers.
  bool askRevert(const IUrl& location, const String& title);

  /// "scheme": a choice the user confirms to revert to stays; any other
  /// answer puts the choice back on the table's scheme; true. Other
  /// parameters: false.
  bool paramChanged(IParameter* parameter) override;
  /// A separator and the entries "Import...", "Export..." and "Export as
  /// Text..." (category "Commands"), run by this page.
  void extendSchemeMenu(IMenu* menu) override;
  /// "changed" from the editor: the page is modified and signals
  /// "changed"; everything else as CommandOption.
  void notify(ISubject* subject, IMessage& message) override;

  /// Category "Commands": "Import", "Export" and "Export Text" (true; with
  /// the check-only flag at once); anything else goes to the Component.
  bool interpretCommand(const CommandMsg& command) override;
  /// ICommandTableHandler: the same, for commands of the page's menu.
  bool interpretCommand(const CommandDescription& command) override;
  /// "CommandEditor": the editor's view (a new reference), or null without
  /// editor; other names as the Component.
  [[nodiscard]] IUnknown* createView(const CString& name, const Variant& data, const Rect& bounds) override;

  /// The editor (lent), null outside open and close.
  IKeyCommandEditor* getEditor() const { return editor_.get(); }

 private:
  void importKeys();
  void exportKeys();
  void exportText();

  ObjectReference<IKeyCommandEditor> editor_;
};
