/*
 * Finds formatters by name and makes labelled ones on demand. A lookup tries the registered names
 * first; on a miss, a specifier with a slash is split into a base name and up to two labels, and
 * the new formatter wraps the registered base. Two lists hold the pointers: registered is what
 * lookups search, owned is what the destructor deletes.
 */
#include "base/formatters/formatterregistrylist.h"

#include <cstring>
#include <new>
#include <string>

#include "base/formatters/floatformatter.h"
#include "base/formatters/intformatter.h"
#include "base/formatters/percentformatter.h"
#include "base/formatters/rangeformatter.h"
#include "base/formatters/stringtokenizer.h"

namespace Core {

namespace {

// Each built-in is a function-local static, made when a list is first made.
// It then outlives every list: statics are destroyed in reverse order of completion.
Formatter* intFormatter() {
  static IntFormatter f("int");
  return &f;
}
Formatter* floatFormatter() {
  static FloatFormatter f("float");
  return &f;
}
Formatter* percentFormatter() {
  static PercentFormatter f("percent", 0);
  return &f;
}
Formatter* percent1Formatter() {
  static PercentFormatter f("percent.1", 1);
  return &f;
}
Formatter* percent2Formatter() {
  static PercentFormatter f("percent.2", 2);
  return &f;
}

}  // namespace

FormatterRegistryList& FormatterRegistryList::instance() {
  static FormatterRegistryList list;
  return list;
}

FormatterRegistryList::FormatterRegistryList() : registered(5), owned(5) {
  // The lists start with room for the built-ins.
  (void)add(intFormatter());
  (void)add(floatFormatter());
  (void)add(percentFormatter());
  (void)add(percent1Formatter());
  (void)add(percent2Formatter());
}

FormatterRegistryList::~FormatterRegistryList() {
  for (Formatter* f : owned) delete f;
}

bool FormatterRegistryList::add(Formatter* formatter) {
  if (!formatter) return false;
  // Compared by address, not by name: a second object under a taken name is still added.
  if (registered.contains(formatter)) return true;
  return registered.add(formatter);
}

Formatter* FormatterRegistryList::findRegistered(const char* name) const noexcept {
  for (Formatter* f : registered)
    if (std::strcmp(f->getName(), name) == 0) return f;
  return nullptr;
}

Formatter* FormatterRegistryList::findFormatter(const char* specifier) {
  if (!specifier || !*specifier) return nullptr;
  // Tried before any splitting, so a registered name that contains a slash is found whole.
  if (Formatter* f = findRegistered(specifier)) return f;
  return makeRangeFormatter(specifier);
}

Formatter* FormatterRegistryList::makeRangeFormatter(const char* specifier) {
  const char* slash = std::strchr(specifier, '/');
  if (!slash || slash == specifier) return nullptr;

  // The whole base name is compared: cutting it could pick another formatter.
  std::string baseName(specifier, static_cast<size_t>(slash - specifier));
  // The base name ends before the first slash, so it cannot name a formatter made here, and range
  // formatters do not nest.
  Formatter* base = findRegistered(baseName.c_str());
  if (!base) return nullptr;

  StringTokenizer tokens(slash + 1, "/");
  // The labels point into the tokenizer's copy, which lives until this method returns;
  // RangeFormatter copies them before that.
  const char* labels[2] = {nullptr, nullptr};
  for (int i = 0; i < 2; i++) {
    const char* token = tokens.nextToken();
    if (!token) break;
    // The tokenizer skips empty pieces, so "gain//Max" would make "Max" the minimum label; "~"
    // holds the place instead.
    labels[i] = std::strcmp(token, "~") == 0 ? "" : token;
  }

  RangeFormatter* range = new (std::nothrow) RangeFormatter(specifier, base, labels[0], labels[1]);
  if (!range) return nullptr;
  if (!owned.add(range)) {
    delete range;
    return nullptr;
  }
  // On failure the pointer leaves owned before the delete, or the destructor would delete it
  // again.
  if (!registered.add(range)) {
    owned.remove(range);
    delete range;
    return nullptr;
  }
  return range;
}

}  // namespace Core
