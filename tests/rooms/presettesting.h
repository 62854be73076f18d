#pragma once
// What the preset tests share: a home of their own (the presets folder lies
// below its documents folder), a Dovrin speaker tree built from the shipped
// model as the target, an item view that shows a preset list, and the files
// of a presets folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/utf8.h"
#include "core/values/variant.h"
#include "params/components/runtimeenvironment.h"
#include "params/parameters/iparameter.h"
#include "platform/gui/items/itemview.h"
#include "platform/gui/views/nativeview.h"
#include "platform/system/kernel/signalhandler.h"
#include "rooms/presets/presetlistmodel.h"
#include "speakers/components/dovrinspeakercomponent.h"
#include "tests/support/pumpuntilquiet.h"
#include "tests/support/testhome.h"

/// The names in a folder (sorted), or none when it is missing.
inline std::vector<std::string> filesIn(const std::string& path) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(path, ignored))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

/// An item view showing a model for the test's life.
struct PresetView {
  ItemView* view = ItemView::create(Rect{0, 0, 255, 400}, 20);
  explicit PresetView(PresetListModel& model) { view->setModel(&model); }
  ~PresetView() {
    view->setModel(nullptr);
    view->getNativeView()->release();
  }
  PresetView(const PresetView&) = delete;
  PresetView& operator=(const PresetView&) = delete;
  /// Selects the row titled title; false when there is none.
  bool select(PresetListModel& model, const std::string& title) {
    for (int32_t row = 0; row < model.getItemCount(); ++row)
      if (presetTitle(model, row) == title) {
        view->selectRow(row, true);
        return true;
      }
    return false;
  }
  static std::string presetTitle(PresetListModel& model, int32_t row) {
    char buffer[512];
    model.getItem(row)->getTitle().toCString(TextEncoding::UTF8, buffer, sizeof buffer);
    return buffer;
  }
};

class PresetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RuntimeEnvironment::instance().setTitle(String("Dovrin Control"));
    speaker = makeObject<DovrinSpeakerComponent>(String("DovrinSpeaker"));
    ASSERT_EQ(speaker->initialize(nullptr), kResultOk);
    pump();
  }
  void TearDown() override {
    (void)speaker->terminate();
    speaker = nullptr;
    pump();
  }

  static void pump() { pumpUntilQuiet(SignalHandler::instance()); }
  /// The presets folder of a kind below the test home.
  std::string folder(const char* kind = "spk") const {
    return home.path() + "/home/docs/Korvalis/Dovrin Control/Presets/" + kind;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  IParameter* param(const char* path) const { return speaker->findParameterByPath(CString(path)); }
  double number(const char* path) const {
    Variant v;
    IParameter* p = param(path);
    return p ? p->getValue(v).asDouble() : -12345.0;
  }
  std::string text(const char* path) const {
    Variant v;
    IParameter* p = param(path);
    if (!p) return "<none>";
    char buffer[512];
    p->getValue(v).asString().toCString(TextEncoding::UTF8, buffer, sizeof buffer);
    return buffer;
  }
  void set(const char* path, const Variant& value) const {
    IParameter* p = param(path);
    ASSERT_NE(p, nullptr) << path;
    p->setValue(value, true);
  }

  TestHome home{"dovrin-presets"};
  ObjectReference<DovrinSpeakerComponent> speaker;
};
