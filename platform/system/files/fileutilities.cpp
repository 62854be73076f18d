/*
 * Works out file names in two independent ways, neither of which keeps state. One probes the file
 * system with numbered variants of a name until one is free; the other rewrites a string in place
 * by replacing, trimming and cutting. Probing creates nothing, so the name found is free only as
 * of that check.
 */
#include "platform/system/files/fileutilities.h"

#include <string_view>

FileUtilities& FileUtilities::instance() {
  static FileUtilities* utilities = new FileUtilities;
  return *utilities;
}

tresult FileUtilities::queryInterface(const UID& iid, void** out) {
  return lendInterface<IFileUtilities>(this, iid, out, IUnknown::iid) ? kResultOk : noInterface(out);
}

bool FileUtilities::makeUniqueName(IFileSystem& fileSystem, FileLocation& location, bool forceSuffix) {
  std::string_view name = location.name();
  if (name.empty()) return false;
  if (!forceSuffix && !fileSystem.fileExists(location)) return true;
  std::string folder = location.path.substr(0, location.path.size() - name.size());
  std::string title(name), extension;
  size_t dot = name.rfind('.');
  // A leading dot does not start an extension, so ".profile" becomes ".profile (1)", while
  // "a.tar.gz" becomes "a.tar (1).gz". A folder "v1.2" becomes "v1.2 (1)".
  if (!location.folder && dot != std::string_view::npos && dot > 0) {
    title = name.substr(0, dot);
    extension = name.substr(dot);
  }
  // Probing works on a copy, so location keeps its old path when every number is taken.
  FileLocation candidate = location;
  for (int n = 1; n < 10000; ++n) {
    std::string path = folder;
    path.append(title).append(" (").append(std::to_string(n)).append(")").append(extension);
    candidate.path = std::move(path);
    if (!fileSystem.fileExists(candidate)) {
      location = candidate;
      return true;
    }
  }
  return false;
}

void FileUtilities::makeLegalName(std::string& name) {
  std::string out;
  out.reserve(name.size());
  for (char ch : name) {
    // Bytes from 0x80 up must compare as large values; as negative chars they would fall below
    // 0x20 and every non-ASCII character would be replaced.
    unsigned char c = static_cast<unsigned char>(ch);
    bool bad = c < 0x20 || c == 0x7F || std::string_view("/\\:*?\"<>|").find(ch) != std::string_view::npos;
    out.push_back(bad ? '_' : ch);
  }
  size_t begin = out.find_first_not_of(' ');
  out = begin == std::string::npos ? std::string() : out.substr(begin);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  // out[cut] is the first byte dropped. With a three-byte character at 254 to 256, out[255] is a
  // continuation byte, so cut steps back to 254 and the whole character goes. The cut can expose a
  // new space or dot at the end, hence the second trim.
  if (out.size() > 255) {
    size_t cut = 255;
    // Step back over continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
    while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  }
  // A name made only of spaces and dots has been trimmed to nothing by now and ends as "_".
  if (out.empty() || out == "." || out == "..") out.assign(1, '_');
  name = out;
}
