/*
 * Keeps command definitions, key assignments and the list of handlers that carry commands out. A
 * key press goes through normalizeKey to a binding, and from there runCommand offers the command
 * to the handlers in the order they were added until one takes it. Every key is normalised before
 * it is stored or looked up, so different spellings of one key meet in the same map entry. Command
 * files are checked as a whole before they change the table, and saving writes the key assignments
 * back in the same XML form. Definitions and bindings are separate: a key may name a command that
 * is not defined.
 */
#include "platform/gui/commandtable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/gui/xmldocumentreader.h"
#include "platform/system/files/filereplacer.h"
#include "platform/text/textcodec.h"

namespace {

constexpr int32_t kMaxText = 256;
constexpr size_t kMaxKeyLength = 16;

// Null compares equal to an empty string.
bool sameText(const char* a, const char* b) { return std::strcmp(a ? a : "", b ? b : "") == 0; }

std::u16string display(const std::string& text) {
  std::u16string out;
  // Text that is not valid UTF-8 gives an empty display text rather than a failed load.
  if (!TextCodec::decode(TextEncoding::UTF8, text, out)) out.clear();
  return out;
}

bool readFlags(const XmlElement& e, int32_t& flags) {
  const std::string* text = e.attribute("flags");
  // A missing attribute is fine and leaves flags as the caller set it.
  if (!text) return true;
  char* end = nullptr;
  long value = std::strtol(text->c_str(), &end, 10);
  // *end refuses trailing characters such as "12x". Empty text needs its own test, because strtol
  // then stops at the terminator and *end is already 0.
  if (text->empty() || *end || value < INT32_MIN || value > INT32_MAX) return false;
  flags = static_cast<int32_t>(value);
  return true;
}

// text as an attribute value; false for a control character XML cannot
// carry.
bool escape(const std::string& text, std::string& out) {
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      // Tabs and line breaks go out as character references, since an XML parser turns literal
      // ones in an attribute value into spaces.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        // Without the unsigned cast, UTF-8 bytes from 0x80 up would be negative where char is
        // signed and be refused as control characters. On false, out keeps the part already
        // appended, so callers must drop it.
        if (static_cast<unsigned char>(c) < 0x20) return false;
        out += c;
    }
  }
  return true;
}

}  // namespace

CommandTable& CommandTable::instance() {
  static CommandTable* table = new CommandTable;
  return *table;
}

ICommandTable* GetCommandTable() { return &CommandTable::instance(); }

CommandTable::~CommandTable() {
  std::vector<ICommandTableHandler*> handlers;
  // The list is emptied before any release, so a handler that calls removeHandler from its own
  // clean-up finds nothing and is not released twice.
  handlers.swap(handlers_);
  for (ICommandTableHandler* h : handlers) h->release();
}

tresult CommandTable::queryInterface(const UID& iid, void** out) {
  if (!out) return kInvalidArgument;
  return lendInterface<ICommandTable>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool CommandTable::runCommand(const CommandDescription& command, int32_t mode) {
  if (mode != kCheck && mode != kExecute) return false;
  CommandDescription record = command;
  // Handlers get empty strings instead of null for category and name, and checkOnly follows mode
  // whatever the caller put there.
  record.category = command.category ? command.category : "";
  record.name = command.name ? command.name : "";
  record.checkOnly = mode == kCheck;
  // A handler may add or remove handlers while it runs: walk a retained copy.
  std::vector<ICommandTableHandler*> handlers = handlers_;
  // The extra reference keeps a handler alive until the walk ends, even if another one removes it
  // meanwhile; it is then still asked in this walk.
  for (ICommandTableHandler* h : handlers) h->retain();
  bool handled = false;
  for (ICommandTableHandler* h : handlers) {
    if (h->interpretCommand(record)) {
      handled = true;
      break;
    }
  }
  for (ICommandTableHandler* h : handlers) h->release();
  // kCheck tells whether a handler accepted the command; kExecute returns true even when none did.
  return mode == kExecute ? true : handled;
}

bool CommandTable::addHandler(ICommandTableHandler* handler) {
  // A handler is listed at most once, so the single retain here is balanced by the single release
  // in removeHandler.
  if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return false;
  handlers_.push_back(handler);
  handler->retain();
  return true;
}

bool CommandTable::removeHandler(ICommandTableHandler* handler) {
  auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it == handlers_.end()) return false;
  // The entry goes before the release, which may destroy the handler, so the list never holds a
  // dead pointer.
  handlers_.erase(it);
  handler->release();
  return true;
}

