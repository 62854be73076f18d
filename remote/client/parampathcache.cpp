#include "remote/client/parampathcache.h"

#include <cstring>
#include <new>

#include "core/object/objectnode.h"
#include "params/parameters/iparameter.h"
#include "remote/components/universalcomponent.h"

namespace {

/// FNV-1a over the bytes of text.
uint64_t hashOf(const char* text) {
  uint64_t hash = 14695981039346656037ull;
  for (; *text; ++text) hash = (hash ^ static_cast<unsigned char>(*text)) * 1099511628211ull;
  return hash;
}

/// The name after the last "/" of path (the whole path without one).
const char* lastPiece(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

}  // namespace

ParamPathCache::ParamPathCache() = default;
ParamPathCache::~ParamPathCache() = default;

IParameter* ParamPathCache::find(const UniversalComponent* root, const CString& path) {
  if (!root) return nullptr;
  const char* text = path.str();
  // "@group[i]" names a place in a group, not a name: always walked.
  if (std::strchr(text, '@')) return root->findParameterByPath(path);
  if (!entries_) entries_.reset(new (std::nothrow) Entry[kEntries]);
  if (!entries_) return root->findParameterByPath(path);

  const uint64_t version = ObjectNode::getShapeVersion();
  if (version != version_) {
    for (uint32_t i = 0; i < kEntries; ++i) entries_[i] = Entry{};
    version_ = version;
  }
  const uint64_t hash = hashOf(text);
  Entry& entry = entries_[hash % kEntries];
  if (entry.parameter && entry.hash == hash && entry.root == root &&
      std::strcmp(entry.parameter->getName().str(), lastPiece(text)) == 0)
    return entry.parameter;
  IParameter* found = root->findParameterByPath(path);
  entry = found ? Entry{hash, root, found} : Entry{};
  return found;
}
