#include "remote/client/parampathcache.h"

#include <cstring>
#include <new>

#include "core/object/objectnode.h"
#include "params/parameters/iparameter.h"
#include "remote/components/universalcomponent.h"

namespace {

/// FNV-1a over the bytes of text.
uint64_t hashOf(std::string_view text) {
  uint64_t hash = 14695981039346656037ull;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

/// The name after the last "/" of path (the whole path without one).
const char* lastPiece(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

CString textOf(std::string_view text) { return CString().appendChars(text.data(), static_cast<int32_t>(text.size())); }

}  // namespace

ParamPathCache::ParamPathCache() = default;
ParamPathCache::~ParamPathCache() = default;

IParameter* ParamPathCache::find(const UniversalComponent* root, std::string_view path, CString& text) {
  // "@group[i]" names a place in a group, not a name: always walked.
  if (!root || path.find('@') != std::string_view::npos) {
    text = textOf(path);
    return root ? root->findParameterByPath(text) : nullptr;
  }
  if (!entries_) entries_.reset(new (std::nothrow) Entry[kEntries]);
  if (!entries_) {
    text = textOf(path);
    return root->findParameterByPath(text);
  }

  const uint64_t version = ObjectNode::getShapeVersion();
  if (version != version_) {
    for (uint32_t i = 0; i < kEntries; ++i) entries_[i] = Entry{};
    version_ = version;
  }
  const uint64_t hash = hashOf(path);
  Entry& entry = entries_[hash % kEntries];
  if (entry.parameter && entry.hash == hash && entry.root == root && std::string_view(entry.text.str()) == path &&
      std::strcmp(entry.parameter->getName().str(), lastPiece(entry.text.str())) == 0) {
    text = entry.text;
    return entry.parameter;
  }
  text = textOf(path);
  IParameter* found = root->findParameterByPath(text);
  entry = found ? Entry{hash, root, found, text} : Entry{};
  return found;
}
