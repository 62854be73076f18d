/*
 * Turns a script error into text and shows it in an alert or writes it to the console. A
 * process-wide atomic flag marks an open alert, so an error raised while one is running goes to
 * the console instead of stacking a second alert.
 */
#include "appshell/application/scripterrorreporter.h"

#include <atomic>

#include "core/object/objectreference.h"
#include "params/components/runtimeenvironment.h"
#include "platform/gui/ialert.h"
#include "platform/system/kernel/console.h"
#include "platform/system/systemlibrary.h"

DEFINE_CLASS(ScriptErrorReporter, Component, "ScriptErrorReporter");

namespace {
std::atomic<bool> gShowingAlert{false};
}  // namespace

ScriptErrorReporter::ScriptErrorReporter() : Component(String(u"ScriptErrorReporter"), String()) {}

tresult ScriptErrorReporter::queryInterface(const UID& iid, void** out) {
  return provideInterface<IScriptErrorReporter>(this, iid, out) ? kResultOk : Component::queryInterface(iid, out);
}

bool ScriptErrorReporter::isShowingAlert() { return gShowingAlert.load(); }

void ScriptErrorReporter::setShowingAlert(bool state) { gShowingAlert.store(state); }

String ScriptErrorReporter::formatError(const ScriptError& error, const char16_t* separator) {
  static const char16_t* const kWords[] = {u"Warning", u"Error", u"Exception"};
  String text(u"Scripting ");
  if (error.kind >= 1 && error.kind <= 3) text.appendChars(kWords[error.kind - 1]);
  text.appendChars(separator).appendChars(separator);
  text.appendChars(u"File: ").append(error.fileName);
  text.appendChars(separator);
  text.appendChars(u"Line: ").appendInt(error.line);
  text.appendChars(separator).appendChars(separator);
  text.append(error.message);
  return text;
}

void ScriptErrorReporter::reportError(const ScriptError& error) {
  if (IsMainThread() && !gShowingAlert.load()) {
    String text = formatError(error, u"\n");
    ObjectReference<IAlert> alert = createAlert();
    if (alert) {
      bool former = gShowingAlert.exchange(true);
      alert->setMessage(text.data(), AlertKind::kError);
      alert->run();
      // Puts back the value found before the alert rather than plain false, so a guard set by
      // someone else stays set.
      gShowingAlert.store(former);
      return;
    }
  }
  // Also reached on the main thread when no alert could be created, so the error still gets
  // reported.
  String text = formatError(error, u" ");
  Console::instance().reportEvent({error.kind, std::u16string(text.data(), static_cast<size_t>(text.length()))});
}
