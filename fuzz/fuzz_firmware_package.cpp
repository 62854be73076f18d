// links: speakers
//
// A firmware package as the user's DFU folder holds it, and the Wi-Fi
// reports speakers send: the package's checksum file parsed and the whole
// package checked (which files are there, the checksum file, the image
// against it), and a set of speakers' network lists merged into one list.
//
// Input: one byte (bits 0-2: which of the script, checksum file and image
// are written; bit 3: the checksum file names the image's own MD5 on its
// first line instead of the text given), a chunk with the checksum file's
// text, a chunk with the image, then the speakers' reports: chunks, each
// one speaker's list with its entries separated by line feeds.
//
// Checked: a package passes only with all three files and a checksum file
// that names the image's MD5; a text longer than a checksum file is never
// accepted; merged networks are sorted by SSID ignoring case, none is empty,
// each is reported by at most every speaker and is common exactly when
// every speaker reported it, and no strength is negative.

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "appshell/appshelllibrary.h"
#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/tempfolder.h"
#include "persistence/urls/url.h"
#include "speakers/firmware/firmwarepackagecheck.h"
#include "speakers/wifi/networksetupmanager.h"

namespace {

std::string folder;

std::string hexOf(const uint8_t* bytes, size_t n) {
  static const char* const digits = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < n; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

// (The tests' helper of the same name lives where fuzz targets may not reach.)
std::string md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  return hexOf(digest, length);
}

void checkPackage(uint8_t choices, std::string_view checksumText, std::string_view image) {
  FirmwarePackageCheck::Digest digest{};
  const bool parsed = FirmwarePackageCheck::parseChecksum(checksumText, digest);
  FUZZ_CHECK(!parsed || checksumText.size() <= size_t(FirmwarePackageCheck::kMaxChecksumFile));

  std::string checksum(checksumText);
  if (choices & 8) checksum = md5Hex(image) + "  upgrade.bin\n" + checksum;
  std::error_code error;
  for (const char* name :
       {FirmwarePackageCheck::kScriptName, FirmwarePackageCheck::kChecksumName, FirmwarePackageCheck::kImageName})
    std::filesystem::remove(folder + "/" + name, error);
  const bool script = choices & 1, sum = choices & 2, bin = choices & 4;
  if (script) std::ofstream(folder + "/" + FirmwarePackageCheck::kScriptName, std::ios::binary) << "#!/bin/sh\n";
  if (sum) std::ofstream(folder + "/" + FirmwarePackageCheck::kChecksumName, std::ios::binary) << checksum;
  if (bin) std::ofstream(folder + "/" + FirmwarePackageCheck::kImageName, std::ios::binary) << image;

  Url url;
  FUZZ_CHECK(url.fromPosixPath(folder.c_str(), UrlType::Folder));
  auto check = makeObject<FirmwarePackageCheck>(url);
  check->runToEnd();
  FUZZ_CHECK(check->isFinished());
  if (check->getState() != FirmwarePackageCheck::kPassed) return;
  FUZZ_CHECK(script && sum && bin);
  FirmwarePackageCheck::Digest named{};
  FUZZ_CHECK(FirmwarePackageCheck::parseChecksum(checksum, named));
  FUZZ_CHECK(hexOf(named.data(), named.size()) == md5Hex(image));
}

void checkReports(FuzzInput& input) {
  std::vector<std::vector<String>> speakers;
  while (!input.empty() && speakers.size() < 16) {
    std::string_view list = input.chunk();
    std::vector<String>& entries = speakers.emplace_back();
    while (!list.empty()) {
      const size_t end = list.find('\n');
      String entry;
      (void)entry.appendCString(TextEncoding::UTF8, std::string(list.substr(0, end)).c_str());
      entries.push_back(entry);
      list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
  }
  std::vector<ObjectReference<NetworkSetupManager::Wifi>> networks;
  NetworkSetupManager::mergeReports(speakers, networks);
  for (size_t i = 0; i < networks.size(); ++i) {
    const NetworkSetupManager::Wifi& w = *networks[i];
    FUZZ_CHECK(!w.ssid.isEmpty());
    FUZZ_CHECK(w.count >= 1 && size_t(w.count) <= speakers.size());
    FUZZ_CHECK(w.common == (size_t(w.count) == speakers.size()));
    FUZZ_CHECK(w.strength >= 0.f);
    if (i > 0) FUZZ_CHECK(networks[i - 1]->compare(w) <= 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  AppShellLibrary::registerLibrary();
  folder = makeTempFolder("fuzz-firmware-package");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t choices = input.byte();
  const std::string_view checksum = input.chunk();
  const std::string_view image = input.chunk();
  checkPackage(choices, checksum, image);
  checkReports(input);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  const std::string image = "firmware image bytes";
  std::vector<FuzzSeed> seeds;
  const struct {
    const char* name;
    uint8_t choices;
    std::string checksum;
    std::vector<std::string> reports;
  } cases[] = {
      {"complete", 7, md5Hex(image) + "  upgrade.bin\n", {"Home*80*locked\nCafe*40*", "Home*35*"}},
      {"named-first", 7 | 8, "ffffffffffffffffffffffffffffffff  fw-local-upgrade.sh\n", {"A!(^v^)!B*-5*locked"}},
      {"bare-digest", 7, md5Hex(image) + "\n", {"", "net*10*\nNET*20*"}},
      {"no-script", 6, md5Hex(image) + " *upgrade.bin\n", {"Home*50*\nHome*60*"}},
      {"mismatch", 7, md5Hex(image + "!") + "  DFU/upgrade.bin\n", {}},
  };
  for (const auto& c : cases) {
    std::string bytes(1, char(c.choices));
    appendChunk(bytes, c.checksum);
    appendChunk(bytes, image);
    for (const std::string& r : c.reports) appendChunk(bytes, r);
    seeds.push_back({c.name, bytes});
  }
  return seeds;
}
