/*
 * Takes a new preset's name in steps: begin enters the naming state with a proposed name, and
 * finish or cancel leaves it. The list proposes the name and writes the file.
 */
#include "rooms/presets/presetnameeditor.h"

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"
#include "rooms/presets/presetlistmodel.h"

void PresetNameEditor::showEditor(bool on) {
  if (showEdit_) showEdit_->setValue(Variant(on ? 1.0 : 0.0), false);
}

bool PresetNameEditor::begin(const String& base) {
  showEditor(true);
  if (name_) {
    Message focus("requestFocus");
    if (auto subject = queryReference<ISubject>(name_)) subject->signal(focus);
  }
  state_ = kNaming;
  String proposal;
  // When no free name is found, the field gets base as given, even if that is empty.
  if (!list_.proposeName(base.isEmpty() ? String("Preset") : base, proposal)) proposal = base;
  if (name_) name_->setValue(Variant(proposal), false);
  return true;
}

bool PresetNameEditor::finish(Component& target) {
  if (state_ != kNaming) return false;
  // Leaving kNaming before the write makes a finish called again during writePreset return false
  // instead of saving twice.
  state_ = kSaving;
  Variant value;
  const String text = name_ ? name_->getValue(value).asString() : String();
  // The editor closes whatever the save answers: there is no retry in it.
  if (!text.isEmpty()) (void)list_.writePreset(target, text);
  state_ = kIdle;
  showEditor(false);
  return true;
}

void PresetNameEditor::cancel() {
  state_ = kIdle;
  showEditor(false);
}
