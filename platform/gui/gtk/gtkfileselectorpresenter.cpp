#include "platform/gui/gtk/gtkfileselectorpresenter.h"

#include <sys/stat.h>

#include "platform/gui/alert.h"
#include "platform/gui/gtk/gobjecthandle.h"
#include "platform/gui/gtk/gtkmodalwindow.h"
#include "platform/gui/services/ifileselector.h"
#include "platform/text/objectreference.h"
#include "platform/text/textcodec.h"

namespace {

/// The chosen file's path ("" when none is chosen or it is no local file).
std::string chosenPath(GtkFileChooser* chooser) {
  std::string path;
  if (auto file = GObjectHandle<GFile>::adopt(gtk_file_chooser_get_file(chooser))) {
    if (char* p = g_file_get_path(file.get())) {
      path = p;
      g_free(p);
    }
  }
  return path;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

/// True when nothing is at path, or the user agrees to replace the file.
bool mayWrite(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return true;
  std::u16string question;
  const std::string text = "A file named \"" + path.substr(path.rfind('/') + 1) + "\" exists. Replace it?";
  if (!TextCodec::decode(TextEncoding::UTF8, text, question)) question = u"The file exists. Replace it?";
  auto alert = adoptReference(new Alert);
  alert->setQuestion(question.c_str(), AlertKind::kInformation);
  return alert->run() == 0;
}

}  // namespace

bool GtkFileSelectorPresenter::runFileSelector(int32_t mode, const std::string& proposedName,
                                               const std::vector<FileTypeInfo>& filters, std::string& path) {
  const bool save = mode == IFileSelector::kSaveFile;
  if (!save && mode != IFileSelector::kOpenFile) return false;
  GtkModalWindow modal("file-selector", save ? "Save" : "Open", parent_ ? parent_() : nullptr);
  gtk_window_set_default_size(modal.window(), 640, 460);
  GtkWidget* widget = gtk_file_chooser_widget_new(save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN);
  gtk_widget_set_name(widget, "file-selector-chooser");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(widget);
  for (const FileTypeInfo& type : filters) {
    auto held = GObjectHandle<GtkFileFilter>::adopt(gtk_file_filter_new());
    GtkFileFilter* filter = held.get();
    const std::string label =
        (type.description.empty() ? type.extension : type.description) + " (*." + type.extension + ")";
    gtk_file_filter_set_name(filter, label.c_str());
    if (!type.extension.empty()) gtk_file_filter_add_suffix(filter, type.extension.c_str());
    if (!type.mimeType.empty()) gtk_file_filter_add_mime_type(filter, type.mimeType.c_str());
    gtk_file_chooser_add_filter(chooser, filter);  // the chooser holds it
  }
  if (save && !proposedName.empty()) gtk_file_chooser_set_current_name(chooser, proposedName.c_str());
  modal.setContent(widget);
  modal.addButton("Cancel", "file-selector-cancel", 0);
  // The chooser's double-click and Return press the default button.
  modal.setDefaultButton(modal.addButton(save ? "Save" : "Open", "file-selector-ok", 1));
  bool chosen = false;
  // OK without a file (or a folder to write over, or a file the user keeps)
  // leaves the selector open.
  while (!chosen && modal.run(0) == 1) {
    const std::string candidate = chosenPath(chooser);
    if (candidate.empty() || isFolder(candidate) || (save && !mayWrite(candidate))) continue;
    path = candidate;
    chosen = true;
  }
  return chosen;
}
