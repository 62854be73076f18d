#pragma once
// What the firmware update tests share: a temporary home whose documents folder holds the DFU
// folder, package folders written there, and the DFUInspector made anew for
// every test.

#include <gtest/gtest.h>

#include <string>

#include "core/text/string.h"
#include "tests/speakers/speakertesting.h"
#include "tests/support/md5hex.h"
#include "tests/support/testhome.h"

class DFUInspector;

class FirmwareTest : public ::testing::Test {
 protected:
  /// Drops the DFUInspector of an earlier test, so the next one reads this
  /// test's DFU folder.
  void SetUp() override;
  void TearDown() override;

  /// The DFU folder below the test home (as the application works it out).
  std::string dfuFolder() const;
  /// Writes a package folder name with the given script, checksum file
  /// text and image; a file given as kNoFile is left out. Answers the
  /// package's "upgrade" folder.
  static constexpr const char* kNoFile = "\x01no file";
  std::string writePackage(const std::string& name, const std::string& image, const std::string& checksum,
                           const std::string& script = "#!/bin/sh\necho upgrading\n");
  /// A checksum file naming image's MD5 as the usual tools write it.
  static std::string checksumOf(const std::string& image) { return md5Hex(image) + "  upgrade.bin\n"; }
  /// The inspector, refreshed, with the package of that title selected
  /// (none for an empty title) through an item view; true when found.
  bool selectPackage(const std::string& title);
  /// Removes the DFUInspector from the runtime root (it is made anew on demand).
  static void dropInspector();
  /// Makes the DFUInspector as the program's start does, before any
  /// speaker's tree: the firmware blocks only use one that exists.
  static void startInspector();

  TestHome home{"dovrin-firmware"};

 private:
  struct View;
  View* view_ = nullptr;
};
