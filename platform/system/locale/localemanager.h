#pragma once
// The locale manager of the system library: the user's language and the
// locale formatting services.

#include "platform/system/locale/ilocaleformat.h"

class ILocaleManager {
 public:
  /// The language code of the user interface ("en"), lent, never null.
  virtual const char* getLanguage() const = 0;
  /// The formatting services, lent, never null; they live until the process ends.
  virtual const ILocaleFormat* getFormat() const = 0;

 protected:
  ~ILocaleManager() = default;
};

/// The process-wide locale manager (lent; lives until the process ends).
ILocaleManager* GetLocaleManager();
