/*
 * Puts package folders on disk for the firmware tests and selects one through a real item view on
 * the shared DFUInspector. A test writes its packages before calling selectPackage, whose refresh
 * picks them up. The view made there serves later selections until TearDown.
 */
#include "tests/speakers/firmwaretesting.h"

#include <filesystem>
#include <fstream>

#include "params/components/runtimeenvironment.h"
#include "platform/gui/items/itemview.h"
#include "platform/gui/views/nativeview.h"
#include "speakers/firmware/dfuinspector.h"
#include "speakers/firmware/dfupackagelistmodel.h"

namespace fs = std::filesystem;

struct FirmwareTest::View {
  ItemView* view = ItemView::create(Rect{0, 0, 200, 400}, 20);
  ~View() {
    // Detached first, so the dying view no longer refers to the inspector's list.
    view->setModel(nullptr);
    view->getNativeView()->release();
  }
};

void FirmwareTest::SetUp() {
  // The same words appear in the path from dfuFolder(), so the two must change together.
  RuntimeEnvironment::instance().setTitle(String("Dovrin Control"));
  dropInspector();
}

void FirmwareTest::TearDown() {
  // The view goes before the inspector whose list it shows.
  delete view_;
  view_ = nullptr;
  dropInspector();
}

void FirmwareTest::dropInspector() {
  // The tree's reference comes back to the caller.
  if (DFUInspector* inspector = DFUInspector::peekInstance())
    if (RuntimeEnvironment::instance().removeChild(inspector)) inspector->release();
}

void FirmwareTest::startInspector() { (void)DFUInspector::instance(); }

std::string FirmwareTest::dfuFolder() const { return home.path() + "/home/docs/Korvalis/Dovrin Control/DFU"; }

std::string FirmwareTest::writePackage(const std::string& name, const std::string& image, const std::string& checksum,
                                       const std::string& script) {
  const std::string upgrade = dfuFolder() + "/" + name + "/upgrade";
  fs::create_directories(upgrade);
  auto write = [&](const char* file, const std::string& bytes) {
    // An empty string still creates an empty file; only the kNoFile text skips it.
    if (bytes != kNoFile) std::ofstream(upgrade + "/" + file, std::ios::binary) << bytes;
  };
  write("fw-local-upgrade.sh", script);
  write("fw-local-upgrade.md5", checksum);
  write("upgrade.bin", image);
  return upgrade;
}

bool FirmwareTest::selectPackage(const std::string& title) {
  DFUInspector* inspector = DFUInspector::instance();
  if (!inspector) return false;
  inspector->refresh();
  DFUPackageListModel& list = inspector->getList();
  if (!view_) {
    view_ = new View;
    view_->view->setModel(&list);
  }
  for (int32_t row = 0; row < list.getItemCount(); ++row)
    if (toUtf8(list.getItem(row)->getTitle()) == title) {
      view_->view->selectRow(row, true);
      return true;
    }
  // No row matched, which counts as success only for an empty title.
  return title.empty();
}