// Splits at each '+': every part before the last must be a modifier, in any letter case and order.
// Found modifiers are only flagged, then written back in table order, so "shift+ctrl+s" becomes
// "Ctrl+Shift+S". out is written on success only.
bool CommandTable::normalizeKey(const char* key, std::string& out) {
  if (!key || !*key) return false;
  static const char* const kModifiers[] = {"Ctrl", "Alt", "Shift", "Meta"};
  bool have[4] = {false, false, false, false};
  std::string text = key;
  std::string last;
  size_t start = 0;
  while (true) {
    // A lone '+' at the end is the key itself ("Ctrl++").
    if (text.compare(start, std::string::npos, "+") == 0) {
      // In "Ctrl++" the first '+' ends the modifier and start becomes 5; the remaining "+" is
      // taken as the key here, before the search below could treat it as a separator.
      last.assign(1, '+');
      break;
    }
    size_t plus = text.find('+', start);
    if (plus == std::string::npos) {
      last = text.substr(start);
      break;
    }
    std::string part = text.substr(start, plus - start);
    bool known = false;
    for (int i = 0; i < 4; ++i) {
      if (part.size() != std::strlen(kModifiers[i])) continue;
      bool same = true;
      for (size_t k = 0; k < part.size() && same; ++k)
        same = std::tolower(static_cast<unsigned char>(part[k])) == std::tolower(kModifiers[i][k]);
      if (!same) continue;
      if (have[i]) return false;
      have[i] = known = true;
    }
    if (!known) return false;
    start = plus + 1;
  }
  // "Ctrl+" ends here: nothing follows the modifier, so last is empty.
  if (last.empty() || last.size() > kMaxKeyLength) return false;
  for (char c : last)
    if (c <= ' ' || c > '~') return false;
  // Longer key names keep their letter case, so "f1" and "F1" are two different keys.
  if (last.size() == 1) last[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(last[0])));
  std::string result;
  for (int i = 0; i < 4; ++i)
    if (have[i]) result += std::string(kModifiers[i]) + "+";
  out = result + last;
  return true;
}

// Defining a known category and name again overwrites the entry in place, so its index and the
// table order stay as they were.
bool CommandTable::defineCommand(const CommandDefinition& definition) {
  if (definition.category.empty() || definition.name.empty()) return false;
  for (CommandDefinition& d : commands_) {
    if (d.category == definition.category && d.name == definition.name) {
      d = definition;
      return true;
    }
  }
  commands_.push_back(definition);
  return true;
}

const CommandDefinition* CommandTable::findCommand(const char* category, const char* name) const {
  // defineCommand refuses empty texts, so a null or empty argument finds nothing.
  for (const CommandDefinition& d : commands_)
    if (sameText(d.category.c_str(), category) && sameText(d.name.c_str(), name)) return &d;
  return nullptr;
}

const CommandDefinition* CommandTable::getCommandAt(int32_t index) const {
  if (index < 0 || index >= countCommands()) return nullptr;
  // Points into commands_: adding a definition may move the storage, and clearCommands ends it, so
  // don't keep the pointer across either.
  return &commands_[static_cast<size_t>(index)];
}

void CommandTable::clearCommands() {
  commands_.clear();
  keys_.clear();
  scheme_.clear();
}

bool CommandTable::assignKey(const char* key, const char* category, const char* name) {
  std::string normal;
  if (!normalizeKey(key, normal) || !category || !*category || !name || !*name) return false;
  // A key has one binding, and assigning it again replaces the old one. A command may have several
  // keys.
  keys_[normal] = {category, name};
  return true;
}

bool CommandTable::removeKey(const char* key) {
  std::string normal;
  return normalizeKey(key, normal) && keys_.erase(normal) > 0;
}

bool CommandTable::findKey(const char* key, std::string& category, std::string& name) const {
  std::string normal;
  if (!normalizeKey(key, normal)) return false;
  auto it = keys_.find(normal);
  if (it == keys_.end()) return false;
  category = it->second.category;
  name = it->second.name;
  return true;
}

