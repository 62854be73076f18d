/*
 * Checks how a device identifier is made from the machine id and an application id, and that the
 * computer name and device model are usable text. parseMachineId turns the text of the id into 16
 * bytes, and makeApplicationIdentifier hashes them with the application's bytes.
 * getDeviceIdentifier has to give the same result from the machine's own id file.
 */
#include "platform/system/kernel/systeminformation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint8_t kApplication[16] = {0xc5, 0xb3, 0xa1, 0xd2, 0xe4, 0xf6, 0x07, 0x18,
                                      0x29, 0x3a, 0x4b, 0x5c, 0x6d, 0x7e, 0x8f, 0x90};

bool printableAscii(const std::string& text) {
  // Where char is signed, bytes from 0x80 up are negative and fail the lower bound; elsewhere they
  // fail the upper one. An empty text passes, so callers check for that separately.
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

TEST(SystemInformation, ApplicationIdentifierIsTheKeyedHashMarkedAsUuid) {
  uint8_t machine[16];
  // Digits of either case and one closing line break are accepted.
  ASSERT_TRUE(SystemInformation::parseMachineId("0123456789abcdef0123456789ABCDEF\n", machine));
  // HMAC-SHA256(key = machine id, data = application id), first 16 bytes
  // b5b60bfea83b13c01c588af42335fe3d, with the version and variant bits set.
  EXPECT_EQ(SystemInformation::makeApplicationIdentifier(machine, kApplication), "b5b60bfea83b43c09c588af42335fe3d");
  uint8_t other[16];
  std::copy(std::begin(kApplication), std::end(kApplication), other);
  // A single changed bit must give another identifier.
  other[15] ^= 1;
  EXPECT_NE(SystemInformation::makeApplicationIdentifier(machine, other),
            SystemInformation::makeApplicationIdentifier(machine, kApplication));
}

TEST(SystemInformation, MachineIdTextIsReadStrictly) {
  uint8_t out[16];
  for (const char* bad :
       {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0", "0123456789abcdef0123456789abcdeg",
        "00000000000000000000000000000000", "0123456789abcdef0123456789abcdef\r\n"})
    EXPECT_FALSE(SystemInformation::parseMachineId(bad, out)) << bad;
}

TEST(SystemInformation, TheMachineIdItselfIsNeverAnswered) {
  const std::string id = SystemInformation::getDeviceIdentifier(kApplication);
  uint8_t machine[16];
  FILE* file = std::fopen("/etc/machine-id", "rb");
  // Zero-filled and read one byte short, so the text stays terminated; without the file it is
  // empty and the test is skipped.
  char text[64] = {};
  if (file) {
    (void)std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
  }
  if (!SystemInformation::parseMachineId(text, machine)) GTEST_SKIP() << "no machine id on this machine";
  ASSERT_EQ(id.size(), 32u);
  EXPECT_EQ(id, SystemInformation::makeApplicationIdentifier(machine, kApplication));
  EXPECT_EQ(std::string(text).find(id), std::string::npos);
}

TEST(SystemInformation, NamesArePrintableAscii) {
  EXPECT_FALSE(SystemInformation::getComputerName().empty());
  EXPECT_FALSE(SystemInformation::getDeviceModel().empty());
  EXPECT_TRUE(printableAscii(SystemInformation::getComputerName()));
  EXPECT_TRUE(printableAscii(SystemInformation::getDeviceModel()));
}
