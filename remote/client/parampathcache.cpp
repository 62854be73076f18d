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

IParameter* ParamPathCache::walk(const UniversalComponent* root, std::string_view path, CString& text) {
  ++walks_;
  text = textOf(path);
  return root ? root->findParameterByPath(text) : nullptr;
}

void ParamPathCache::forget() {
  for (uint32_t i = 0; i < slots_; ++i) entries_[i] = Entry{};
  used_ = 0;
}

ParamPathCache::Entry* ParamPathCache::slotFor(uint64_t hash, std::string_view path) const {
  // Linear probing: the path's slot or the first free one after it.
  for (uint32_t i = static_cast<uint32_t>(hash) & (slots_ - 1);; i = (i + 1) & (slots_ - 1)) {
    Entry& entry = entries_[i];
    if (!entry.parameter || (entry.hash == hash && std::string_view(entry.text.str()) == path)) return &entry;
  }
}

bool ParamPathCache::grow() {
  const uint32_t slots = slots_ ? slots_ * 2 : kFirstSlots;
  std::unique_ptr<Entry[]> grown(new (std::nothrow) Entry[slots]);
  if (!grown) return false;
  std::unique_ptr<Entry[]> old = std::move(entries_);
  const uint32_t oldSlots = slots_;
  entries_ = std::move(grown);
  slots_ = slots;
  for (uint32_t i = 0; i < oldSlots; ++i)
    if (old[i].parameter) *slotFor(old[i].hash, old[i].text.str()) = std::move(old[i]);
  return true;
}

IParameter* ParamPathCache::find(const UniversalComponent* root, std::string_view path, CString& text) {
  // "@group[i]" names a place in a group, not a name: always walked.
  if (!root || path.find('@') != std::string_view::npos) return walk(root, path, text);

  const uint64_t version = ObjectNode::getShapeVersion();
  if (version != version_ || root != root_) {
    forget();
    version_ = version;
    root_ = root;
  }
  const uint64_t hash = hashOf(path);
  Entry* entry = slots_ ? slotFor(hash, path) : nullptr;
  if (entry && entry->parameter) {
    if (std::strcmp(entry->parameter->getName().str(), lastPiece(entry->text.str())) == 0) {
      text = entry->text;
      return entry->parameter;
    }
    // Renamed in place: the path names something else now (or nothing).
    // The table is started again rather than leaving a hole in a probe.
    forget();
    entry = nullptr;
  }
  IParameter* found = walk(root, path, text);
  if (!found) return nullptr;
  // Kept at most half full, so that a probe stays short.
  if (used_ + 1 > slots_ / 2) {
    if (slots_ >= 2 * kMostPaths || !grow()) forget();
    if (!slots_) return found;
  }
  entry = slotFor(hash, path);
  *entry = Entry{hash, found, text};
  ++used_;
  return found;
}
