/*
 * Settles the kind of matching at construction: a pattern with a star gets a WildcardPattern,
 * while any other leaves that pointer null and makes matches search for the text.
 */
#include "persistence/files/filenamefilter.h"

FileNameFilter::FileNameFilter(const IUrl& folder, const String& pattern) : folder_(folder), pattern_(pattern) {
  // Letters match without regard to case, as in the plain filter.
  if (pattern.find(String(u"*")) >= 0) wildcard_ = std::make_unique<WildcardPattern>(pattern);
}

FileNameFilter::~FileNameFilter() = default;

ObjectReference<IFileNameFilter> FileNameFilter::create(const IUrl& folder, const String& pattern) {
  return adoptReference<IFileNameFilter>(new FileNameFilter(folder, pattern));
}

bool FileNameFilter::matches(const String& name) const {
  if (wildcard_) return wildcard_->matches(name);
  // The text may sit anywhere in the name, so "dll" matches "MyDll.txt".
  return name.find(pattern_, kStringIgnoreCase) >= 0;
}
