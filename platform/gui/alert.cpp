/*
 * Runs alerts without a window of its own, using one state shared by all Alert objects. A caller
 * sets a message or question and then calls run(), which records and logs the text before it looks
 * for an answer: first the queue, then the presenter, then a fixed default.
 */
#include "platform/gui/alert.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "platform/system/files/pluginmanager.h"
#include "platform/system/kernel/console.h"
#include "platform/text/utf8append.h"

namespace {

struct Script {
  std::deque<int32_t> answers;
  std::u16string lastText;
  AlertKind lastKind = AlertKind::kPlain;
  std::u16string defaultTitle;
  IUnknown* hook = nullptr;              // retained
  std::vector<IUnknown*> listeners;      // retained
  IAlertPresenter* presenter = nullptr;  // lent
};

Script& script() {
  // Created on first use and never deleted, so it stays valid while other static objects are
  // destroyed at exit.
  static Script* s = new Script;
  return *s;
}

IUnknown* makeAlert() { return static_cast<IAlert*>(new Alert); }

}  // namespace

void Alert::registerClass() { PlugInManager::instance().registerClass(kClassId, &makeAlert); }

void Alert::setDefaultTitle(const std::u16string& title) { script().defaultTitle = title; }
const std::u16string& Alert::getDefaultTitle() { return script().defaultTitle; }

void Alert::setHook(IUnknown* hook) {
  IUnknown* old = script().hook;
  // The new hook is retained before the old one is released, so setting the same hook again cannot
  // destroy it in between.
  script().hook = retainOf(hook);
  if (old) old->release();
}

IUnknown* Alert::getHook() { return script().hook; }

void Alert::addListener(IUnknown* listener) {
  // Adding a listener twice stores and retains it twice; each removeListener call undoes one of
  // these.
  if (listener) script().listeners.push_back(retainOf(listener));
}

bool Alert::removeListener(IUnknown* listener) {
  auto& list = script().listeners;
  auto it = std::find(list.begin(), list.end(), listener);
  if (it == list.end()) return false;
  list.erase(it);
  listener->release();
  return true;
}

int32_t Alert::countListeners() { return static_cast<int32_t>(script().listeners.size()); }

void Alert::setPresenter(IAlertPresenter* presenter) { script().presenter = presenter; }
IAlertPresenter* Alert::getPresenter() { return script().presenter; }

void Alert::pushAnswer(int32_t answer) { script().answers.push_back(answer); }
void Alert::clearAnswers() { script().answers.clear(); }
const std::u16string& Alert::lastText() { return script().lastText; }
AlertKind Alert::lastKind() { return script().lastKind; }

void Alert::setMessage(const char16_t* text, AlertKind kind) {
  text_ = text ? text : u"";
  kind_ = kind;
  question_ = false;
}

void Alert::setQuestion(const char16_t* text, AlertKind kind) {
  text_ = text ? text : u"";
  kind_ = kind;
  question_ = true;
}

int32_t Alert::run() {
  Script& s = script();
  s.lastText = text_;
  s.lastKind = kind_;
  // Without a window the console is where the user reads it; the kind's
  // number is the line's severity.
  Console::instance().reportEvent({static_cast<int32_t>(kind_), text_});
  if (!s.answers.empty()) {
    // The answer is copied out before pop_front destroys the element. It is returned unchecked,
    // for messages and questions alike.
    int32_t answer = s.answers.front();
    s.answers.pop_front();
    return answer;
  }
  if (s.presenter) {
    // The default title is looked up at run time, so a later setDefaultTitle also affects alerts
    // that already exist.
    const std::u16string& title = title_.empty() ? s.defaultTitle : title_;
    return s.presenter->runAlert(utf8Of(title), utf8Of(text_), kind_, question_);
  }
  return question_ ? 1 : 0;
}
