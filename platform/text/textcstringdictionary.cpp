// The text library's dictionary of 8-bit texts.

#include <cstring>
#include <string>
#include <vector>

#include "platform/text/istringdictionary.h"
#include "platform/text/unknownimplementation.h"

namespace {

// Entries stay in the order they were added, and a key is found by scanning them from the front,
// so where a key occurs twice the first entry answers. A null key or value is treated as "". The
// pointers handed out lead into the stored strings, so a caller must copy the text before the next
// change to the dictionary.
class TextCStringDictionary final : public UnknownImplementation<ICStringDictionary> {
 public:
  TextCStringDictionary() = default;

  tresult reserve(int32_t count) override {
    // The count is a hint: a value outside 1 to kMaxReserve is ignored and still answers
    // kResultOk, since the vector grows on demand.
    if (count > 0 && count <= kMaxReserve) entries_.reserve(static_cast<size_t>(count));
    return kResultOk;
  }
  bool isEmpty() const override { return entries_.empty(); }
  int32_t countEntries() const override { return static_cast<int32_t>(entries_.size()); }
  const char* getEntryKey(int32_t index) const override { return valid(index) ? entries_[index].key.c_str() : nullptr; }
  const char* getEntryValue(int32_t index) const override {
    return valid(index) ? entries_[index].value.c_str() : nullptr;
  }
  const char* lookupValue(const char* key) const override {
    int32_t i = findEntry(key);
    return i < 0 ? nullptr : entries_[i].value.c_str();
  }
  // With duplicate keys, the first entry alone gets the new value; later ones keep theirs.
  tresult setEntry(const char* key, const char* value) override {
    int32_t i = findEntry(key);
    if (i < 0) return appendEntry(key, value);
    entries_[i].value = value ? value : "";
    return kResultOk;
  }
  // Adds without looking for the key, so this is the way duplicates come about.
  tresult appendEntry(const char* key, const char* value) override {
    entries_.push_back({key ? key : "", value ? value : ""});
    return kResultOk;
  }
  // Takes out every entry with the key, duplicates included; kResultFalse means there was none.
  tresult removeEntry(const char* key) override {
    size_t before = entries_.size();
    std::erase_if(entries_, [&](const Entry& e) { return e.key == (key ? key : ""); });
    return entries_.size() != before ? kResultOk : kResultFalse;
  }
  void removeAll() override { entries_.clear(); }
  tresult copyFrom(const ICStringDictionary& other) override {
    if (&other == this) return kResultOk;
    // Filled by index rather than by key, which keeps the order and any duplicates, and swapped in
    // once other has been read to the end.
    std::vector<Entry> copy;
    int32_t n = other.countEntries();
    for (int32_t i = 0; i < n; ++i) {
      const char* k = other.getEntryKey(i);
      const char* v = other.getEntryValue(i);
      copy.push_back({k ? k : "", v ? v : ""});
    }
    entries_ = std::move(copy);
    return kResultOk;
  }
  int32_t findEntry(const char* key) const override {
    const char* k = key ? key : "";
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].key == k) return static_cast<int32_t>(i);
    return -1;
  }

 private:
  static constexpr int32_t kMaxReserve = 1 << 16;
  struct Entry {
    std::string key;
    std::string value;
  };
  ~TextCStringDictionary() = default;
  bool valid(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < entries_.size(); }

  std::vector<Entry> entries_;
};

}  // namespace

ICStringDictionary* CreateCStringDictionary() { return new TextCStringDictionary; }
