// What every fuzz target of fuzz/ defines, and the small tools they share.
//
// A target is one file fuzz/fuzz_<name>.cpp whose first line names the
// libraries it links ("// links: a b") and, when its format has keywords,
// the dictionary libFuzzer gets ("// dict: <file in fuzz/dict/>"). It
// defines LLVMFuzzerTestOneInput (and, when it needs one-time set-up,
// LLVMFuzzerInitialize), and fuzzSeeds(): its seed inputs, made by the
// project's own writers, which `--write-seeds` of the replay program writes
// to fuzz/corpus/<name>/.
//
// A target fails (aborts) on a fault the sanitizers see, on a broken
// promise of the reader it checks (FUZZ_CHECK), and on an input that runs
// too long or takes too much memory (the limits of tools/fuzz.sh and of the
// replay program).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// One seed input: a file name (no folders) and its bytes.
struct FuzzSeed {
  std::string name;
  std::string bytes;
};

// The target's seed inputs. Called only by the replay program's
// `--write-seeds`; never during fuzzing.
std::vector<FuzzSeed> fuzzSeeds();

// Fails the input with a message when `condition` does not hold: a reader
// broke a promise its header makes.
#define FUZZ_CHECK(condition)                                                                 \
  do {                                                                                        \
    if (!(condition)) {                                                                       \
      std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                           \
    }                                                                                         \
  } while (0)
