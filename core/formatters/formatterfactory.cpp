/*
 * Finds a formatter's maker by name in a list of lent records, and falls back to wrapping a core
 * formatter in an adapter. A record must be added before its name is asked for, or the lookup
 * passes on to the core list.
 */
#include "core/formatters/formatterfactory.h"

#include <cstring>
#include <new>

#include "base/formatters/formatterregistrylist.h"
#include "core/formatters/coreformatteradapter.h"
#include "core/text/cstring.h"

Core::Vector<const FormatterFactory*>& FormatterFactory::getList() {
  static Core::Vector<const FormatterFactory*> list(5);
  return list;
}

bool FormatterFactory::add(const FormatterFactory& record) {
  if (!record.create || !record.name) return false;
  auto& list = getList();
  // Compares addresses, not names: a second record with a name already listed is appended, but
  // createFormatter stops at the first.
  if (list.contains(&record)) return true;
  return list.add(&record);
}

ObjectReference<IFormatter> FormatterFactory::createFormatter(const CString& name) {
  const char* text = name.str();
  for (const FormatterFactory* record : getList())
    if (std::strcmp(record->name, text) == 0) return adoptReference(record->create(*record));

  Core::Formatter* core = Core::FormatterRegistryList::instance().findFormatter(text);
  if (!core) return nullptr;
  CoreFormatterAdapter* adapter = new (std::nothrow) CoreFormatterAdapter(core);
  return adoptReference(adapter ? adapter->asFormatter() : nullptr);
}
