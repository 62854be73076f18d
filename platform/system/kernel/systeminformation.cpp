#include "platform/system/kernel/systeminformation.h"

// The digest's own functions, not the EVP interface: those would load and
// set up the library's providers (some 2 MB of code and 80 kB of heap in
// every client process) to hash 16 bytes once.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

namespace {

/// Up to max bytes of a small system file; "" when it cannot be read.
std::string readSmallFile(const char* path, size_t max) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return std::string();
  std::string text(max, '\0');
  const size_t n = std::fread(text.data(), 1, max, file);
  std::fclose(file);
  text.resize(n);
  return text;
}

/// Printable ASCII of text, other bytes as '?', white space at both ends
/// dropped, at most SystemInformation::kMaxText bytes.
std::string printable(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  std::string out;
  for (size_t i = begin; i < end && out.size() < SystemInformation::kMaxText; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?');
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string SystemInformation::getComputerName() {
  char name[kMaxText + 1] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return std::string();
  return printable(name);
}

std::string SystemInformation::getDeviceModel() {
  std::string model = printable(readSmallFile("/sys/class/dmi/id/product_name", kMaxText));
  if (!model.empty()) return model;
  utsname names{};
  if (::uname(&names) != 0) return std::string();
  return printable(std::string(names.sysname) + " " + names.machine);
}

std::string SystemInformation::getDeviceIdentifier(const uint8_t (&applicationId)[16]) {
  uint8_t machine[16];
  // The machine id file holds 33 bytes; more means it is not one.
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"})
    if (parseMachineId(readSmallFile(path, 64), machine)) return makeApplicationIdentifier(machine, applicationId);
  return std::string();
}

std::string SystemInformation::makeApplicationIdentifier(const uint8_t (&machineId)[16],
                                                         const uint8_t (&applicationId)[16]) {
  // HMAC-SHA256 (RFC 2104): the key is shorter than a block, so it is the
  // block itself, padded with zeros.
  uint8_t inner[SHA256_CBLOCK] = {}, outer[SHA256_CBLOCK] = {};
  for (size_t i = 0; i < sizeof machineId; ++i) inner[i] = outer[i] = machineId[i];
  for (size_t i = 0; i < SHA256_CBLOCK; ++i) {
    inner[i] ^= 0x36;
    outer[i] ^= 0x5c;
  }
  uint8_t digest[SHA256_DIGEST_LENGTH];
  SHA256_CTX context;
  if (!SHA256_Init(&context) || !SHA256_Update(&context, inner, sizeof inner) ||
      !SHA256_Update(&context, applicationId, sizeof applicationId) || !SHA256_Final(digest, &context) ||
      !SHA256_Init(&context) || !SHA256_Update(&context, outer, sizeof outer) ||
      !SHA256_Update(&context, digest, sizeof digest) || !SHA256_Final(digest, &context))
    return std::string();
  // Marked as a random (version 4) UUID, as systemd does.
  digest[6] = static_cast<uint8_t>((digest[6] & 0x0F) | 0x40);
  digest[8] = static_cast<uint8_t>((digest[8] & 0x3F) | 0x80);
  static const char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0x0F]);
  }
  return text;
}

bool SystemInformation::parseMachineId(std::string_view text, uint8_t (&out)[16]) {
  if (text.size() == 33 && text[32] == '\n') text.remove_suffix(1);
  if (text.size() != 32) return false;
  bool zero = true;
  for (int i = 0; i < 16; ++i) {
    const int high = hexDigit(text[2 * i]), low = hexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    out[i] = static_cast<uint8_t>(high << 4 | low);
    zero = zero && out[i] == 0;
  }
  return !zero;
}
