#pragma once
// File name filters: a pattern with "*" wildcards becomes a regular
// expression that must match the whole name (ignoring ASCII case); a
// pattern without "*" matches every name that contains it, ignoring case.
//
//   auto f = FileNameFilter::create(Url(), String(u"*.xml"));
//   f->matches(String(u"pluginfilter.XML"));  // true

#include "core/object/objectreference.h"
#include "persistence/files/ifilenamefilter.h"
#include "persistence/urls/url.h"
#include "platform/text/unknownimplementation.h"

class IRegularExpression;

class FileNameFilter : public UnknownImplementation<IFileNameFilter> {
 public:
  /// A new filter: a wildcard filter when the pattern holds "*" and its
  /// expression compiles, else a plain one. Never null.
  [[nodiscard]] static ObjectReference<IFileNameFilter> create(const IUrl& folder, const String& pattern);

  /// The expression a wildcard pattern becomes: "$()+.?[\^|" are escaped,
  /// "*" becomes ".*", everything else stays.
  static String wildcardExpression(const String& pattern);

  const IUrl& getFolder() const override { return folder_; }
  const String& getPattern() const override { return pattern_; }
  bool matches(const String& name) const override;
  uint32_t getReserved() const override { return reserved_; }
  uint32_t getOptions() const override { return options_; }

  /// True for a wildcard filter (one with an expression).
  bool isWildcard() const { return expression_ != nullptr; }

 private:
  /// expression may be null: a plain filter.
  FileNameFilter(const IUrl& folder, const String& pattern, ObjectReference<IRegularExpression> expression);
  ~FileNameFilter() override;

  Url folder_;
  String pattern_;
  uint32_t options_ = 0;
  uint32_t reserved_ = 0;
  ObjectReference<IRegularExpression> expression_;
};
