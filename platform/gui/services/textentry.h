#pragma once
// The text entry of the GUI library. With a display presenter (setPresenter)
// it is shown there; headless, and whenever an answer is queued, run asks
// the AnswerScript for a text under "enterText" (detail: the title, then
// ": " and the prompt when there is one). No answer: canceled. The text of a
// secret entry is never written to the record or the console, and its
// buffers are wiped when it is replaced and when the entry goes.

#include <string>

#include "platform/gui/services/itextentry.h"
#include "platform/gui/services/itextentrypresenter.h"
#include "platform/text/unknownimplementation.h"

class TextEntry final : public UnknownImplementation<ITextEntry> {
 public:
  TextEntry() = default;
  /// Enters the class with the plug-in manager (ITextEntry::kClassId).
  static void registerClass();
  /// The display's presenter (lent until withdrawn with null).
  static void setPresenter(ITextEntryPresenter* presenter);
  static ITextEntryPresenter* getPresenter();

  void setTitle(const char16_t* title) override { title_ = title ? title : u""; }
  void setPrompt(const char16_t* prompt) override { prompt_ = prompt ? prompt : u""; }
  void setText(const char16_t* text) override;
  const char16_t* getText() const override { return text_.c_str(); }
  void setSecret(bool secret) override { secret_ = secret; }
  bool run() override;

  bool isSecret() const { return secret_; }

 private:
  ~TextEntry() override;
  std::u16string title_;
  std::u16string prompt_;
  std::u16string text_;
  bool secret_ = false;
};
