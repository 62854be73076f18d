/*
 * Lends out one process-wide manager, built on the first GetLocaleManager call, which reports "en"
 * and owns the formatter it hands out.
 */
#include "platform/system/locale/localemanager.h"

#include "platform/system/locale/localeformat.h"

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
