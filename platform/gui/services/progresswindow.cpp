/*
 * Keeps the state of one progress window and reports changes to it in two directions: to a journal
 * of text entries and to the display's presenter. Most setters store a value, log it and call
 * update(), which reaches the presenter only while the window is presented. Level 0 decides that:
 * its first begin presents the window, its last end or close() hides it. nextStep() moves the
 * count on and asks the AnswerScript whether the user cancels, which leads into hitCancel() and
 * its signal. The journal and the presenter are shared by every window of the process.
 */
#include "platform/gui/services/progresswindow.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "platform/gui/services/answerscript.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/textcodec.h"

namespace {

IProgressPresenter* gPresenter = nullptr;  // lent

// Never deleted, so a window that goes during static teardown can still reach the list.
std::vector<std::string>& entries() {
  static auto* list = new std::vector<std::string>;
  return *list;
}

std::string utf8(const std::u16string& text) {
  // One UTF-16 unit needs at most three UTF-8 bytes; a surrogate pair takes four for its two
  // units.
  std::string out(text.size() * 3 + 1, '\0');
  int32_t n = TextCodec::encode(TextEncoding::UTF8, text, out.data(), static_cast<int32_t>(out.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

void replaceAll(std::u16string& text, const std::u16string& from, const std::u16string& to) {
  // The search goes on behind the inserted text, so a replacement that held the pattern would not
  // be replaced again.
  for (size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

std::u16string number(int32_t n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

void ProgressWindow::registerClasses() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IProgressWindow*>(new (std::nothrow) ProgressWindow(false)); });
  PlugInManager::instance().registerClass(kModalClassId, []() -> IUnknown* {
    return static_cast<IProgressWindow*>(new (std::nothrow) ProgressWindow(true));
  });
}

void ProgressWindow::setPresenter(IProgressPresenter* presenter) { gPresenter = presenter; }

IProgressPresenter* ProgressWindow::getPresenter() { return gPresenter; }

const std::vector<std::string>& ProgressWindow::journal() { return entries(); }

void ProgressWindow::clearJournal() { entries().clear(); }

void ProgressWindow::log(const std::string& entry) {
  std::vector<std::string>& list = entries();
  // At 1024 entries the oldest makes room, so the list never grows past kKept.
  if (list.size() >= kKept) list.erase(list.begin());
  list.push_back(entry);
}

ProgressWindow::~ProgressWindow() {
  // The presenter must let go of the window while its members still exist.
  hide();
  releaseAndClear(owner_);
}

void ProgressWindow::update() {
  if (presented_ && gPresenter) gPresenter->updateProgress(*this);
}

void ProgressWindow::hide() {
  if (!presented_) return;
  // Cleared before the presenter is called, so a hide or update coming back from it does nothing.
  presented_ = false;
  if (gPresenter) gPresenter->hideProgress(*this);
}

void ProgressWindow::setOwner(IUnknown* owner) {
  // Retained before the old owner is released: setting the same owner again must not drop its last
  // count.
  if (owner) owner->retain();
  releaseAndClear(owner_);
  owner_ = owner;
}

void ProgressWindow::setLevels(int32_t count) {
  // The upper limit keeps every accepted level a valid index into texts_ and fractions_.
  levels_ = std::clamp(count, 1, kMaxLevels);
  log("levels " + std::to_string(levels_));
  update();
}

void ProgressWindow::setTotal(int32_t total) {
  total_ = std::max(total, 1);
  log("total " + std::to_string(total_));
  update();
}

void ProgressWindow::setTitle(const char16_t* title) {
  title_ = title ? title : u"";
  log("title " + utf8(title_));
  update();
}

void ProgressWindow::setCancelEnabled(bool state) {
  cancelEnabled_ = state;
  log(state ? "cancel on" : "cancel off");
  update();
}

void ProgressWindow::beginModal() { log("modal begin"); }

void ProgressWindow::endModal() { log("modal end"); }

void ProgressWindow::beginProgress(int32_t level) {
  if (level < 0 || level >= levels_) return;
  // Counted without a presenter too, so isShown() also holds headless.
  if (level == 0) ++shownDepth_;
  log("begin " + std::to_string(level));
  // Nested begins present the window once; a presenter installed in between gets it at the next
  // begin of level 0.
  if (level == 0 && !presented_ && gPresenter) {
    presented_ = true;
    gPresenter->showProgress(*this);
  }
}

void ProgressWindow::endProgress(int32_t level) {
  if (level < 0 || level >= levels_) return;
  if (level == 0 && shownDepth_ > 0) --shownDepth_;
  log("end " + std::to_string(level));
  // After two begins of level 0 the first end leaves depth 1 and the window stays.
  if (shownDepth_ == 0) hide();
}

std::string ProgressWindow::getShownTitle() const {
  // Works on a copy, so title_ keeps its placeholders for the next step. With step 3 of 8,
  // "%(1)/%(2)" reads "3/8".
  std::u16string shown = title_;
  replaceAll(shown, u"%(1)", number(step_));
  replaceAll(shown, u"%(2)", number(total_));
  return utf8(shown);
}

std::string ProgressWindow::getText(int32_t level) const {
  return level >= 0 && level < levels_ ? utf8(texts_[static_cast<size_t>(level)]) : std::string();
}

double ProgressWindow::getFraction(int32_t level) const {
  return level >= 0 && level < levels_ ? fractions_[static_cast<size_t>(level)] : 0.0;
}

void ProgressWindow::nextStep() {
  // Raised before the title is built, so the first call shows step 1.
  ++step_;
  std::string shown = getShownTitle();
  log("step " + std::to_string(step_) + ": " + shown);
  update();
  if (AnswerScript::instance().ask("progressCancel", shown, 0) != 0) hitCancel();
}

void ProgressWindow::setText(int32_t level, const char16_t* text) {
  if (level < 0 || level >= levels_) return;
  texts_[static_cast<size_t>(level)] = text ? text : u"";
  log("text " + std::to_string(level) + ": " + utf8(texts_[static_cast<size_t>(level)]));
  update();
}

void ProgressWindow::setProgress(int32_t level, double fraction, bool indeterminate) {
  if (level < 0 || level >= levels_) return;
  // Fractions are held to the range, 1.7 becoming 1; -1 is kept apart as the mark for
  // indeterminate.
  double shown = indeterminate ? -1.0 : std::clamp(fraction, 0.0, 1.0);
  // NaN passes through clamp, because every comparison with it is false, and is the one value
  // unequal to itself.
  if (!(shown == shown)) shown = 0;  // NaN
  fractions_[static_cast<size_t>(level)] = shown;
  update();
  char text[32];
  std::snprintf(text, sizeof text, "%g", shown);
  log("progress " + std::to_string(level) + ": " + text);
}

void ProgressWindow::hitCancel() {
  // Cancel takes effect once: a second hit neither logs nor signals again.
  if (!cancelEnabled_ || canceled_) return;
  canceled_ = true;
  log("cancel");
  update();
  // The click comes in through the run loop, as a real one would.
  signalNamed("cancelButtonHit", true);
}

void ProgressWindow::close() {
  // Drops all open begins at once, however deeply they were nested.
  shownDepth_ = 0;
  hide();
  releaseAndClear(owner_);
  log("close");
}
