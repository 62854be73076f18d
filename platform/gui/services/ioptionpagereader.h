#pragma once
// How a display's Options dialog reads the lists it is given: the GUI
// library only sees them as IUnknown, and the application, which made them,
// enters a reader that knows what they are (OptionsDialog::setPageReader).
// Pages are the list's own objects, lent for as long as the dialog runs.

#include <cstdint>
#include <string>

#include "platform/text/iunknown.h"

class NativeView;

class IOptionPageReader {
 public:
  /// The list's title (UTF-8).
  virtual std::string getListTitle(IUnknown* list) = 0;
  virtual int32_t countPages(IUnknown* list) = 0;
  /// The page at index (lent), or null outside the list.
  virtual IUnknown* getPage(IUnknown* list, int32_t index) = 0;
  /// The index of the page the list selected last, or -1.
  virtual int32_t getSelectedPage(IUnknown* list) = 0;
  virtual void setSelectedPage(IUnknown* list, int32_t index) = 0;

  /// The page's title (UTF-8).
  virtual std::string getPageTitle(IUnknown* page) = 0;
  /// A new view tree of the page (count 1 for the caller), or null when
  /// the page has none.
  virtual NativeView* createPageView(IUnknown* page) = 0;
  /// The page shows the current settings (before the user edits) / is done.
  virtual void openPage(IUnknown* page) = 0;
  virtual void closePage(IUnknown* page) = 0;
  /// True while the page holds edits not yet applied.
  virtual bool hasChanges(IUnknown* page) = 0;
  /// Puts the page's edits into effect.
  virtual void applyPage(IUnknown* page) = 0;

 protected:
  ~IOptionPageReader() = default;
};
