#pragma once
// The headless alert: run() writes the text to the console and answers
// the next scripted answer, or by default 0 for a message and 1 (the
// negative answer) for a question, so an unattended run never agrees to
// anything.

#include <string>

#include "platform/gui/ialert.h"
#include "platform/gui/services/ialertpresenter.h"
#include "platform/text/unknownimplementation.h"

class Alert final : public UnknownImplementation<IAlert> {
 public:
  /// Class UID of alerts for the plug-in manager.
  static constexpr UID kClassId = kAlertClassId;
  /// Enters the alert class with the plug-in manager (once; later calls do
  /// nothing).
  static void registerClass();

  /// The title of alerts whose own title is not set (the application's
  /// title; empty at first).
  static void setDefaultTitle(const std::u16string& title);
  static const std::u16string& getDefaultTitle();
  /// The platform hooks of the alert service: one hook object and a list
  /// of listeners, kept (retained) until withdrawn. Null withdraws the hook.
  static void setHook(IUnknown* hook);
  static IUnknown* getHook();
  static void addListener(IUnknown* listener);
  /// Releases listener when it was added; false when it was not.
  static bool removeListener(IUnknown* listener);
  static int32_t countListeners();

  /// The display's presenter (lent until withdrawn with null): run() shows
  /// the alert there when no scripted answer is queued.
  static void setPresenter(IAlertPresenter* presenter);
  static IAlertPresenter* getPresenter();

  /// Queues an answer for the next run() (tests script dialogs with it).
  static void pushAnswer(int32_t answer);
  /// Drops the queued answers.
  static void clearAnswers();
  /// The text and kind of the alert run last (for tests); "" and kPlain
  /// before any.
  static const std::u16string& lastText();
  static AlertKind lastKind();

  Alert() = default;

  void setMessage(const char16_t* text, AlertKind kind) override;
  void setQuestion(const char16_t* text, AlertKind kind) override;
  void setTitle(const char16_t* title) override { title_ = title ? title : u""; }
  const char16_t* getText() const override { return text_.c_str(); }
  int32_t run() override;

 private:
  ~Alert() = default;
  std::u16string text_;
  std::u16string title_;
  AlertKind kind_ = AlertKind::kPlain;
  bool question_ = false;
};
