#pragma once

#include "base/containers/vector.h"
#include "base/formatters/formatter.h"

namespace Core {

/**
 * The list of core formatters by name.
 *
 * A list starts with the built-in formatters "int", "float", "percent",
 * "percent.1" and "percent.2", in that order; further formatters are added
 * by explicit registration calls at start-up (never from static initialisers).
 * Lookup is by exact, case-sensitive name in registration order. A specifier with
 * range labels ("gain/Off", "gain/~/Max") makes a RangeFormatter on demand,
 * which the list owns and registers under the whole specifier, so the next lookup
 * of the same specifier finds the same object.
 *
 * Ownership: registered formatters are lent to the list and must outlive it
 * (they are static objects); range formatters made by the list are owned by
 * it and deleted with it. Formatters handed out by findFormatter are lent.
 */
class FormatterRegistryList {
 public:
  /** The process-wide list, created on first use (thread-safe) and kept until exit. */
  static FormatterRegistryList& instance();

  /** A list holding the built-in formatters (tests make their own). */
  FormatterRegistryList();
  ~FormatterRegistryList();

  FormatterRegistryList(const FormatterRegistryList&) = delete;
  FormatterRegistryList& operator=(const FormatterRegistryList&) = delete;

  /**
   * Appends a formatter (lent). Answers true when it is in the list
   * afterwards (adding the same object twice keeps one entry); false for
   * null or when the list cannot grow.
   */
  [[nodiscard]] bool add(Formatter* formatter);

  /**
   * The formatter for a name or range specifier (lent), or null: for an empty or
   * null specifier, an unknown name without "/", a specifier whose base name (before
   * the first "/") is unknown or empty, or when memory runs out. Range
   * labels are the first two non-empty pieces after the base name; "~"
   * stands for no label.
   */
  Formatter* findFormatter(const char* specifier);

  int count() const noexcept { return registered.count(); }
  /** The formatter at the index in registration order (lent), or null. */
  Formatter* at(int index) const noexcept { return registered.at(index); }

 private:
  Vector<Formatter*> registered;
  Vector<Formatter*> owned;

  Formatter* findRegistered(const char* name) const noexcept;
  Formatter* makeRangeFormatter(const char* specifier);
};

}  // namespace Core
