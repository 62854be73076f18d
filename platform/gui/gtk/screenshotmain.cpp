// dovrin-screenshot: writes what an X display shows to PNG files, for a
// person to look at.
//
//   dovrin-screenshot <folder> [title text...]
//
// Without title texts it writes the whole screen as "screen.png"; each
// title text writes the first window whose title contains it as
// "<text>.png" (letters, digits, '-' and '_' of the text; others become
// '_'). The display is DISPLAY's. Exit code 0 when every file was written.

#include <cstdio>
#include <string>

#include "platform/gui/gtk/screengrabber.h"

namespace {

std::string fileNameOf(const std::string& text) {
  std::string name;
  for (char c : text) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name += plain ? c : '_';
  }
  return name.empty() ? "window" : name;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dovrin-screenshot <folder> [title text...]\n");
    return 2;
  }
  ScreenGrabber grabber;
  if (!grabber.isOpen()) {
    std::fprintf(stderr, "cannot open the display (DISPLAY)\n");
    return 1;
  }
  const std::string folder = argv[1];
  int failed = 0;
  if (argc == 2) {
    const std::string path = folder + "/screen.png";
    if (grabber.writePng(0, path))
      std::printf("%s\n", path.c_str());
    else
      ++failed;
  }
  for (int i = 2; i < argc; ++i) {
    ScreenGrabber::Window window;
    const std::string path = folder + "/" + fileNameOf(argv[i]) + ".png";
    if (!grabber.findWindow(argv[i], window) || !grabber.writePng(window.id, path)) {
      std::fprintf(stderr, "no window \"%s\" written\n", argv[i]);
      ++failed;
      continue;
    }
    std::printf("%s\n", path.c_str());
  }
  return failed == 0 ? 0 : 1;
}
