// Band types from one list to another by meaning: the spellings of each
// kind, the entry of the same kind in the lists the speakers and the group
// use (whatever their order and length), and what has no counterpart.

#include "speakers/eq/eqbandkind.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "core/object/objectreference.h"
#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/listparam.h"

namespace {

ObjectReference<ListParam> listOf(std::initializer_list<const char*> entries) {
  auto list = makeObject<ListParam>(CString("eqtype1"));
  for (const char* e : entries) list->appendString(String(e));
  return list;
}

}  // namespace

TEST(EqBandKind, EverySpellingNamesItsKind) {
  struct Row {
    const char* text;
    EqBandKind::Kind kind;
  } rows[] = {
      {"Bell", EqBandKind::kBell},           {"Parametric", EqBandKind::kBell},
      {"Notch", EqBandKind::kNotch},         {"All Pass", EqBandKind::kAllPass},
      {"Low Shelf", EqBandKind::kLowShelf},  {"High Shelf", EqBandKind::kHighShelf},
      {"Hi Shelf", EqBandKind::kHighShelf},  {"hi-shelf", EqBandKind::kHighShelf},
      {"Band Pass", EqBandKind::kBandPass},  {"High Pass", EqBandKind::kHighPass},
      {"Hi Pass", EqBandKind::kHighPass},    {"HIPASS", EqBandKind::kHighPass},
      {"Low Pass", EqBandKind::kLowPass},    {"Lo Pass", EqBandKind::kLowPass},
      {"Butterworth", EqBandKind::kUnknown}, {"", EqBandKind::kUnknown},
      {"Shelf", EqBandKind::kUnknown},
  };
  for (const Row& r : rows) EXPECT_EQ(EqBandKind::ofText(String(r.text)), r.kind) << r.text;
}

TEST(EqBandKind, FindsTheEntryOfTheSameKindWhateverTheListsOrder) {
  // The QV's list (as the model and plindor have it) and the group's.
  auto qv = listOf({"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"});
  auto group = listOf({"Bell", "Notch", "All Pass", "Low Shelf", "High Shelf", "Band Pass", "High Pass", "Low Pass"});
  struct Row {
    const char* groupText;
    int32_t onQv;
    int32_t onGroup;
  } rows[] = {
      {"Bell", 3, 0},       {"Notch", -1, 1},     {"All Pass", -1, 2}, {"Low Shelf", 1, 3},
      {"High Shelf", 2, 4}, {"Band Pass", -1, 5}, {"High Pass", 0, 6}, {"Low Pass", -1, 7},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(EqBandKind::findEntry(qv.get(), String(r.groupText)), r.onQv) << r.groupText;
    // Back the other way, the QV's spelling finds the group's entry.
    if (r.onQv >= 0) {
      String qvText;
      qv->valueToString(qvText, Variant(r.onQv));
      EXPECT_EQ(EqBandKind::findEntry(group.get(), qvText), r.onGroup) << r.groupText;
    }
  }

  // From one parameter's current entry to another's.
  group->setValue(Variant(4), false);  // High Shelf
  EXPECT_EQ(EqBandKind::matchEntry(group.get(), qv.get()), 2);
  group->setValue(Variant(1), false);  // Notch
  EXPECT_EQ(EqBandKind::matchEntry(group.get(), qv.get()), -1);
}

TEST(EqBandKind, TextOfNoKnownKindMatchesOnlyTheSameText) {
  auto list = listOf({"Hi Pass", "Tilt", "Parametric"});
  EXPECT_EQ(EqBandKind::findEntry(list.get(), String("tilt")), 1);
  EXPECT_EQ(EqBandKind::findEntry(list.get(), String("Butterworth")), -1);
  EXPECT_EQ(EqBandKind::findEntry(list.get(), String("")), -1);
  EXPECT_EQ(EqBandKind::findEntry(nullptr, String("Bell")), -1);
  EXPECT_EQ(EqBandKind::matchEntry(nullptr, list.get()), -1);
  auto empty = listOf({});
  EXPECT_EQ(EqBandKind::findEntry(empty.get(), String("Bell")), -1);
  EXPECT_EQ(EqBandKind::matchEntry(empty.get(), list.get()), -1) << "no entry selected: no meaning";
}
