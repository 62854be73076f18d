// The text library's dictionary of UTF-16 texts.

#include <vector>

#include "platform/text/istringdictionary.h"
#include "platform/text/textlibrary.h"
#include "platform/text/unknownimplementation.h"

namespace {

// Entries keep the order in which they were appended, and each holds one reference to its key and
// one to its value. The getters and lookupValue hand out those pointers without retaining them, so
// a caller that keeps a text beyond the entry's life needs its own reference.
class TextStringDictionary final : public UnknownImplementation<IStringDictionary> {
 public:
  TextStringDictionary() = default;

  tresult reserve(int32_t count) override {
    // A hint only: a count outside 1 to kMaxReserve is ignored and still answers kResultOk, and
    // the vector grows as needed.
    if (count > 0 && count <= kMaxReserve) entries_.reserve(static_cast<size_t>(count));
    return kResultOk;
  }
  bool isEmpty() const override { return entries_.empty(); }
  int32_t countEntries() const override { return static_cast<int32_t>(entries_.size()); }
  IString* getEntryKey(int32_t index) const override { return valid(index) ? entries_[index].key : nullptr; }
  IString* getEntryValue(int32_t index) const override { return valid(index) ? entries_[index].value : nullptr; }
  IString* lookupValue(const IString& key) const override {
    int32_t i = findEntry(key);
    return i < 0 ? nullptr : entries_[i].value;
  }
  tresult setEntry(const IString& key, const IString& value) override {
    int32_t i = findEntry(key);
    if (i < 0) return appendEntry(key, value);
    // The new value is retained before the old one is released; when both are the same object, the
    // other order could destroy it in between.
    IString* v = share(value);
    entries_[i].value->release();
    entries_[i].value = v;
    return kResultOk;
  }
  tresult appendEntry(const IString& key, const IString& value) override {
    // No search for an existing key, so duplicates are possible; findEntry then answers the first
    // of them.
    entries_.push_back({share(key), share(value)});
    return kResultOk;
  }
  tresult removeEntry(const IString& key) override {
    bool found = false;
    // Runs backwards and does not stop at the first match, so duplicates go too. Erasing index 2
    // of 3 moves nothing that is still to be visited, as only 1 and 0 remain.
    for (size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].key->compare(key, 0) == 0) {
        entries_[i].release();
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
      }
    }
    return found ? kResultOk : kResultFalse;
  }
  void removeAll() override {
    for (Entry& e : entries_) e.release();
    entries_.clear();
  }
  tresult copyFrom(const IStringDictionary& other) override {
    if (&other == this) return kResultOk;
    // Read everything first, so that other may be any implementation.
    std::vector<Entry> copy;
    int32_t n = other.countEntries();
    copy.reserve(n > 0 ? static_cast<size_t>(n) : 0);
    for (int32_t i = 0; i < n; ++i) {
      IString* k = other.getEntryKey(i);
      IString* v = other.getEntryValue(i);
      // A missing key or value becomes the empty text, so the pointers in an entry can be used
      // without a null check.
      copy.push_back({k ? share(*k) : retainOf(GetEmptyString()), v ? share(*v) : retainOf(GetEmptyString())});
    }
    // The old entries go only after the copy holds its own references, so texts found in both
    // dictionaries survive.
    removeAll();
    entries_ = std::move(copy);
    return kResultOk;
  }
  int32_t findEntry(const IString& key) const override {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].key->compare(key, 0) == 0) return static_cast<int32_t>(i);
    return -1;
  }

 private:
  static constexpr int32_t kMaxReserve = 1 << 16;

  // Has no destructor: erasing or clearing entries drops no references, so release() must be
  // called first. In return, vectors of entries can move without touching the counts.
  struct Entry {
    IString* key;
    IString* value;
    void release() {
      key->release();
      value->release();
    }
  };

  ~TextStringDictionary() { removeAll(); }

  // Texts are shared, never edited by the dictionary: a holder that edits its
  // text in place only does so while it holds the sole reference.
  static IString* share(const IString& text) {
    IString* t = const_cast<IString*>(&text);
    t->retain();
    return t;
  }
  bool valid(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < entries_.size(); }

  std::vector<Entry> entries_;
};

}  // namespace

IStringDictionary* CreateStringDictionary() { return new TextStringDictionary; }
