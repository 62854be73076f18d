#pragma once
// How the GUI library's Options dialog reads the shell's option lists and
// pages (UserOptionList, UserOption): titles as UTF-8, the pages in list
// order, each page's view made by the page (its view "Options", the form of its form name; else by the
// form factory under that name), and open, close, changes and apply passed
// on to the page. Entered with the dialog service by UserOptionManager.
//
// Holds nothing: lists and pages are lent by the dialog's caller for the
// run. One per process (instance(), never destroyed). GUI thread only.

#include "platform/gui/services/ioptionpagereader.h"

class UserOptionPageReader final : public IOptionPageReader {
 public:
  static UserOptionPageReader& instance();

  /// The size a page's view is made in.
  static constexpr int32_t kPageWidth = 540;
  static constexpr int32_t kPageHeight = 420;

  std::string getListTitle(IUnknown* list) override;
  int32_t countPages(IUnknown* list) override;
  IUnknown* getPage(IUnknown* list, int32_t index) override;
  int32_t getSelectedPage(IUnknown* list) override;
  void setSelectedPage(IUnknown* list, int32_t index) override;
  std::string getPageTitle(IUnknown* page) override;
  NativeView* createPageView(IUnknown* page) override;
  void openPage(IUnknown* page) override;
  void closePage(IUnknown* page) override;
  bool hasChanges(IUnknown* page) override;
  void applyPage(IUnknown* page) override;

 private:
  UserOptionPageReader() = default;
};
