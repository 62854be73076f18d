#pragma once
// The file selector of the GUI library. With a display presenter
// (setPresenter) and no answer queued it is shown there. Headless, run asks
// the AnswerScript for a text answer under "selectFile" (detail: "open" or
// "save" and the proposed name, then the filters' extensions, e.g.
// "save Keys (html)") and takes it as the chosen file's absolute path. No
// answer, an empty or a relative path, or another mode: nothing chosen.

#include <string>
#include <vector>

#include "platform/gui/services/ifileselector.h"
#include "platform/gui/services/ifileselectorpresenter.h"
#include "platform/text/unknownimplementation.h"

class FileSelector final : public UnknownImplementation<IFileSelector> {
 public:
  FileSelector() = default;
  /// Enters the class with the plug-in manager (IFileSelector::kClassId).
  static void registerClass();
  /// The display's presenter (lent until withdrawn with null).
  static void setPresenter(IFileSelectorPresenter* presenter);
  static IFileSelectorPresenter* getPresenter();

  void addFilter(const FileTypeInfo& type) override { filters_.push_back(type); }
  void setFileName(const char16_t* name) override { fileName_ = name ? name : u""; }
  bool run(int32_t mode) override;
  bool getLocation(FileLocation& out) const override;

  const std::vector<FileTypeInfo>& getFilters() const { return filters_; }

 private:
  ~FileSelector() override = default;
  std::vector<FileTypeInfo> filters_;
  std::u16string fileName_;
  FileLocation chosen_;
  bool hasChoice_ = false;
};
