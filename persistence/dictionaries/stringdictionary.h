#pragma once
// A text library dictionary of UTF-16 texts as a framework object: it can be
// a member, a value in an attribute list and an archive entry. Every
// IStringDictionary call is forwarded to the wrapped dictionary.
//
// Archive form: an unnamed queue of Association objects ("key", "value") in
// the dictionary's order.

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "platform/text/istringdictionary.h"

class StringDictionary : public Object, public IStringDictionary {
  DECLARE_CLASS(StringDictionary, Object)
 public:
  /// An empty dictionary.
  StringDictionary();
  /// A dictionary with a copy of other's entries.
  StringDictionary(const StringDictionary& other);

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // --- String conveniences ---
  /// The value of key, or the empty text when there is none.
  String lookup(const String& key) const { return String(dictionary_->lookupValue(*key.getText())); }
  void set(const String& key, const String& value) { dictionary_->setEntry(*key.getText(), *value.getText()); }
  String keyAt(int32_t index) const { return String(dictionary_->getEntryKey(index)); }
  String valueAt(int32_t index) const { return String(dictionary_->getEntryValue(index)); }

  // IStringDictionary
  tresult reserve(int32_t count) override { return dictionary_->reserve(count); }
  bool isEmpty() const override { return dictionary_->isEmpty(); }
  int32_t countEntries() const override { return dictionary_->countEntries(); }
  IString* getEntryKey(int32_t index) const override { return dictionary_->getEntryKey(index); }
  IString* getEntryValue(int32_t index) const override { return dictionary_->getEntryValue(index); }
  IString* lookupValue(const IString& key) const override { return dictionary_->lookupValue(key); }
  tresult setEntry(const IString& key, const IString& value) override { return dictionary_->setEntry(key, value); }
  tresult appendEntry(const IString& key, const IString& value) override {
    return dictionary_->appendEntry(key, value);
  }
  tresult removeEntry(const IString& key) override { return dictionary_->removeEntry(key); }
  void removeAll() override { dictionary_->removeAll(); }
  tresult copyFrom(const IStringDictionary& other) override;
  int32_t findEntry(const IString& key) const override { return dictionary_->findEntry(key); }

  // Object
  /// Another StringDictionary: same entries in the same order
  /// (case-sensitive); anything else: identity.
  bool equals(const Object& other) const override;
  /// Removes all entries, then appends the key and value of every
  /// Association queued under the empty name (other objects are skipped);
  /// true.
  [[nodiscard]] bool load(const Storage& storage) override;
  /// Queues one Association per entry under the empty name; true.
  [[nodiscard]] bool save(Storage& storage) const override;

 private:
  ObjectReference<IStringDictionary> dictionary_;
};