bool CommandTable::runKey(const char* key) {
  // findKey copies the texts into these locals, so the pointers passed on stay valid even if a
  // handler reassigns or removes the key while it runs.
  std::string category, name;
  if (!findKey(key, category, name)) return false;
  CommandDescription command{category.c_str(), name.c_str(), nullptr, false};
  return runCommand(command, kExecute);
}

bool CommandTable::getKeyAt(int32_t index, std::string& key, std::string& category, std::string& name) const {
  if (index < 0 || index >= countKeys()) return false;
  // Indexes follow the sorted order of the normalised keys. Reaching one steps through the map
  // from its start, so the cost grows with index.
  auto it = std::next(keys_.begin(), index);
  key = it->first;
  category = it->second.category;
  name = it->second.name;
  return true;
}

void CommandTable::getKeyFileType(FileTypeInfo& out) const { out = {"Key Commands", "keys", "text/xml", 0, 0}; }

// Works in two passes: the first collects definitions and normalised keys in local lists and
// returns false at the first bad entry, the second applies them. A refused file therefore leaves
// the table untouched.
bool CommandTable::loadCommands(const FileLocation& location, int32_t flags) {
  XmlDocumentReader::Limits limits;
  limits.maxValueLength = kMaxText;
  XmlElement root;
  if (!XmlDocumentReader::read(location, root, limits) || root.name != "CommandTable") return false;

  // Everything is checked before anything changes.
  std::vector<CommandDefinition> definitions;
  std::vector<std::pair<std::string, Binding>> keys;
  for (const XmlElement& category : root.children) {
    if (category.name != "Category") continue;
    const std::string* categoryName = category.attribute("name");
    if (!categoryName || categoryName->empty()) return false;
    for (const XmlElement& command : category.children) {
      if (command.name != "Command") continue;
      const std::string* name = command.attribute("name");
      if (!name || name->empty()) return false;
      CommandDefinition d;
      d.category = *categoryName;
      d.name = *name;
      d.displayCategory = display(d.category);
      d.displayName = display(d.name);
      if (!readFlags(command, d.flags)) return false;
      definitions.push_back(std::move(d));
      if (const std::string* key = command.attribute("key")) {
        std::string normal;
        if (!normalizeKey(key->c_str(), normal)) return false;
        keys.push_back({normal, {*categoryName, *name}});
      }
    }
  }
  // Only the keys are dropped; existing definitions stay and are merged with those from the file.
  if (flags & kReplaceKeys) keys_.clear();
  for (const CommandDefinition& d : definitions) defineCommand(d);
  // If the file gives one key to two commands, the later one wins.
  for (auto& [key, binding] : keys) keys_[key] = binding;
  // A file without a scheme attribute clears the current name.
  scheme_ = root.attributeOr("scheme", "");
  return true;
}

// Writes only commands that have a key, and not their flags. A command with two keys appears as
// two Command elements, which loadCommands reads back as one definition with both keys.
bool CommandTable::saveKeys(const FileLocation& location) const {
  // Grouped by category, categories in the order their first key sorts.
  std::vector<std::string> categories;
  for (const auto& [key, binding] : keys_)
    if (std::find(categories.begin(), categories.end(), binding.category) == categories.end())
      categories.push_back(binding.category);
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CommandTable";
  if (!scheme_.empty()) {
    text += " scheme=\"";
    if (!escape(scheme_, text)) return false;
    text += "\"";
  }
  text += ">\n";
  for (const std::string& category : categories) {
    text += "  <Category name=\"";
    if (!escape(category, text)) return false;
    text += "\">\n";
    for (const auto& [key, binding] : keys_) {
      if (binding.category != category) continue;
      text += "    <Command name=\"";
      if (!escape(binding.name, text)) return false;
      text += "\" key=\"";
      escape(key, text);  // visible ASCII only: never refused
      text += "\"/>\n";
    }
    text += "  </Category>\n";
  }
  text += "</CommandTable>\n";
  // The file is touched only once the whole text is built, so a text that escape refuses leaves
  // the old file as it was.
  return FileReplacer::replace(location, text.data(), text.size());
}
