/*
 * Keeps one queue of number answers, one of text answers, and a log of questions. ask and askText
 * log first, then scan their queue from the front and remove the first match, so answers to one
 * question come out in the order pushed, whatever is queued for others in between.
 */
#include "platform/gui/services/answerscript.h"

#include <algorithm>

AnswerScript& AnswerScript::instance() {
  static AnswerScript* script = new AnswerScript;
  return *script;
}

void AnswerScript::push(const std::string& question, int32_t answer) { answers_.emplace_back(question, answer); }

void AnswerScript::record(const std::string& question, const std::string& detail) {
  // With 256 entries kept, the oldest goes before the next is added, and wasAsked no longer finds
  // it unless it was logged again.
  if (asked_.size() >= kKept) asked_.erase(asked_.begin());
  // Question "openWindow" with detail "Inspector" is logged as "openWindow: Inspector", the whole
  // string wasAsked must be given.
  asked_.push_back(detail.empty() ? question : question + ": " + detail);
}

int32_t AnswerScript::ask(const std::string& question, const std::string& detail, int32_t fallback) {
  record(question, detail);
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (it->first != question) continue;
    int32_t answer = it->second;
    answers_.erase(it);
    return answer;
  }
  return fallback;
}

void AnswerScript::pushText(const std::string& question, const std::string& text) {
  texts_.emplace_back(question, text);
}

bool AnswerScript::askText(const std::string& question, const std::string& detail, std::string& out) {
  record(question, detail);
  for (auto it = texts_.begin(); it != texts_.end(); ++it) {
    if (it->first != question) continue;
    out = std::move(it->second);
    texts_.erase(it);
    return true;
  }
  return false;
}

bool AnswerScript::isQueued(const std::string& question) const {
  auto named = [&question](const auto& entry) { return entry.first == question; };
  return std::any_of(answers_.begin(), answers_.end(), named) || std::any_of(texts_.begin(), texts_.end(), named);
}

bool AnswerScript::wasAsked(const std::string& entry) const {
  return std::find(asked_.begin(), asked_.end(), entry) != asked_.end();
}

void AnswerScript::clear() {
  answers_.clear();
  texts_.clear();
  asked_.clear();
}
