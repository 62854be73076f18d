#pragma once
// The key command editor of the GUI library. The edit is a command table of
// its own; its view lists the edit's commands with their keys and lets the
// user assign keys (KeyCommandEditorView). runDialog shows no dialog of its
// own: it answers from the AnswerScript under "runKeyCommandEditor", else 1
// (not confirmed); the Options dialog shows the view on its key page.

#include "platform/gui/commandtable.h"
#include "platform/gui/services/ikeycommandeditor.h"
#include "platform/system/kernel/subjectimplementation.h"

class CommandListItem;
class KeyCommandEditorView;

class KeyCommandEditor final : public SubjectImplementation<IKeyCommandEditor> {
 public:
  KeyCommandEditor() = default;
  /// Enters the class with the plug-in manager (IKeyCommandEditor::kClassId).
  static void registerClass();

  int32_t runDialog() override;
  void start() override;
  void applyEdits() override;
  bool loadScheme(const FileLocation& location) override;
  bool exportKeys(const FileLocation& location) override;
  IUnknown* getCommandList() override;
  INativeView* getView() override;
  bool assignKey(const char* key, const char* category, const char* name) override;

  /// Takes every key of (category, name) out of the edit; false when it
  /// had none.
  bool removeKeys(const char* category, const char* name);

  bool isStarted() const { return started_; }
  /// The edit (lent).
  const CommandTable& getEdit() const { return edit_; }

 private:
  ~KeyCommandEditor() override;
  /// The edit changed: the list is made again when asked for; "changed".
  void changed();

  CommandTable edit_;
  bool started_ = false;
  CommandListItem* list_ = nullptr;          // held; made on demand
  INativeView* view_ = nullptr;              // held; made on demand
  KeyCommandEditorView* control_ = nullptr;  // lent: view_ holds it
};
