// links: platform_gui resources
//
// An image a theme names, decoded from the bytes read from its file.
//
// Input: the image file's bytes.
//
// Checked: a decoded image has a size within the decoder's bounds, and the
// decoder never reads beyond the bytes given (the sanitizers watch).

#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/resourcetext.h"
#include "fuzz/support/silentdebugoutput.h"
#include "platform/gui/graphics/ibitmap.h"
#include "platform/gui/graphics/igraphicshelper.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceDebugOutput();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  IGraphicsHelper* helper = GetGraphicsHelper();
  FUZZ_CHECK(helper != nullptr);
  if (IBitmap* image = helper->loadImageData(data, size)) {
    FUZZ_CHECK(image->getWidth() > 0 && image->getHeight() > 0);
    image->release();
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // The images the application ships.
  return {{"appicon", resourceText("images/appicon.png")}, {"optionscheme", resourceText("images/optionscheme.png")}};
}
