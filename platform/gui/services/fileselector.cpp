/*
 * Gets a path from the display's presenter or from the AnswerScript and keeps it as a location.
 * run prepares the proposed name, asks one of the two sources and checks the path; getLocation
 * then hands out the choice of the last run that succeeded.
 */
#include "platform/gui/services/fileselector.h"

#include <new>

#include "platform/gui/services/answerscript.h"
#include "platform/system/files/pluginmanager.h"
#include "platform/text/textcodec.h"

namespace {

IFileSelectorPresenter* gPresenter = nullptr;  // lent

constexpr const char* kQuestion = "selectFile";

}  // namespace

void FileSelector::setPresenter(IFileSelectorPresenter* presenter) { gPresenter = presenter; }

IFileSelectorPresenter* FileSelector::getPresenter() { return gPresenter; }

void FileSelector::registerClass() {
  PlugInManager::instance().registerClass(
      kClassId, []() -> IUnknown* { return static_cast<IFileSelector*>(new (std::nothrow) FileSelector); });
}

bool FileSelector::run(int32_t mode) {
  if (mode != kOpenFile && mode != kSaveFile) return false;
  // A UTF-16 unit takes at most three UTF-8 bytes, a surrogate pair four for its two units. The
  // extra byte keeps the buffer from being empty: a name of 4 units gets 13 bytes.
  std::string name(fileName_.size() * 3 + 1, '\0');
  const int32_t n = TextCodec::encode(TextEncoding::UTF8, fileName_, name.data(), static_cast<int32_t>(name.size()));
  // When encoding yields nothing, the selector still runs, without a proposed name.
  name.resize(n > 0 ? static_cast<size_t>(n) : 0);
  std::string path;
  AnswerScript& script = AnswerScript::instance();
  bool answered = false;
  if (gPresenter && !script.isQueued(kQuestion)) {
    answered = gPresenter->runFileSelector(mode, name, filters_, path);
  } else {
    std::string detail = mode == kOpenFile ? "open" : "save";
    if (!name.empty()) detail += " " + name;
    if (!filters_.empty()) {
      detail += " (";
      // Filters html and txt with the name Keys give "save Keys (html, txt)".
      for (size_t i = 0; i < filters_.size(); ++i) detail += (i ? ", " : "") + filters_[i].extension;
      detail += ")";
    }
    answered = script.askText(kQuestion, detail, path);
  }
  // Refused before chosen_ is touched, so an earlier choice stays available from getLocation.
  if (!answered || path.empty() || path[0] != '/') return false;
  chosen_ = FileLocation::fromPosixPath(path, false);
  hasChoice_ = true;
  return true;
}

bool FileSelector::getLocation(FileLocation& out) const {
  if (!hasChoice_) return false;
  out = chosen_;
  return true;
}
