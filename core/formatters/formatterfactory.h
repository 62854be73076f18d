#pragma once
// Framework formatters by name: a process-wide list of static factory
// records, filled by the libraries' registration functions ("System." here,
// "Media." by the DSP displays), searched before the core formatters.

#include "base/containers/vector.h"
#include "core/formatters/iformatter.h"
#include "core/object/objectreference.h"

class CString;

struct FormatterFactory {
  using CreateFunction = IFormatter* (*)(const FormatterFactory& record);

  /// Makes a new formatter (count 1, the caller's) for this record, or null
  /// when memory runs out. The formatter's name is the record's name.
  CreateFunction create;
  /// The name, a constant NUL-terminated text (lent).
  const char* name;

  /// The process-wide list of records in registration order, created on
  /// first use (thread-safe) and kept until exit. Records are lent and never
  /// removed.
  static Core::Vector<const FormatterFactory*>& getList();

  /// Appends a record (lent, must be static). Answers true when it is in the
  /// list afterwards (a record already listed is not added again); false for
  /// a record without create function or name, or when the list cannot grow.
  static bool add(const FormatterFactory& record);

  /// A new formatter for name:
  ///  1. the first record whose name equals name byte for byte creates it;
  ///  2. otherwise a core formatter of that name or range specifier
  ///     (Core::FormatterRegistryList::findFormatter) wrapped in a
  ///     CoreFormatterAdapter;
  ///  3. otherwise null. Null also when memory runs out.
  [[nodiscard]] static ObjectReference<IFormatter> createFormatter(const CString& name);
};
