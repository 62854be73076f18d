#pragma once

#include "simulator/core/params/numericparam.h"

namespace Core::Portable {

// An integer parameter whose values index a list of entry texts (row type
// 2). Cast accepts 'LPar', 'NPar' and 'Para'.
//
// The entries come from the row's string table: (int)maximum + 1 of them
// when the row has a table, none without. Text is the entry at the value;
// text is read back by entry (ignoring case), else as a decimal index.
class ListParam : public NumericParam {
 public:
  // The entry list interface.
  class StringList {
   public:
    virtual ~StringList() = default;
    virtual int count() const = 0;
    // The entry at `index`, or null outside 0 to count - 1. Lent.
    virtual const char* at(int index) const = 0;
  };

  // Entries over a borrowed table of texts.
  class SharedList : public StringList {
   public:
    SharedList(const char* const* table, int count);
    int count() const override;
    const char* at(int index) const override;
    const char* const* getTable() const { return table; }

   private:
    const char* const* table;
    int entryCount;
  };

  explicit ListParam(const ParamDescriptor* row);
  ~ListParam() override;

  void* cast(TypeId type) override;

  void getString(char* buffer, int size) const override;
  void setString(const char* text, bool edit) override;

  // The entries in use: the replacement list when there is one, else the
  // row's table. Lent.
  const StringList& getEntries() const;
  // The list over the row's table. Lent.
  const SharedList& getSharedList() const { return sharedList; }

 protected:
  SharedList sharedList;
  StringList* replacement = nullptr;  // owned; nothing in this system sets one
};

}  // namespace Core::Portable
