// The check a firmware package passes before any of it goes to a speaker:
// the checksum file's forms, all three files required, the image's MD5
// against the checksum file, the size bound, and the image hashed a slice
// per pass of the run loop.

#include "speakers/firmware/firmwarepackagecheck.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/signals/message.h"
#include "platform/gui/loop/runloop.h"
#include "tests/speakers/firmwaretesting.h"

namespace {

const std::string kDigest = "0123456789abcdef0123456789ABCDEF";

std::string hexOf(const FirmwarePackageCheck::Digest& d) {
  static const char* const digits = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

class CheckTest : public FirmwareTest {
 protected:
  ObjectReference<FirmwarePackageCheck> check(const std::string& upgradeFolder) {
    Url url;
    EXPECT_TRUE(url.fromPosixPath(upgradeFolder.c_str(), UrlType::Folder));
    return makeObject<FirmwarePackageCheck>(url);
  }
};

}  // namespace

TEST(FirmwareChecksumFile, NamesTheImageOrIsRefused) {
  const std::string lower = "0123456789abcdef0123456789abcdef";
  struct Case {
    std::string text;
    bool accepted;
  } cases[] = {
      {kDigest + "  upgrade.bin\n", true},
      {kDigest + " *upgrade.bin", true},
      {kDigest + "  DFU/upgrade.bin\r\n", true},
      {"\n  " + kDigest + "\n\n", true},  // a bare digest as the one line
      {"ffffffffffffffffffffffffffffffff  fw-local-upgrade.sh\n" + kDigest + "  upgrade.bin\n", true},
      {kDigest + "  upgrade.bin\n" + kDigest + "  ./upgrade.bin\n", true},  // named twice alike
      {"", false},
      {"ffffffffffffffffffffffffffffffff  fw-local-upgrade.sh\n", false},  // not the image
      {kDigest.substr(1) + "  upgrade.bin", false},                        // 31 digits
      {kDigest + "0  upgrade.bin", false},                                 // 33 digits
      {"g123456789abcdef0123456789abcdef  upgrade.bin", false},
      {kDigest + "  upgrade.bin.old", false},
      {kDigest + "  upgrade.bin\nffffffffffffffffffffffffffffffff  upgrade.bin\n", false},  // two differing
      {kDigest + "\n" + kDigest + "  other.bin\n", false},  // a bare digest among named lines
      {kDigest + " *", false},                              // the binary marker naming nothing
      {kDigest + " *\n", false},
      {kDigest + "  upgrade.bin\n" + std::string(5000, ' '), false},  // longer than a checksum file is
  };
  for (const Case& c : cases) {
    FirmwarePackageCheck::Digest d{};
    EXPECT_EQ(FirmwarePackageCheck::parseChecksum(c.text, d), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(hexOf(d), lower) << c.text;
    }
  }
}

TEST_F(CheckTest, ACompletePackageWhoseImageMatchesPasses) {
  const std::string image(9 * 1024 * 1024 + 17, 'x');  // more than two slices
  auto c = check(writePackage("v1", image, checksumOf(image)));
  c->start();
  EXPECT_EQ(c->getState(), FirmwarePackageCheck::kChecking);  // hashing waits for the run loop
  EXPECT_EQ(RunLoop::instance().computeWait(), 0) << "the next slice is due: a quiet loop does not sleep";
  int passes = 0;
  while (!c->isFinished() && passes < 100) {
    RunLoop::instance().processPendingEvents();
    ++passes;
  }
  EXPECT_EQ(c->getState(), FirmwarePackageCheck::kPassed) << toUtf8(c->getFailure());
  EXPECT_GE(passes, 3);  // a slice per pass, not the whole image at once
  EXPECT_TRUE(c->isCurrent());

  // Another image on disk: the passed check no longer stands for it.
  std::ofstream(home.path() + "/home/docs/Korvalis/Dovrin Control/DFU/v1/upgrade/upgrade.bin", std::ios::binary)
      << "changed";
  EXPECT_FALSE(c->isCurrent());
}

TEST_F(CheckTest, APackageThatDoesNotHoldTogetherIsRefusedBeforeAnythingIsRead) {
  const std::string image = "firmware image";
  const std::string incomplete = "DFU package is incomplete!";
  struct Case {
    const char* name;
    std::string image, checksum, script, failure;
  } cases[] = {
      {"no-script", image, checksumOf(image), FirmwareTest::kNoFile, incomplete},
      {"no-checksum", image, FirmwareTest::kNoFile, "#!/bin/sh\n", incomplete},
      {"no-image", FirmwareTest::kNoFile, checksumOf(image), "#!/bin/sh\n", incomplete},
      {"wrong-md5", image + "!", checksumOf(image), "#!/bin/sh\n",
       "DFU package is damaged: its image does not match its checksum!"},
      {"bad-md5-file", image, "not a checksum\n", "#!/bin/sh\n", "DFU package has no readable checksum for its image!"},
  };
  for (const Case& k : cases) {
    auto c = check(writePackage(k.name, k.image, k.checksum, k.script));
    c->runToEnd();
    EXPECT_EQ(c->getState(), FirmwarePackageCheck::kFailed) << k.name;
    EXPECT_EQ(toUtf8(c->getFailure()), k.failure) << k.name;
    EXPECT_FALSE(c->isCurrent()) << k.name;
  }
}

TEST_F(CheckTest, AnImageLargerThanASpeakerStoresIsRefused) {
  const std::string upgrade = writePackage("huge", "", checksumOf(""));
  // Sparse: the size counts, not the bytes written.
  ASSERT_EQ(::truncate((upgrade + "/upgrade.bin").c_str(), FirmwarePackageCheck::kMaxFileSize + 1), 0);
  auto c = check(upgrade);
  c->start();
  EXPECT_EQ(c->getState(), FirmwarePackageCheck::kFailed);  // at once, nothing hashed
  EXPECT_EQ(toUtf8(c->getFailure()), "DFU package is too large for the speaker!");
}
