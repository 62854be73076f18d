#include "persistence/files/filenamefilter.h"

#include <string_view>

#include "platform/text/iregularexpression.h"

FileNameFilter::FileNameFilter(const IUrl& folder, const String& pattern,
                               ObjectReference<IRegularExpression> expression)
    : folder_(folder), pattern_(pattern), expression_(std::move(expression)) {}

FileNameFilter::~FileNameFilter() = default;

ObjectReference<IFileNameFilter> FileNameFilter::create(const IUrl& folder, const String& pattern) {
  if (pattern.find(String(u"*")) >= 0) {
    auto expression = adoptReference(CreateRegularExpression());
    // Option 1: file names match without regard to letter case, as the plain
    // filter does.
    if (expression->construct(*wildcardExpression(pattern).getText(), kRegexIgnoreCase) == kResultOk)
      return adoptReference<IFileNameFilter>(new FileNameFilter(folder, pattern, std::move(expression)));
  }
  return adoptReference<IFileNameFilter>(new FileNameFilter(folder, pattern, nullptr));
}

String FileNameFilter::wildcardExpression(const String& pattern) {
  static constexpr std::u16string_view kEscaped = u"$()+.?[\\^|";
  std::u16string out;
  for (int32_t i = 0, n = pattern.length(); i < n; ++i) {
    char16_t c = pattern.charAt(i);
    if (kEscaped.find(c) != std::u16string_view::npos)
      out.push_back(u'\\');
    else if (c == u'*')
      out.push_back(u'.');
    out.push_back(c);
  }
  return String(out.c_str(), static_cast<int32_t>(out.size()));
}

bool FileNameFilter::matches(const String& name) const {
  if (expression_) return expression_->isFullMatch(*name.getText());
  return name.find(pattern_, kStringIgnoreCase) >= 0;
}
