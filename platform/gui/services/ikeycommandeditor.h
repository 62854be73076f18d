#pragma once
// The GUI library's key command editor: an edit of the command table's key
// assignments that is put into the table only when applied. Made through
// the plug-in manager (kClassId, iid); it is a subject: its observers hear
// "changed" whenever the edit changes.

#include <cstdint>

#include "platform/system/files/filelocation.h"
#include "platform/text/iunknown.h"

class INativeView;

class IKeyCommandEditor : public IUnknown {
 public:
  static constexpr UID iid{0xDAE093AE, 0xBA4E, 0x435B, 0xA1, 0xB6, 0xA3, 0x8E, 0x92, 0x64, 0x42, 0xF8};
  static constexpr UID kClassId{0x211BB2F0, 0xAD36, 0x44A8, 0x9F, 0xF1, 0x42, 0xF2, 0x2E, 0x06, 0xBC, 0xCB};

  /// Runs the editor as a modal dialog (starting an edit when none is
  /// started); on confirmation the edit is applied. Answers 0 when the user
  /// confirmed, anything else when not.
  virtual int32_t runDialog() = 0;
  /// Starts an edit from the command table's commands, keys and scheme name
  /// (an edit started before is dropped).
  virtual void start() = 0;
  /// Puts the edit's keys and scheme name into the command table in place
  /// of its own. Nothing before start.
  virtual void applyEdits() = 0;
  /// The keys of the command file at location replace the edit's keys;
  /// false (the edit unchanged) when the file does not read.
  virtual bool loadScheme(const FileLocation& location) = 0;
  /// Writes the edit's keys as a key file (the command table's key file
  /// type) to location, replacing it in one step; false when it cannot.
  virtual bool exportKeys(const FileLocation& location) = 0;
  /// The edit's commands and keys as a command list (ICommandCollection,
  /// icommandcollection.h), lent until the edit changes; never null. An
  /// editor not yet started starts an edit first, so the list shows the
  /// command table's keys.
  virtual IUnknown* getCommandList() = 0;
  /// The editor's view (lent, made on first use), or null.
  virtual INativeView* getView() = 0;
  /// Assigns key to (category, name) in the edit, as the user does in the
  /// editor; false when the key does not read.
  virtual bool assignKey(const char* key, const char* category, const char* name) = 0;

 protected:
  ~IKeyCommandEditor() = default;
};
