// links: remote
//
// Building one "DovrinSpeaker" tree (about 500 parameters) from the loaded
// component model, against cloning an already built tree, timed side by side
// in the same loop. Reports per tree: build_us, clone_us, the allocations of
// each (every malloc, calloc, realloc and aligned allocation, counted in this
// program) and ratio = build time / clone time.
//
// Each side ends by releasing its tree and delivering the messages its
// parameters queued, so both pay for what they leave behind.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/system/kernel/signalhandler.h"
#include "remote/builder/componentbuilder.h"
#include "remote/components/remotecomponent.h"
#include "remote/remotelibrary.h"
#include "resources/resourceslibrary.h"

// --- allocation count ---------------------------------------------------------------

namespace {
std::atomic<uint64_t> gAllocations{0};
void counted() { gAllocations.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);

void* malloc(size_t size) {
  counted();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  counted();
  return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
  counted();
  return __libc_realloc(block, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  counted();
  void* block = __libc_memalign(alignment, size);
  if (!block) return 12;  // ENOMEM
  *out = block;
  return 0;
}
}

namespace {

void pumpAll() {
  while (SignalHandler::instance().pump() > 0) {
  }
}

int32_t countParameters(Component* c) {
  int32_t n = c->countParameters();
  for (int32_t i = 0; i < c->countChildren(); ++i)
    if (auto* child = unknownCast<Component>(c->getChild(i)->asUnknown())) n += countParameters(child);
  return n;
}

RemoteComponent* buildSpeaker() {
  auto* root = new RemoteComponent;
  if (!ComponentBuilder::buildFromTemplate(root, "DovrinSpeaker", &RemoteComponent::kClassInfo))
    std::fprintf(stderr, "build failed\n");
  return root;
}

struct Fixture {
  RemoteComponent* built;
  int32_t parameters;
  Fixture() {
    RemoteLibrary::registerLibrary();
    ResourcesLibrary::registerLibrary();
    if (!RemoteLibrary::loadComponentModel()) std::fprintf(stderr, "model failed to load\n");
    built = buildSpeaker();
    pumpAll();
    parameters = countParameters(built);
  }
};

const Fixture& fixture() {
  static Fixture* f = new Fixture;
  return *f;
}

void BM_BuildDovrinSpeaker(benchmark::State& state) {
  const Fixture& f = fixture();
  double buildNs = 0, cloneNs = 0;
  uint64_t buildAllocations = 0, cloneAllocations = 0;
  for (auto _ : state) {
    uint64_t a0 = gAllocations.load();
    auto t0 = std::chrono::steady_clock::now();
    RemoteComponent* tree = buildSpeaker();
    tree->release();
    pumpAll();
    auto t1 = std::chrono::steady_clock::now();
    uint64_t a1 = gAllocations.load();
    Object* copy = f.built->clone();
    copy->release();
    pumpAll();
    auto t2 = std::chrono::steady_clock::now();
    uint64_t a2 = gAllocations.load();
    buildNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    cloneNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
    buildAllocations += a1 - a0;
    cloneAllocations += a2 - a1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["parameters"] = f.parameters;
  state.counters["build_us"] = buildNs / n / 1000.0;
  state.counters["clone_us"] = cloneNs / n / 1000.0;
  state.counters["build_allocs"] = static_cast<double>(buildAllocations) / n;
  state.counters["clone_allocs"] = static_cast<double>(cloneAllocations) / n;
  state.counters["ratio"] = cloneNs > 0 ? buildNs / cloneNs : 0;
}
BENCHMARK(BM_BuildDovrinSpeaker)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
