/*
 * Builds a snapshot of a command table as a reference-counted tree: collection, categories,
 * commands, key bindings. One class serves all four levels, and the kind decides which interface
 * an element hands out. Each parent holds one reference to each child, so releasing the root frees
 * whatever nobody else has retained.
 */
#include "platform/gui/commandlistitem.h"

CommandListItem::CommandListItem(Kind kind, const std::u16string& title, const std::string& key)
    : kind_(kind), title_(title), key_(key) {}

CommandListItem::~CommandListItem() {
  for (CommandListItem* item : items_) item->release();
}

int32_t CommandListItem::release() {
  int32_t n = --count_;
  if (n == 0) delete this;
  return n;
}

// Each interface base may carry its own IUnknown, so the cast goes through the one matching the
// kind.
IUnknown* CommandListItem::asUnknown() const {
  auto* self = const_cast<CommandListItem*>(this);
  switch (kind_) {
    case kCollection:
      return static_cast<ICommandCollection*>(self);
    case kCategory:
      return static_cast<ICommandCategory*>(self);
    case kCommand:
      return static_cast<ICommandItem*>(self);
    default:
      return static_cast<IKeyBinding*>(self);
  }
}

tresult CommandListItem::queryInterface(const UID& iid, void** out) {
  bool match = iid == IUnknown::iid || (kind_ == kCollection && iid == ICommandCollection::iid) ||
               (kind_ == kCategory && iid == ICommandCategory::iid) ||
               (kind_ == kCommand && iid == ICommandItem::iid) || (kind_ == kBinding && iid == IKeyBinding::iid);
  if (!match) return noInterface(out);
  retain();
  *out = asUnknown();
  return kResultOk;
}

IUnknown* CommandListItem::getItem(int32_t index) const {
  if (index < 0 || index >= countItems()) return nullptr;
  // No retain here: the pointer is lent and stays good while this element holds the child.
  return items_[static_cast<size_t>(index)]->asUnknown();
}

CommandListItem* CommandListItem::add(CommandListItem* item) {
  items_.push_back(item);
  return item;
}

CommandListItem* CommandListItem::fromTable(const ICommandTable& table) {
  auto* list = new CommandListItem(kCollection, u"");
  std::vector<std::string> names;  // of the categories, in list order
  for (int32_t i = 0; i < table.countCommands(); ++i) {
    const CommandDefinition* d = table.getCommandAt(i);
    // names and the collection's items grow together, so c found in one is also the index into the
    // other.
    size_t c = 0;
    while (c < names.size() && names[c] != d->category) ++c;
    if (c == names.size()) {
      names.push_back(d->category);
      list->add(new CommandListItem(kCategory, d->displayCategory));
    }
    CommandListItem* command = list->items_[c]->add(new CommandListItem(kCommand, d->displayName));
    std::string key, category, name;
    // Scans the whole key table for each command; getKeyAt returning false past the last key ends
    // the loop.
    for (int32_t k = 0; table.getKeyAt(k, key, category, name); ++k)
      if (category == d->category && name == d->name) command->add(new CommandListItem(kBinding, u"", key));
  }
  return list;
}
