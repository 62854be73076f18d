/*
 * Gathers command rows in one process-wide list and later turns each entry into a definition with
 * translated display texts. Adding stores just the pointers, and translation waits until
 * registration.
 */
#include "appshell/commands/staticcommandlist.h"

#include "core/object/translatedstring.h"
#include "platform/gui/icommandtable.h"

namespace {

std::u16string translated(const char* text) {
  // Looked up per call: the texts are not static records of their own.
  TranslatedString record("Command", text);
  // The text is copied out because the record ends with this function.
  const String& t = record.getText();
  return std::u16string(t.data(), static_cast<size_t>(t.length()));
}

}  // namespace

std::vector<StaticCommandList::Entry>& StaticCommandList::entries() {
  // Never deleted, so the list stays usable while static objects are destroyed at exit.
  static std::vector<Entry>* list = new std::vector<Entry>;
  return *list;
}

void StaticCommandList::add(const char* category, const char* name, int32_t flags, const char* argument) {
  if (!name || !*name || !isListed(flags, kDevelopmentBuild)) return;
  // A null category becomes "" here, while a null argument is replaced at registration.
  entries().push_back({category ? category : "", name, argument, flags});
}

void StaticCommandList::registerCommands() {
  ICommandTable* table = GetCommandTable();
  for (const Entry& e : entries()) {
    CommandDefinition d;
    d.category = e.category;
    d.name = e.name;
    d.argument = e.argument ? e.argument : "";
    d.displayCategory = translated(e.category);
    d.displayName = translated(e.name);
    d.flags = e.flags;
    table->defineCommand(d);
  }
}

int32_t StaticCommandList::count() { return static_cast<int32_t>(entries().size()); }

void StaticCommandList::clear() { entries().clear(); }
