/*
 * Looks up a theme's image by name, reads its file into memory in blocks and hands the bytes to
 * the graphics helper for decoding. A missing argument, service, name or file ends in null before
 * anything is read.
 */
#include "platform/gui/themeimage.h"

#include <string>

#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"
#include "platform/gui/itheme.h"
#include "platform/system/files/filelibrary.h"
#include "platform/system/files/ifilesystem.h"

IImage* loadThemeImage(const ITheme* theme, const char* name) {
  FileLocation location;
  IFileSystem* files = GetFileSystem();
  IGraphicsHelper* helper = GetGraphicsHelper();
  if (!theme || !name || !files || !helper || !theme->getImageLocation(name, location)) return nullptr;
  IStream* stream = files->openStream(location, kOpenRead);
  if (!stream) return nullptr;
  std::string bytes;
  char buffer[16384];
  for (int32_t n; (n = stream->read(buffer, static_cast<int32_t>(sizeof buffer))) > 0;) {
    bytes.append(buffer, static_cast<size_t>(n));
    // Checked after each block, so at most one buffer beyond the limit is held.
    if (bytes.size() > IGraphicsHelper::kMaxImageData) break;  // too big: refused below
  }
  stream->release();
  return helper->loadImageData(bytes.data(), bytes.size());
}
