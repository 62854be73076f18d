#include "platform/gui/alert.h"

#include <deque>
#include <string>
#include <vector>

#include "platform/system/files/pluginmanager.h"
#include "platform/system/systemlibrary.h"
#include "platform/text/textcodec.h"

namespace {

struct Script {
  std::deque<int32_t> answers;
  std::u16string lastText;
  int32_t lastKind = 0;
};

Script& script() {
  static Script* s = new Script;
  return *s;
}

IUnknown* makeAlert() { return static_cast<IAlert*>(new Alert); }

}  // namespace

void Alert::registerClass() { PlugInManager::instance().registerClass(kClassId, &makeAlert); }

void Alert::pushAnswer(int32_t answer) { script().answers.push_back(answer); }
void Alert::clearAnswers() { script().answers.clear(); }
const std::u16string& Alert::lastText() { return script().lastText; }
int32_t Alert::lastKind() { return script().lastKind; }

void Alert::setMessage(const char16_t* text, int32_t kind) {
  text_ = text ? text : u"";
  kind_ = kind;
  question_ = false;
}

void Alert::setQuestion(const char16_t* text, int32_t kind) {
  text_ = text ? text : u"";
  kind_ = kind;
  question_ = true;
}

int32_t Alert::run() {
  Script& s = script();
  s.lastText = text_;
  s.lastKind = kind_;
  std::vector<char> line(text_.size() * 3 + 1);
  TextCodec::encode(TextEncoding::UTF8, text_, line.data(), static_cast<int32_t>(line.size()));
  DebugPrintCString((std::string("Alert: ") + line.data() + "\n").c_str());
  if (!s.answers.empty()) {
    int32_t answer = s.answers.front();
    s.answers.pop_front();
    return answer;
  }
  return question_ ? 1 : 0;
}
