#pragma once
// File name filters: a pattern with "*" wildcards must match the whole name
// (see WildcardPattern: ignoring ASCII case, in linear time); a pattern
// without "*" matches every name that contains it, ignoring case.
//
//   auto f = FileNameFilter::create(Url(), String(u"*.xml"));
//   f->matches(String(u"pluginfilter.XML"));  // true

#include <memory>

#include "core/object/objectreference.h"
#include "persistence/files/ifilenamefilter.h"
#include "persistence/files/wildcardpattern.h"
#include "persistence/urls/url.h"
#include "platform/text/unknownimplementation.h"

class FileNameFilter : public UnknownImplementation<IFileNameFilter> {
 public:
  /// A new filter: a wildcard filter when the pattern holds "*", else a
  /// plain one. Never null.
  [[nodiscard]] static ObjectReference<IFileNameFilter> create(const IUrl& folder, const String& pattern);

  const IUrl& getFolder() const override { return folder_; }
  const String& getPattern() const override { return pattern_; }
  bool matches(const String& name) const override;
  uint32_t getReserved() const override { return reserved_; }
  uint32_t getOptions() const override { return options_; }

  /// True for a wildcard filter.
  bool isWildcard() const { return wildcard_ != nullptr; }

 private:
  FileNameFilter(const IUrl& folder, const String& pattern);
  ~FileNameFilter() override;

  Url folder_;
  String pattern_;
  uint32_t options_ = 0;
  uint32_t reserved_ = 0;
  std::unique_ptr<WildcardPattern> wildcard_;  // null: a plain filter
};
