/*
 * Reads milliseconds from a replaceable function, or from the steady clock while that function is
 * empty; the function object is never freed, so late readers still find it.
 */
#include "platform/system/kernel/systemclock.h"

#include <chrono>

namespace {
std::function<int64_t()>& source() {
  static std::function<int64_t()>* s = new std::function<int64_t()>;
  return *s;
}
}  // namespace

int64_t SystemClock::now() {
  if (const auto& s = source()) return s();
  using namespace std::chrono;
  return static_cast<int64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::setSource(std::function<int64_t()> s) { source() = std::move(s); }

bool SystemClock::hasSource() { return static_cast<bool>(source()); }
