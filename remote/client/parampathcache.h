#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/text/cstring.h"

class IParameter;
class UniversalComponent;

/// The parameters a device's value records named lately, by path. Every
/// record names its parameter by path, and walking the tree for it compares
/// names at every level; a speaker sends the same few paths over and over,
/// so a path is walked once and then found here, together with the path as
/// text, so that a record costs neither a walk nor a new text.
///
/// Owns its table (a few hundred bytes, made on the first find) and the
/// texts in it. Holds no parameter: an entry is a lent pointer that counts
/// only while the shape of the trees (ObjectNode::getShapeVersion) is what
/// it was when the entry was made. Any node or parameter removed, inserted
/// or renamed anywhere changes it, and every entry is forgotten. A
/// parameter renamed in place is caught by comparing its name. GUI thread
/// only.
class ParamPathCache {
 public:
  ParamPathCache();
  ~ParamPathCache();
  ParamPathCache(const ParamPathCache&) = delete;
  ParamPathCache& operator=(const ParamPathCache&) = delete;

  /// root->findParameterByPath(path) (lent; null when nothing has the
  /// path), from the table when the path was found before. text becomes
  /// the path as a CString (shared with the table's when it has one).
  IParameter* find(const UniversalComponent* root, std::string_view path, CString& text);

 private:
  struct Entry {
    uint64_t hash = 0;
    const UniversalComponent* root = nullptr;
    IParameter* parameter = nullptr;
    CString text;
  };
  static constexpr uint32_t kEntries = 32;

  std::unique_ptr<Entry[]> entries_;
  uint64_t version_ = 0;
};
