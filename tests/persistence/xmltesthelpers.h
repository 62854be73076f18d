#pragma once
// Helpers of the XML archive, settings and filter tests: memory streams, a
// class that saves itself, the temporary folder.

#include <cstdint>
#include <string>

#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/storage/memorystreamobject.h"
#include "core/storage/storage.h"
#include "core/text/string.h"
#include "core/text/utf8.h"
#include "tests/persistence/teststreams.h"

/// Saves "x" and "label"; its save fails when failSave is set; counts loads.
class XmlTestShape : public Object {
  DECLARE_CLASS(XmlTestShape, Object)
 public:
  XmlTestShape() = default;
  XmlTestShape(int64_t x, const char* label) : x(x), label(label) {}
  bool save(Storage& storage) const override {
    storage.getAttributes().setInt64("x", x);
    storage.getAttributes().setString("label", label);
    return !failSave;
  }
  bool load(const Storage& storage) override {
    ++loads;
    x = storage.getAttributes().getInt64("x");
    label = storage.getAttributes().getString(CString("label"));
    return !failLoad;
  }
  int64_t x = 0;
  String label;
  bool failSave = false;
  static inline bool failLoad = false;
  static inline int loads = 0;
};

String xmlText(const char* utf8);

/// The POSIX path of the test program's temporary folder, which HOME and the
/// XDG folders point into.
const std::string& xmlTestFolder();
/// Reads a whole file ("" when missing); exists is set when it is there.
std::string readWholeFile(const std::string& path, bool* exists = nullptr);
void writeWholeFile(const std::string& path, const std::string& bytes);
/// How many entries of folder are temporary files of a save.
int countTemporaries(const std::string& folder);
