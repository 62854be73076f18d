#pragma once
// A text library dictionary of 8-bit texts as a framework object; see
// StringDictionary. In archives keys and values are stored as texts
// converted from "ASCI" (and converted back to "ASCI" on loading).

#include "core/object/object.h"
#include "core/object/objectreference.h"
#include "platform/text/istringdictionary.h"

class CStringDictionary : public Object, public ICStringDictionary {
  DECLARE_CLASS(CStringDictionary, Object)
 public:
  CStringDictionary();
  CStringDictionary(const CStringDictionary& other);

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  // ICStringDictionary
  tresult reserve(int32_t count) override { return dictionary_->reserve(count); }
  bool isEmpty() const override { return dictionary_->isEmpty(); }
  int32_t countEntries() const override { return dictionary_->countEntries(); }
  const char* getEntryKey(int32_t index) const override { return dictionary_->getEntryKey(index); }
  const char* getEntryValue(int32_t index) const override { return dictionary_->getEntryValue(index); }
  const char* lookupValue(const char* key) const override { return dictionary_->lookupValue(key); }
  tresult setEntry(const char* key, const char* value) override { return dictionary_->setEntry(key, value); }
  tresult appendEntry(const char* key, const char* value) override { return dictionary_->appendEntry(key, value); }
  tresult removeEntry(const char* key) override { return dictionary_->removeEntry(key); }
  void removeAll() override { dictionary_->removeAll(); }
  tresult copyFrom(const ICStringDictionary& other) override;
  int32_t findEntry(const char* key) const override { return dictionary_->findEntry(key); }

  // Object
  /// Another CStringDictionary: same count and byte-equal keys and values in
  /// order; anything else: identity.
  bool equals(const Object& other) const override;
  [[nodiscard]] bool load(const Storage& storage) override;
  [[nodiscard]] bool save(Storage& storage) const override;

 private:
  ObjectReference<ICStringDictionary> dictionary_;
};
