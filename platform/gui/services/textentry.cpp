/*
 * Runs a text entry through the display's presenter or, when there is none or an answer is queued,
 * through the AnswerScript. Both paths fill one UTF-8 buffer, which is decoded and replaces the
 * stored text only on confirmation. Working buffers are wiped on the way out, whatever the result.
 */
#include "platform/gui/services/textentry.h"

#include <new>

#include "platform/gui/services/answerscript.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/textcodec.h"

namespace {

ITextEntryPresenter* gPresenter = nullptr;  // lent

constexpr const char* kQuestion = "enterText";

// Overwrites what a string held before it lets the memory go, so a secret
// does not linger in freed blocks.
template <class S>
void wipe(S& text) {
  // Writes through volatile must be carried out; plain ones to memory about to be dropped could be
  // optimized away.
  volatile auto* p = text.data();
  for (size_t i = 0; i < text.size(); ++i) p[i] = 0;
  text.clear();
}

std::string utf8(const std::u16string& text) {
  std::string out(text.size() * 3 + 1, '\0');
  const int32_t n = TextCodec::encode(TextEncoding::UTF8, text, out.data(), static_cast<int32_t>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

}  // namespace

void TextEntry::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<ITextEntry*>(new (std::nothrow) TextEntry); });
}

void TextEntry::setPresenter(ITextEntryPresenter* presenter) { gPresenter = presenter; }

ITextEntryPresenter* TextEntry::getPresenter() { return gPresenter; }

TextEntry::~TextEntry() { wipe(text_); }

void TextEntry::setText(const char16_t* text) {
  wipe(text_);
  text_ = text ? text : u"";
}

bool TextEntry::run() {
  std::string detail = utf8(title_);
  if (!prompt_.empty()) detail += ": " + utf8(prompt_);
  std::string entered;
  bool confirmed = false;
  AnswerScript& script = AnswerScript::instance();
  if (gPresenter && !script.isQueued(kQuestion)) {
    // The presenter starts from the present text and edits it in place.
    entered = utf8(text_);
    confirmed = gPresenter->runTextEntry(utf8(title_), utf8(prompt_), secret_, entered);
  } else {
    confirmed = script.askText(kQuestion, detail, entered);
  }
  std::u16string decoded;
  // Input that does not decode counts as canceled, so the stored text stays as it was.
  if (confirmed && !TextCodec::decode(TextEncoding::UTF8, entered, decoded)) confirmed = false;
  if (confirmed) {
    wipe(text_);
    // Swapping hands over the buffer itself, leaving no second copy of the text.
    text_.swap(decoded);
  }
  wipe(entered);
  wipe(decoded);
  return confirmed;
}
