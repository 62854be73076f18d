#include "platform/gui/services/answerscript.h"

#include <algorithm>

AnswerScript& AnswerScript::instance() {
  static AnswerScript* script = new AnswerScript;
  return *script;
}

void AnswerScript::push(const std::string& question, int32_t answer) { answers_.emplace_back(question, answer); }

int32_t AnswerScript::ask(const std::string& question, const std::string& detail, int32_t fallback) {
  if (asked_.size() >= kKept) asked_.erase(asked_.begin());
  asked_.push_back(detail.empty() ? question : question + ": " + detail);
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (it->first != question) continue;
    int32_t answer = it->second;
    answers_.erase(it);
    return answer;
  }
  return fallback;
}

bool AnswerScript::wasAsked(const std::string& entry) const {
  return std::find(asked_.begin(), asked_.end(), entry) != asked_.end();
}

void AnswerScript::clear() {
  answers_.clear();
  asked_.clear();
}
