#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/text/cstring.h"

class IParameter;
class UniversalComponent;

/// The parameters a device's value records named, by path. Every record
/// names its parameter by path, and walking the tree for it compares names
/// at every level; a speaker sends the same paths over and over, so each
/// path is walked once and from then on found here, together with the path
/// as text, so that a record costs neither a walk nor a new text.
///
/// Owns its table (made on the first find, grown as paths come, at most
/// kMostPaths of them) and the texts in it. Holds no parameter: an entry is
/// a lent pointer that counts only while the shape of the trees
/// (ObjectNode::getShapeVersion) is what it was when the entry was made and
/// the root is the one the table was filled from. Any node or parameter
/// removed, inserted or renamed anywhere changes the shape, and every entry
/// is forgotten. A parameter renamed in place is caught by comparing its
/// name. A table that cannot grow (no memory) or is full forgets what it
/// holds and starts again: a find never fails for want of room. GUI thread
/// only.
class ParamPathCache {
 public:
  /// The most paths kept at once; a device naming more starts the table
  /// again (a tree has fewer parameters, so only a device naming the same
  /// parameters in many spellings gets there).
  static constexpr uint32_t kMostPaths = 4096;

  ParamPathCache();
  ~ParamPathCache();
  ParamPathCache(const ParamPathCache&) = delete;
  ParamPathCache& operator=(const ParamPathCache&) = delete;

  /// root->findParameterByPath(path) (lent; null when nothing has the
  /// path), from the table when the path was found before under the same
  /// shape. text becomes the path as a CString (shared with the table's
  /// when it has one).
  IParameter* find(const UniversalComponent* root, std::string_view path, CString& text);

  /// How many finds walked the tree (the rest came from the table).
  uint64_t countWalks() const { return walks_; }

 private:
  struct Entry {
    uint64_t hash = 0;
    IParameter* parameter = nullptr;  // null: a free slot
    CString text;
  };
  static constexpr uint32_t kFirstSlots = 16;

  IParameter* walk(const UniversalComponent* root, std::string_view path, CString& text);
  void forget();
  bool grow();
  Entry* slotFor(uint64_t hash, std::string_view path) const;

  std::unique_ptr<Entry[]> entries_;
  uint32_t slots_ = 0;  // a power of two, or 0 without a table
  uint32_t used_ = 0;
  const UniversalComponent* root_ = nullptr;
  uint64_t version_ = 0;
  uint64_t walks_ = 0;
};
