#pragma once
// The application as the GUI library sees it: identity, title, theme, menu
// bar, command line and quit.

#include <string>
#include <vector>

#include "platform/text/iunknown.h"

class IMenuBar;

class IApplication : public IUnknown {
 public:
  static constexpr UID iid{0x47A2C3D9, 0x1E06, 0x4B8F, 0x93, 0x5D, 0x0A, 0x6C, 0xF1, 0x28, 0xB7, 0x44};

  /// The application id ("speakerapp"; 8-bit text, lent, never null).
  virtual const char* getApplicationID() const = 0;
  /// The title; the application's name when it has none.
  virtual std::u16string getApplicationTitle() const = 0;
  /// The application theme (lent), or null before one is loaded.
  virtual IUnknown* getApplicationTheme() const = 0;
  /// A new menu bar (count 1, the caller releases it), or null.
  virtual IMenuBar* createMenuBar() = 0;
  /// The program's arguments, the program's path first.
  virtual void processCommandLine(const std::vector<std::u16string>& arguments) = 0;
  /// The GUI library has shown its first window.
  virtual void uiInitialized() = 0;
  /// Asks the application to quit; true when the quit goes ahead (or
  /// already does).
  virtual bool quit() = 0;

 protected:
  ~IApplication() = default;
};
