// links: core
//
// Building, cloning and looking up an attribute tree the size of one
// speaker's synchronisation (2,000 named values: 20 components of 5 blocks of
// 20 values, numbers and texts alternating), against the same work on
// std::map and std::vector trees of std::string and double, in the same run.
// Prints the ratio of each attribute benchmark to both baselines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratioreporter.h"
#include "core/attributes/attributes.h"
#include "core/object/objectreference.h"
#include "core/text/cstring.h"
#include "core/text/string.h"
#include "core/values/variant.h"

namespace {

// Builds the same three-level tree in three forms, as nested attribute lists, as nested maps and
// as nested vectors, and times building, copying and looking up every leaf in them. All three
// builders draw names and texts from one shared table and compute numbers by the same formula, so
// their lookup sums can be compared. The clone and lookup benchmarks build their source tree
// before the timed loop. The main function fills the table, runs the benchmarks and then prints
// the ratios by benchmark name.
constexpr int kComponents = 20;
constexpr int kBlocks = 5;
constexpr int kValues = 20;
// Counts leaves only: 20 * 5 * 20 = 2000. The 20 component and 100 block nodes are built as well
// but are not in the items-processed figures.
constexpr int kTotal = kComponents * kBlocks * kValues;

std::string nameOf(const char* prefix, int i) { return prefix + std::to_string(i); }

/// The names and values of the tree, prepared once for both sides.
struct Names {
  std::vector<std::string> components, blocks, values, texts;
  std::vector<CString> componentKeys, blockKeys, valueKeys;
  std::vector<String> textValues;
  Names() {
    for (int c = 0; c < kComponents; ++c) components.push_back(nameOf("component", c));
    for (int b = 0; b < kBlocks; ++b) blocks.push_back(nameOf("block", b));
    for (int v = 0; v < kValues; ++v) {
      values.push_back(nameOf("parameter", v));
      texts.push_back(nameOf("text value ", v));
    }
    // Keys are made only once the string vectors are full. A growing vector moves its strings, and
    // a short string holds its characters inside itself, so a c_str() taken earlier could dangle.
    // The vectors must not change after this point either.
    for (auto& s : components) componentKeys.push_back(CString::constant(s.c_str()));
    for (auto& s : blocks) blockKeys.push_back(CString::constant(s.c_str()));
    for (auto& s : values) valueKeys.push_back(CString::constant(s.c_str()));
    for (auto& s : texts) textValues.push_back(String(s.c_str()));
  }
};
const Names& names() {
  // Built on the first call and shared from then on, so the cost of making the strings falls on
  // whoever calls first.
  static const Names n;
  return n;
}

// --- attribute tree ------------------------------------------------------------

ObjectReference<Attributes> buildAttributes() {
  const Names& n = names();
  auto root = makeObject<Attributes>();
  for (int c = 0; c < kComponents; ++c) {
    // Created with plain new and not released here: kAdopt below hands this reference over to the
    // root. The same holds for the blocks and their component.
    auto* component = new Attributes;
    for (int b = 0; b < kBlocks; ++b) {
      auto* block = new Attributes;
      for (int v = 0; v < kValues; ++v) {
        // Even positions hold numbers, odd ones texts. For c = 3, b = 2, v = 4 the number is 1.5 +
        // 2 + 1 = 4.5. The map and vector builders must keep the same rule and formula.
        if (v % 2 == 0)
          block->setAttribute(n.valueKeys[v], Variant(c * 0.5 + b + v * 0.25), 0);
        else
          block->setString(n.valueKeys[v], n.textValues[v]);
      }
      component->setObject(n.blockKeys[b], block, Attributes::kAdopt);
    }
    root->setObject(n.componentKeys[c], component, Attributes::kAdopt);
  }
  return root;
}

// Walks the tree by name from the root down and adds up numbers and text lengths. The lists found
// are used without a null check, so the tree must come from buildAttributes.
double lookupAttributes(const Attributes& root) {
  const Names& n = names();
  double sum = 0;
  Variant value;
  for (int c = 0; c < kComponents; ++c) {
    Attributes* component = root.getAttributes(n.componentKeys[c]);
    for (int b = 0; b < kBlocks; ++b) {
      Attributes* block = component->getAttributes(n.blockKeys[b]);
      for (int v = 0; v < kValues; ++v) {
        block->getAttribute(value, n.valueKeys[v]);
        // The stored value itself tells which kind it is, whereas the other two lookups go by
        // whether v is even. A text such as "text value 1" adds its length, 12.
        sum += value.isFloat() ? value.asDouble() : value.asString().length();
      }
    }
  }
  return sum;
}

// --- std::map tree ---------------------------------------------------------------

struct MapNode {
  double number = 0;
  std::string text;
  // Held through a pointer because MapNode is still incomplete here, and std::map is not
  // guaranteed to accept an incomplete type. Null in a leaf.
  std::unique_ptr<std::map<std::string, MapNode>> children;
  MapNode() = default;
  // Copies the whole subtree: copying the child map runs this constructor again for its nodes.
  // This is what the map clone benchmark measures.
  MapNode(const MapNode& o) : number(o.number), text(o.text) {
    if (o.children) children = std::make_unique<std::map<std::string, MapNode>>(*o.children);
  }
  // Has to be declared because the copy constructor above suppresses the implicit one; without it
  // std::move in buildMap would copy whole subtrees. There is no assignment operator as a result,
  // so nodes are put in by emplace.
  MapNode(MapNode&&) = default;
};
using Map = std::map<std::string, MapNode>;

Map buildMap() {
  const Names& n = names();
  Map root;
  for (int c = 0; c < kComponents; ++c) {
    MapNode component;
    component.children = std::make_unique<Map>();
    for (int b = 0; b < kBlocks; ++b) {
      MapNode block;
      block.children = std::make_unique<Map>();
      for (int v = 0; v < kValues; ++v) {
        MapNode leaf;
        if (v % 2 == 0)
          leaf.number = c * 0.5 + b + v * 0.25;
        else
          leaf.text = n.texts[v];
        block.children->emplace(n.values[v], std::move(leaf));
      }
      component.children->emplace(n.blocks[b], std::move(block));
    }
    root.emplace(n.components[c], std::move(component));
  }
  return root;
}

double lookupMap(const Map& root) {
  const Names& n = names();
  double sum = 0;
  for (int c = 0; c < kComponents; ++c) {
    // The result of find is used without comparing it to end(), so the map must hold every name
    // that buildMap puts in.
    const Map& component = *root.find(n.components[c])->second.children;
    for (int b = 0; b < kBlocks; ++b) {
      const Map& block = *component.find(n.blocks[b])->second.children;
      for (int v = 0; v < kValues; ++v) {
        const MapNode& leaf = block.find(n.values[v])->second;
        sum += v % 2 == 0 ? leaf.number : static_cast<double>(leaf.text.size());
      }
    }
  }
  return sum;
}

// --- std::vector tree (ordered, found by a linear scan) ----------------------------

struct VecNode {
  std::string name;
  double number = 0;
  std::string text;
  // A vector member may have the incomplete VecNode as its element type, so no pointer is needed,
  // and the implicit copy is already deep.
  std::vector<VecNode> children;
};

// Returns the first match or null. The pointer leads into the list and is invalid once the list
// grows.
const VecNode* findIn(const std::vector<VecNode>& list, const std::string& name) {
  for (const VecNode& e : list)
    if (e.name == name) return &e;
  return nullptr;
}

std::vector<VecNode> buildVector() {
  const Names& n = names();
  std::vector<VecNode> root;
  for (int c = 0; c < kComponents; ++c) {
    VecNode component{n.components[c], 0, {}, {}};
    for (int b = 0; b < kBlocks; ++b) {
      VecNode block{n.blocks[b], 0, {}, {}};
      for (int v = 0; v < kValues; ++v) {
        VecNode leaf{n.values[v], 0, {}, {}};
        if (v % 2 == 0)
          leaf.number = c * 0.5 + b + v * 0.25;
        else
          leaf.text = n.texts[v];
        // The scan makes building pay for a duplicate check on the leaves: 0 + 1 + ... + 19 = 190
        // name comparisons per block. The names are distinct, so every leaf is added. The leaf is
        // moved only after its name has been compared.
        if (!findIn(block.children, leaf.name)) block.children.push_back(std::move(leaf));
      }
      // Added after its leaves are in, so the filled block is moved rather than copied.
      component.children.push_back(std::move(block));
    }
    root.push_back(std::move(component));
  }
  return root;
}

double lookupVector(const std::vector<VecNode>& root) {
  const Names& n = names();
  double sum = 0;
  for (int c = 0; c < kComponents; ++c) {
    const VecNode* component = findIn(root, n.components[c]);
    for (int b = 0; b < kBlocks; ++b) {
      const VecNode* block = findIn(component->children, n.blocks[b]);
      for (int v = 0; v < kValues; ++v) {
        const VecNode* leaf = findIn(block->children, n.values[v]);
        sum += v % 2 == 0 ? leaf->number : static_cast<double>(leaf->text.size());
      }
    }
  }
  return sum;
}

// --- benchmarks --------------------------------------------------------------------

void BM_Build_Attributes(benchmark::State& state) {
  // The tree is destroyed at the end of each pass, so the time covers tearing it down as well as
  // building it. The map and vector versions do the same.
  for (auto _ : state) {
    auto root = buildAttributes();
    benchmark::DoNotOptimize(root);
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}
void BM_Build_Map(benchmark::State& state) {
  for (auto _ : state) {
    Map root = buildMap();
    benchmark::DoNotOptimize(root);
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}
void BM_Build_Vector(benchmark::State& state) {
  for (auto _ : state) {
    auto root = buildVector();
    benchmark::DoNotOptimize(root);
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}

void BM_Clone_Attributes(benchmark::State& state) {
  auto root = buildAttributes();
  for (auto _ : state) {
    // The reference returned by clone() is taken over without adding another, so the copy is
    // released within the pass and its release is timed too.
    auto copy = adoptReference(root->clone());
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}
void BM_Clone_Map(benchmark::State& state) {
  Map root = buildMap();
  for (auto _ : state) {
    Map copy(root);
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}
void BM_Clone_Vector(benchmark::State& state) {
  auto root = buildVector();
  for (auto _ : state) {
    auto copy(root);
    benchmark::DoNotOptimize(copy);
  }
  state.SetItemsProcessed(state.iterations() * kTotal);
}

void BM_Lookup_Attributes(benchmark::State& state) {
  auto root = buildAttributes();
  // Passing the sum on keeps the compiler from dropping the lookups as unused work.
  for (auto _ : state) benchmark::DoNotOptimize(lookupAttributes(*root));
  state.SetItemsProcessed(state.iterations() * kTotal);
}
void BM_Lookup_Map(benchmark::State& state) {
  Map root = buildMap();
  for (auto _ : state) benchmark::DoNotOptimize(lookupMap(root));
  state.SetItemsProcessed(state.iterations() * kTotal);
}
void BM_Lookup_Vector(benchmark::State& state) {
  auto root = buildVector();
  for (auto _ : state) benchmark::DoNotOptimize(lookupVector(root));
  state.SetItemsProcessed(state.iterations() * kTotal);
}

// The names registered here are the ones main looks up for the ratios, so renaming a function
// means changing the pairs there too.
BENCHMARK(BM_Build_Attributes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build_Map)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Build_Vector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clone_Attributes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clone_Map)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Clone_Vector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup_Attributes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup_Map)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Lookup_Vector)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Fills the table before anything is timed; otherwise the first benchmark to run would pay for
  // it.
  names();
  RatioReporter reporter;
  if (!reporter.run(argc, argv)) return 1;
  char heading[64];
  std::snprintf(heading, sizeof heading, "%d values, goal <= 2.0", kTotal);
  // In each pair the attribute benchmark comes first and its baseline second. A ratio above 1
  // means the attribute tree took longer.
  reporter.printRatios(heading, {{"BM_Build_Attributes", "BM_Build_Map"},
                                 {"BM_Build_Attributes", "BM_Build_Vector"},
                                 {"BM_Clone_Attributes", "BM_Clone_Map"},
                                 {"BM_Clone_Attributes", "BM_Clone_Vector"},
                                 {"BM_Lookup_Attributes", "BM_Lookup_Map"},
                                 {"BM_Lookup_Attributes", "BM_Lookup_Vector"}});
  return 0;
}
