#pragma once
// The debug channel's output of one kind while one of these lives, instead
// of standard error: printed lines (kind 0) or reported warnings (kind 1).

#include <string>
#include <vector>

#include "platform/system/systemlibrary.h"

class DebugOutputLog {
 public:
  explicit DebugOutputLog(int kind = 1) : kind_(kind) { SetDebugOutputHandler(&collect, this); }
  ~DebugOutputLog() { SetDebugOutputHandler(nullptr, nullptr); }
  DebugOutputLog(const DebugOutputLog&) = delete;
  DebugOutputLog& operator=(const DebugOutputLog&) = delete;

  std::vector<std::string> lines;

 private:
  static void collect(int kind, const void*, const char* text, void* context) {
    auto* log = static_cast<DebugOutputLog*>(context);
    if (kind == log->kind_) log->lines.emplace_back(text);
  }

  int kind_;
};
