#pragma once

#include <cstdint>
#include <memory>

#include "core/text/cstring.h"

class IParameter;
class UniversalComponent;

/// The parameters a device's value records named lately, by path. Every
/// record names its parameter by path, and walking the tree for it compares
/// names at every level; a speaker sends the same few paths over and over,
/// so a path is walked once and then found here.
///
/// Owns its table (a few hundred bytes, made on the first find). Holds no
/// parameter: an entry is a lent pointer that counts only while the shape
/// of the trees (ObjectNode::getShapeVersion) is what it was when the entry
/// was made. Any node or parameter removed, inserted or renamed anywhere
/// changes it, and every entry is forgotten. A parameter renamed in place
/// is caught by comparing its name. GUI thread only.
class ParamPathCache {
 public:
  ParamPathCache();
  ~ParamPathCache();
  ParamPathCache(const ParamPathCache&) = delete;
  ParamPathCache& operator=(const ParamPathCache&) = delete;

  /// root->findParameterByPath(path) (lent; null when nothing has the
  /// path), from the table when the path was found before.
  IParameter* find(const UniversalComponent* root, const CString& path);

 private:
  struct Entry {
    uint64_t hash = 0;
    const UniversalComponent* root = nullptr;
    IParameter* parameter = nullptr;
  };
  static constexpr uint32_t kEntries = 32;

  std::unique_ptr<Entry[]> entries_;
  uint64_t version_ = 0;
};
