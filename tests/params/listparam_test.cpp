/*
 * Checks the list parameter, whose numeric value is the index of the selected entry, along with
 * its menu and palette relatives. Entries can be plain text, a value, or a value with a title;
 * they can be selected by index, value, text, a formatter or a scripted message. Change messages
 * are posted, so a test must pump before it counts them and clear the recorder to ignore those
 * from its own set-up. Parameters with equal texts share one frozen entry list, and a change makes
 * the parameter switch to a copy of its own.
 */
#include "params/parameters/listparam.h"

#include <string>
#include <vector>

#include "core/boxed/boxedvariant.h"
#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "paramfixtures.h"
#include "params/parameters/listentries.h"
#include "params/parameters/menuparam.h"
#include "params/parameters/paletteparam.h"

namespace {

class ListParamTest : public ParamTest {};

int64_t valueOf(const IParameter& p) {
  Variant v;
  return p.getValue(v).asInt64();
}
int64_t maxOf(const IParameter& p) {
  Variant v;
  p.getMax(v);
  return v.asInt64();
}
// The text starts as "unchanged", so an index without an entry shows up as a conversion that wrote
// nothing.
std::string shown(const IParameter& p, int32_t index) {
  String s("unchanged");
  p.valueToString(s, Variant(index));
  return toUtf8(s);
}

TEST_F(ListParamTest, NewListIsEmpty) {
  auto p = makeObject<ListParam>("mode");
  EXPECT_EQ(p->getType(), ParamType::kList);
  EXPECT_EQ(valueOf(*p), 0);
  // The maximum is the entry count minus one, so an empty list has maximum -1 while its value
  // stays 0.
  EXPECT_EQ(maxOf(*p), -1);
  EXPECT_TRUE(p->isEmpty());
  // Filled beforehand, so the check proves that the call empties the variant.
  Variant v(5);
  EXPECT_TRUE(p->getSelectedValue(v).isEmpty());
  EXPECT_EQ(shown(*p, 0), "unchanged");
}

TEST_F(ListParamTest, StepsSkipSeparators) {
  TestController controller;
  auto p = makeObject<ListParam>("mode");
  p->setController(controller.asController(), 0);
  p->appendString(String("A"));
  p->appendString(String("-"));
  p->appendString(String("B"));
  EXPECT_EQ(maxOf(*p), 2);
  EXPECT_TRUE(controller.changedValues.empty());  // maintenance never calls the controller
  // Index 1 is the separator "-", so a single step goes from 0 to 2 and the controller hears of
  // one change, not two.
  p->increment();
  EXPECT_EQ(valueOf(*p), 2);
  EXPECT_EQ(controller.changedValues.size(), 1u);
  p->increment();
  EXPECT_EQ(valueOf(*p), 2);
  p->decrement();
  EXPECT_EQ(valueOf(*p), 0);

  auto q = makeObject<ListParam>();
  q->appendString(String("-"));
  q->appendString(String("A"));
  q->setValue(Variant(1), false);
  // Only a separator lies below index 1. With nothing selectable in that direction the selection
  // stays, rather than landing on the separator.
  q->decrement();
  EXPECT_EQ(valueOf(*q), 1);
}

TEST_F(ListParamTest, SelectsByValueAndText) {
  auto p = makeObject<ListParam>();
  p->appendString(String("A"));
  p->appendString(String("-"));
  p->appendString(String("B"));
  p->appendTitledValue(Variant(5), String("Five"));
  p->appendValue(Variant(2.5));
  // Inserting at 0 moves the earlier entries up by one. The final order is first 0, A 1, separator
  // 2, B 3, Five 4, 2.5 at 5, tail 6, and the indices below follow from it.
  p->appendString(String("first"), 0);  // inserted at the front
  p->appendString(String("tail"), 99);  // out of range: appended
  EXPECT_EQ(maxOf(*p), 6);
  EXPECT_EQ(shown(*p, 0), "first");
  EXPECT_EQ(shown(*p, 4), "Five");
  EXPECT_EQ(shown(*p, 5), "2.5");
  EXPECT_EQ(shown(*p, 6), "tail");

  EXPECT_TRUE(p->selectValue(Variant("B"), false));
  EXPECT_EQ(valueOf(*p), 3);
  // A value that is not in the list reports false and leaves the selection alone.
  EXPECT_FALSE(p->selectValue(Variant("nothing"), false));
  EXPECT_EQ(valueOf(*p), 3);
  EXPECT_EQ(p->findValue(Variant(5)), 4);
  EXPECT_EQ(p->findValue(Variant(2.5)), 5);

  p->fromString(String("b"), false);  // case-sensitive: nothing
  EXPECT_EQ(valueOf(*p), 3);
  p->fromString(String("Five"), false);
  EXPECT_EQ(valueOf(*p), 4);
  Variant v;
  // The result is the entry's value 5, neither its index 4 nor its title.
  EXPECT_EQ(p->getSelectedValue(v).asInt64(), 5);
  p->fromString(String("A"), false);
  EXPECT_EQ(valueOf(*p), 1);
  EXPECT_EQ(toUtf8(p->getValueAt(v, 3).asString()), "B");
  // The variant holds its own text, so it does not depend on the entry staying unchanged.
  EXPECT_TRUE(v.isOwned());
  // The variant still holds "B" from the call before, so an index past the end must actively empty
  // it.
  EXPECT_TRUE(p->getValueAt(v, 7).isEmpty());
  EXPECT_TRUE(p->getValueAt(v, -1).isEmpty());
}

TEST_F(ListParamTest, SetValueAtByEntryKind) {
  Recorder recorder;
  auto p = makeObject<ListParam>();
  recorder.watch(*p);
  p->appendString(String("A"));
  p->appendValue(Variant(1));
  pump();
  // Drops the messages caused by appending, so that only those from setValueAt are counted.
  recorder.heard.clear();
  EXPECT_TRUE(p->setValueAt(0, Variant(7)));  // a text entry with a number becomes empty
  EXPECT_EQ(shown(*p, 0), "");
  EXPECT_TRUE(p->setValueAt(1, Variant(8)));
  Variant v;
  EXPECT_EQ(p->getValueAt(v, 1).asInt64(), 8);
  EXPECT_FALSE(p->setValueAt(2, Variant(1)));
  pump();
  // One message for each of the two accepted calls; the refused index 2 adds none.
  EXPECT_EQ(recorder.count("changed"), 2);
}

TEST_F(ListParamTest, RemovingClampsTheSelection) {
  Recorder recorder;
  auto p = makeObject<ListParam>();
  recorder.watch(*p);
  for (const char* t : {"a", "b", "c", "d"}) p->appendString(String(t));
  p->setValue(Variant(3), false);
  pump();
  recorder.heard.clear();
  p->removeAll();
  pump();
  EXPECT_EQ(maxOf(*p), -1);
  EXPECT_EQ(valueOf(*p), 0);
  // Emptying a list of four costs two messages in total, not one per entry.
  EXPECT_EQ(recorder.count("changed"), 2);

  for (const char* t : {"a", "b", "c"}) p->appendString(String(t));
  p->setValue(Variant(2), false);
  // Selection 2 of a, b, c is past the end once b is gone and is clamped to the new maximum 1,
  // where c now sits.
  p->removeAt(1);
  EXPECT_EQ(maxOf(*p), 1);
  EXPECT_EQ(valueOf(*p), 1);
  EXPECT_EQ(shown(*p, 1), "c");
  // Indices that denote no entry change nothing.
  pump();
  recorder.heard.clear();
  // Two entries remain, so 2 is the first index past the end.
  p->removeAt(2);
  p->removeAt(-1);
  pump();
  EXPECT_EQ(p->countEntries(), 2);
  EXPECT_TRUE(recorder.heard.empty());
}

/// A formatter that prints numbers as "#<n>" and reads "#<n>" back.
class HashFormatter : public ValueFormatter {
 public:
  HashFormatter() : ValueFormatter("hash") {}
  int32_t getFlags() const override { return 0; }
  bool print(String& out, const Variant& value) const override {
    // Returning false before touching the output lets the list fall back to the entry's own text.
    if (!value.isNumeric()) return false;
    out = String("#");
    out.appendInt64(value.asInt64());
    return true;
  }
  bool scan(Variant& value, const String& in) const override {
    if (in.charAt(0) != u'#') return false;
    int64_t n = 0;
    // The output value is assigned only after the digits behind "#" have parsed, so a failed scan
    // leaves it as it was.
    if (!in.subString(1).getIntValue(n)) return false;
    value = n;
    return true;
  }
};

TEST_F(ListParamTest, FormatterPrintsValuesAndFindsThem) {
  auto p = makeObject<ListParam>();
  auto f = makeObject<HashFormatter>();
  p->setFormatter(f.get());
  // The parameter must hold its own reference to the formatter, as the test gives up its one here.
  f.reset();
  p->appendValue(Variant(10));
  p->appendString(String("text"));
  p->appendValue(Variant(30));
  EXPECT_EQ(shown(*p, 0), "#10");
  EXPECT_EQ(shown(*p, 1), "text");  // the formatter declines: the entry's text
  // The text is scanned to 30, and the entry with that value is at index 2.
  p->fromString(String("#30"), false);
  EXPECT_EQ(valueOf(*p), 2);
  p->fromString(String("#1"), false);  // no such value: taken as an index
  EXPECT_EQ(valueOf(*p), 1);
  // Neither scanned by the formatter nor equal to an entry's text, so the selection stays.
  p->fromString(String("x"), false);
  EXPECT_EQ(valueOf(*p), 1);
}

TEST_F(ListParamTest, ScriptingMethods) {
  auto p = makeObject<ListParam>();
  Variant result;
  Message append(CString("appendString"), Variant("x"));
  EXPECT_TRUE(p->invokeMethod(result, append));
  Message appendValue(CString("appendValue"), Variant(42));
  EXPECT_TRUE(p->invokeMethod(result, appendValue));
  Message select(CString("selectValue"), Variant(42), Variant(true));
  EXPECT_TRUE(p->invokeMethod(result, select));
  EXPECT_EQ(valueOf(*p), 1);
  // A script may pass a fraction as an index; 0.9 is cut to 0 and not rounded to 1.
  Message at(CString("getValueAt"), Variant(0.9));
  EXPECT_TRUE(p->invokeMethod(result, at));
  EXPECT_EQ(toUtf8(result.asString()), "x");
  Message selected(CString("getSelectedValue"));
  EXPECT_TRUE(p->invokeMethod(result, selected));
  EXPECT_EQ(result.asInt64(), 42);
  Message clear(CString("removeAll"));
  EXPECT_TRUE(p->invokeMethod(result, clear));
  EXPECT_TRUE(p->isEmpty());
  Message set(CString("setValue"), Variant(1));  // a Parameter method
  EXPECT_TRUE(p->invokeMethod(result, set));
  Message unknown(CString("nothing"));
  // A name that neither the list nor its base class knows is reported as not handled.
  EXPECT_FALSE(p->invokeMethod(result, unknown));
}

TEST_F(ListParamTest, ClonesOwnTheirEntries) {
  auto p = makeObject<ListParam>("l");
  p->appendString(String("a"));
  p->appendTitledValue(Variant(5), String("Five"));
  p->setValue(Variant(1), false);
  // clone() returns an object that already carries a reference; adopting takes that one over
  // without adding another.
  auto copy = adoptReference<ListParam>(static_cast<ListParam*>(p->clone()));
  // Emptying the original first makes the checks below fail if the copy still used its entries.
  p->removeAll();
  EXPECT_EQ(copy->countEntries(), 2);
  EXPECT_EQ(valueOf(*copy), 1);
  EXPECT_EQ(shown(*copy, 1), "Five");
  EXPECT_EQ(copy->findValue(Variant(5)), 1);
}

// Lists of the same texts hold one frozen list; whatever changes one
// parameter's entries changes its own copy, never the other's.
TEST_F(ListParamTest, EqualListsShareUntilOneChanges) {
  const std::vector<String> texts{String("a"), String("b"), String("c")};
  const struct {
    const char* change;
    // Lambdas without captures convert to this plain function pointer, so the table needs no
    // std::function.
    void (*apply)(ListParam&);
    std::vector<std::string> after;
  } cases[] = {
      {"append", [](ListParam& l) { l.appendString(String("d")); }, {"a", "b", "c", "d"}},
      {"insert", [](ListParam& l) { l.appendString(String("z"), 0); }, {"z", "a", "b", "c"}},
      {"set", [](ListParam& l) { EXPECT_TRUE(l.setValueAt(1, Variant(String("B")))); }, {"a", "B", "c"}},
      {"remove", [](ListParam& l) { l.removeAt(0); }, {"b", "c"}},
      {"other texts", [](ListParam& l) { EXPECT_TRUE(l.assignTexts({String("x")})); }, {"x"}},
  };
  for (const auto& c : cases) {
    auto mine = makeObject<ListParam>("mine");
    auto other = makeObject<ListParam>("other");
    ASSERT_TRUE(mine->assignTexts(texts) && other->assignTexts(texts));
    ASSERT_TRUE(mine->getEntries() && mine->getEntries()->isFrozen()) << c.change;
    // Compares pointers: equal texts must lead to the very same list object, and a clone joins in
    // as well.
    EXPECT_EQ(mine->getEntries(), other->getEntries()) << c.change;
    auto copy = adoptReference<ListParam>(static_cast<ListParam*>(other->clone()));
    EXPECT_EQ(copy->getEntries(), other->getEntries()) << c.change;

    c.apply(*mine);
    std::vector<std::string> shownMine;
    for (int32_t i = 0; i < mine->countEntries(); ++i) shownMine.push_back(shown(*mine, i));
    EXPECT_EQ(shownMine, c.after) << c.change;
    EXPECT_EQ(maxOf(*mine), static_cast<int64_t>(c.after.size()) - 1) << c.change;
    // Both the independently filled parameter and the clone must still see a, b, c after the
    // change to the first.
    for (ListParam* unchanged : {other.get(), copy.get()}) {
      EXPECT_EQ(unchanged->countEntries(), 3) << c.change;
      EXPECT_EQ(shown(*unchanged, 0) + shown(*unchanged, 1) + shown(*unchanged, 2), "abc") << c.change;
    }
  }
}

TEST_F(ListParamTest, MenuExtensionReachesTheControllerObserver) {
  std::vector<std::string> log;
  TestController controller;
  // The controller writes its calls into this log, which is declared first and so outlives it.
  controller.shared = &log;
  auto p = makeObject<MenuParam>("menu");
  Object menu;
  p->extendMenu(menu.asUnknown());  // no controller: nothing
  EXPECT_TRUE(log.empty());
  p->setController(controller.asController(), 0);
  auto extender = queryReference<IMenuExtender>(p->asParameter());
  ASSERT_NE(extender, nullptr);
  extender->extendMenu(menu.asUnknown());
  extender.reset();
  EXPECT_EQ(log, std::vector<std::string>{"controller:extendMenu"});
}

TEST_F(ListParamTest, PaletteHoldsOneObject) {
  auto p = makeObject<PaletteParam>("palette");
  auto held = makeObject<Object>();
  auto holder = queryReference<IObjectHolder>(p->asParameter());
  ASSERT_NE(holder, nullptr);
  holder->setObject(held->asUnknown());
  // One reference belongs to the test and one to the palette parameter; the clone below adds a
  // third, as it shares the object instead of copying it.
  EXPECT_EQ(held->getRetainCount(), 2);
  {
    auto copy = adoptReference<PaletteParam>(static_cast<PaletteParam*>(p->clone()));
    EXPECT_EQ(copy->getHolder()->getObject(), held->asUnknown());
    EXPECT_EQ(held->getRetainCount(), 3);
  }
  holder.reset();
  held.reset();
  auto list = queryReference<IListParam>(p->asParameter());
  ASSERT_NE(list, nullptr);
}

}  // namespace

TEST_F(ListParamTest, AFrozenListLendsNothingToChange) {
  // The shared list is frozen, so it hands out no editable array; a change has to go through a
  // copy.
  auto shared = ListEntries::shared({String("a"), String("b")});
  ASSERT_TRUE(shared && shared->isFrozen());
  EXPECT_EQ(shared->getEditableArray(), nullptr) << "every parameter holding it would change";
  // Copying a frozen list yields one that can be edited and has the same two entries.
  auto own = makeObject<ListEntries>(*shared);
  ASSERT_NE(own->getEditableArray(), nullptr);
  EXPECT_EQ(own->getEditableArray()->count(), 2);
}
