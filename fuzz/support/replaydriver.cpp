// The main program of a fuzz target built without libFuzzer (any compiler):
// it replays files instead of making inputs, so CI runs every target over
// its seed corpus and the inputs that once found a fault, under the
// sanitizers of the build and nothing random.
//
//   fuzz_<name> PATH...                 replays each file, and each file below
//                                       each folder (in name order); a missing
//                                       path is skipped with a note
//   fuzz_<name> --write-seeds FOLDER    writes the target's seeds (fuzzSeeds())
//                                       into FOLDER, replacing files of the same
//                                       name
//
// An input fails the run when the target aborts or a sanitizer reports, when
// it runs longer than kSecondsPerInput, or (in a build with
// AddressSanitizer) when the process passes kMemoryLimitMb or one allocation
// passes kAllocationLimitMb. The exit code is 0 only when at least one input
// was replayed and none failed.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/support/fuzztarget.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// Twice the limit of tools/fuzz.sh: the replay build is unoptimised.
constexpr unsigned kSecondsPerInput = 10;
constexpr int kMemoryLimitMb = 2048;
constexpr int kAllocationLimitMb = 512;

// The input being replayed, for the time-out message (a signal handler may
// only write what is ready).
char currentInput[4096];

extern "C" void onTimeout(int) {
  static const char head[] = "fuzz replay: input ran longer than the time limit: ";
  (void)!::write(2, head, sizeof head - 1);
  (void)!::write(2, currentInput, std::strlen(currentInput));
  (void)!::write(2, "\n", 1);
  ::_exit(1);
}

bool readFile(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int writeSeeds(const char* folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  int written = 0;
  for (const FuzzSeed& seed : fuzzSeeds()) {
    const std::filesystem::path path = std::filesystem::path(folder) / seed.name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(seed.bytes.data(), std::streamsize(seed.bytes.size()));
    if (!out) {
      std::fprintf(stderr, "fuzz replay: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("fuzz replay: wrote %d seeds to %s\n", written, folder);
  return written > 0 ? 0 : 1;
}

// The files to replay for one argument, in name order.
std::vector<std::filesystem::path> inputsOf(const char* argument) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  const std::filesystem::path path(argument);
  if (std::filesystem::is_regular_file(path, error)) {
    files.push_back(path);
  } else if (std::filesystem::is_directory(path, error)) {
    for (auto it = std::filesystem::recursive_directory_iterator(path, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
      if (it->is_regular_file(error)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
  }
  return files;
}

}  // namespace

// The memory bounds of a build with AddressSanitizer (ignored without it).
// Read before the sanitizer's start, so it is a constant.
extern "C" const char* __asan_default_options() {
  static_assert(kMemoryLimitMb == 2048 && kAllocationLimitMb == 512, "the text below states the limits");
  return "hard_rss_limit_mb=2048:max_allocation_size_mb=512:allocator_may_return_null=0";
}

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) return writeSeeds(argv[2]);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH... | --write-seeds FOLDER\n", argv[0]);
    return 2;
  }
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  struct sigaction action {};
  action.sa_handler = onTimeout;
  sigaction(SIGALRM, &action, nullptr);

  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::vector<std::filesystem::path> files = inputsOf(argv[i]);
    if (files.empty()) {
      std::printf("fuzz replay: nothing to replay in %s\n", argv[i]);
      continue;
    }
    for (const std::filesystem::path& file : files) {
      std::string bytes;
      if (!readFile(file, bytes)) {
        std::fprintf(stderr, "fuzz replay: cannot read %s\n", file.c_str());
        return 1;
      }
      std::snprintf(currentInput, sizeof currentInput, "%s", file.c_str());
      // An exact-size copy, so that reading one byte past the input is seen.
      std::unique_ptr<uint8_t[]> copy(new uint8_t[bytes.size() ? bytes.size() : 1]);
      std::memcpy(copy.get(), bytes.data(), bytes.size());
      alarm(kSecondsPerInput);
      LLVMFuzzerTestOneInput(copy.get(), bytes.size());
      alarm(0);
      ++replayed;
    }
    std::printf("fuzz replay: %zu inputs of %s passed\n", files.size(), argv[i]);
  }
  if (replayed == 0) {
    std::fprintf(stderr, "fuzz replay: no input replayed\n");
    return 1;
  }
  return 0;
}
