#pragma once
// Shows the errors of the GUI library's scripting engine: on the main thread
// as an error alert, from any other thread (or while such an alert is
// already open) as a console line. Named "ScriptErrorReporter"; the
// scripting engine creates it by name.

#include <cstdint>

#include "core/text/string.h"
#include "params/components/component.h"

/// One error of the scripting engine.
struct ScriptError {
  int32_t kind = 0;  ///< 1 warning, 2 error, 3 exception
  String message;
  String fileName;
  int32_t line = 0;
};

class IScriptErrorReporter : public IUnknown {
 public:
  static constexpr UID iid{0xF8F3A8BD, 0x85A2, 0x460D, 0x84, 0xF8, 0x29, 0xB3, 0x77, 0x23, 0x54, 0x79};
  /// error is lent for the call.
  virtual void reportError(const ScriptError& error) = 0;

 protected:
  ~IScriptErrorReporter() = default;
};

class ScriptErrorReporter : public Component, public IScriptErrorReporter {
  DECLARE_CLASS(ScriptErrorReporter, Component)
 public:
  ScriptErrorReporter();
  ScriptErrorReporter(const ScriptErrorReporter& other) = default;

  /// IScriptErrorReporter (retained), then as Component.
  tresult queryInterface(const UID& iid, void** out) override;
  int32_t retain() override { return Component::retain(); }
  int32_t release() override { return Component::release(); }

  /// "Scripting " and the kind's word ("Warning", "Error", "Exception",
  /// nothing for any other kind), two separators, "File: " and the file
  /// name, a separator, "Line: " and the line, two separators, the message.
  /// The separator is "\n" in an alert (kind 2), " " on the console (with
  /// the error's kind as severity). Safe from any thread.
  void reportError(const ScriptError& error) override;

  /// The text of error with separator (as reportError builds it).
  static String formatError(const ScriptError& error, const char16_t* separator);
  /// True while a script error alert is shown (the process-wide guard).
  static bool isShowingAlert();
  /// Sets the guard (tests act as if an alert were open).
  static void setShowingAlert(bool state);
};
