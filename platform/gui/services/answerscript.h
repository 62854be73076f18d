#pragma once
// Where the headless GUI library's services get their answers, and the
// record of what they were asked.
//
// Each service asks under a question name of its own (listed with the
// service). A test queues answers before it acts; without a queued answer
// the service takes its headless default, one that never agrees to
// anything on the user's behalf.

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

class AnswerScript {
 public:
  /// The process's script (never destroyed).
  static AnswerScript& instance();

  /// Queues answer for the next time question is asked.
  void push(const std::string& question, int32_t answer);
  /// Records "question" (with ": detail" when detail is not empty) and
  /// answers the first answer queued for question, else fallback.
  int32_t ask(const std::string& question, const std::string& detail, int32_t fallback);
  /// Queues a text answer (a chosen file, a typed name) for question.
  void pushText(const std::string& question, const std::string& text);
  /// Records the question as ask does; true with the first text queued for
  /// question in out, false (out untouched) when none is queued.
  bool askText(const std::string& question, const std::string& detail, std::string& out);
  /// True when an answer (number or text) is queued for question: a service
  /// with a display presenter takes a queued answer before showing anything.
  bool isQueued(const std::string& question) const;

  /// What was asked, oldest first (at most kKept entries).
  const std::vector<std::string>& asked() const { return asked_; }
  /// True when an entry of asked() equals entry.
  bool wasAsked(const std::string& entry) const;
  /// Drops the queued answers and the record.
  void clear();
  static constexpr size_t kKept = 256;

 private:
  AnswerScript() = default;
  void record(const std::string& question, const std::string& detail);
  std::deque<std::pair<std::string, int32_t>> answers_;
  std::deque<std::pair<std::string, std::string>> texts_;
  std::vector<std::string> asked_;
};
