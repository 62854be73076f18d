/*
 * Holds a single manager as a function-local static, created on first use, whose formatter member
 * lives exactly as long as it does.
 */
#include "platform/system/localemanager.h"

#include "platform/system/localeformat.h"

namespace {

class LocaleManager final : public ILocaleManager {
 public:
  const char* getLanguage() const override { return "en"; }
  const ILocaleFormat* getFormat() const override { return &format_; }

 private:
  LocaleFormat format_;
};

}  // namespace

ILocaleManager* GetLocaleManager() {
  static LocaleManager manager;
  return &manager;
}
