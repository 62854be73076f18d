// The shared chains of parameter titles: what a component finds in its own,
// which lists are shared, and the release of a long chain.

#include "remote/components/paramtitlelist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string titleOf(const ParamTitleList* list, const char* name) {
  String out;
  if (!ParamTitleList::find(list, CString(name), out)) return "(none)";
  return CString(out, TextEncoding::UTF8).str();
}

TEST(ParamTitleList, TheNewestTitleOfANameIsFoundAndEqualListsAreOne) {
  EXPECT_EQ(titleOf(nullptr, "gain"), "(none)");
  auto one = ParamTitleList::extend(nullptr, CString("gain"), String("Gain"));
  auto two = ParamTitleList::extend(one.get(), CString("mute"), String("Mute"));
  auto three = ParamTitleList::extend(two.get(), CString("gain"), String("Level"));
  ASSERT_TRUE(one && two && three);
  EXPECT_EQ(titleOf(three.get(), "gain"), "Level");
  EXPECT_EQ(titleOf(three.get(), "mute"), "Mute");
  EXPECT_EQ(titleOf(two.get(), "gain"), "Gain");
  EXPECT_EQ(titleOf(two.get(), "phase"), "(none)");

  // The same entries after the same list give the same list; another name
  // or title gives another.
  EXPECT_EQ(ParamTitleList::extend(one.get(), CString("mute"), String("Mute")).get(), two.get());
  EXPECT_NE(ParamTitleList::extend(one.get(), CString("mute"), String("Muted")).get(), two.get());
  EXPECT_NE(ParamTitleList::extend(nullptr, CString("mute"), String("Mute")).get(), two.get());
  EXPECT_EQ(ParamTitleList::extend(nullptr, CString("gain"), String("Gain")).get(), one.get());
}

TEST(ParamTitleList, AListKeepsWhatComesBeforeItAndALongChainGoesWithoutDeepCalls) {
  auto first = ParamTitleList::extend(nullptr, CString("first-of-the-chain"), String("First"));
  ObjectReference<ParamTitleList> last = first;
  for (int i = 0; i < 200000; ++i) last = ParamTitleList::extend(last.get(), CString("p"), String("P"));
  first = nullptr;
  EXPECT_EQ(titleOf(last.get(), "first-of-the-chain"), "First");
  // Each list going from the destructor of the one after it would need
  // 200000 nested calls.
  last = nullptr;
  auto again = ParamTitleList::extend(nullptr, CString("first-of-the-chain"), String("First"));
  EXPECT_EQ(titleOf(again.get(), "p"), "(none)");
}

}  // namespace
