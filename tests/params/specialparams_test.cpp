#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/signals/message.h"
#include "paramfixtures.h"
#include "params/components/commandmsg.h"
#include "params/components/icommandhandler.h"
#include "params/parameters/colorparam.h"
#include "params/parameters/commandparam.h"
#include "params/parameters/imageprovider.h"
#include "params/parameters/scrollparam.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/icolorstepper.h"
#include "platform/gui/iimage.h"
#include "platform/gui/ipalette.h"

namespace {

class SpecialParamsTest : public ParamTest {};

int64_t valueOf(const IParameter& p) {
  Variant v;
  return p.getValue(v).asInt64();
}

/// A controller that also handles commands, logging them.
class CommandController : public TestController, public ICommandHandler {
 public:
  bool answer = true;
  std::vector<std::string> commands;
  // Offers the command interface first and leaves the rest to TestController, so a parameter
  // holding only the controller can discover that it also handles commands.
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<ICommandHandler>(this, iid, out) ? kResultOk : TestController::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  bool checkCommandCategory(const CString&) const override { return true; }
  bool interpretCommand(const CommandMsg& c) override {
    // An entry reads "File/Save?" for a check and "File/Save!" for an execution.
    commands.push_back(std::string(c.category.str()) + "/" + c.name.str() + (c.checkOnly ? "?" : "!"));
    return answer;
  }
};

/// A command-table handler counting what reaches the table.
class TableHandler : public ICommandTableHandler {
 public:
  bool answer = false;
  std::vector<std::string> commands;
  tresult queryInterface(const UID&, void** out) override { return noInterface(out); }
  // The handler lives on the stack of its test, so its reference count is a constant and release()
  // never deletes it.
  int32_t retain() override { return 1; }
  int32_t release() override { return 1; }
  bool interpretCommand(const CommandDescription& c) override {
    commands.push_back(std::string(c.name) + (c.checkOnly ? "?" : "!"));
    return answer;
  }
};

TEST_F(SpecialParamsTest, CommandButtonRunsThroughItsControllerAndResets) {
  CommandController controller;
  Recorder recorder;
  auto p = makeObject<CommandParam>("save", "File", "Save");
  p->setController(controller.asController(), 1);
  recorder.watch(*p);

  p->setValue(Variant(1), true);
  pump();
  EXPECT_EQ(controller.commands, std::vector<std::string>{"File/Save!"});
  EXPECT_EQ(valueOf(*p), 0);
  // One signal for 0 to 1 and one for the reset to 0 after the command has run.
  EXPECT_EQ(recorder.count("changed"), 2);

  p->setValue(Variant(1), false);  // without update nothing runs
  EXPECT_EQ(valueOf(*p), 1);
  EXPECT_EQ(controller.commands.size(), 1u);

  controller.answer = false;
  // Delivers the signal of the silent setValue() above, so that it is not counted with the enable
  // change below.
  pump();
  recorder.heard.clear();
  EXPECT_FALSE(p->updateEnabled());
  EXPECT_FALSE(p->isEnabled());
  EXPECT_FALSE(p->updateEnabled());
  pump();
  // The controller is asked on both updateEnabled() calls, but only the first one changes the
  // state from enabled to disabled and signals.
  EXPECT_EQ(recorder.count("changed"), 1);
  EXPECT_EQ(controller.commands.back(), "File/Save?");
  EXPECT_EQ(p->getType(), ParamType::kCommand);

  auto copy = adoptReference<CommandParam>(static_cast<CommandParam*>(p->clone()));
  EXPECT_STREQ(copy->getCategory().str(), "File");
  EXPECT_STREQ(copy->getCommandName().str(), "Save");
  // The copy keeps category and command name but is not attached to the original's controller.
  EXPECT_EQ(copy->getController(), nullptr);
}

TEST_F(SpecialParamsTest, CommandButtonWithoutHandlerUsesTheCommandTable) {
  TableHandler handler;
  ASSERT_TRUE(CommandTable::instance().addHandler(&handler));
  TestController plain;  // a controller without a command handler
  auto p = makeObject<CommandParam>("open", "File", "Open");
  p->setController(plain.asController(), 0);

  EXPECT_FALSE(p->updateEnabled());
  handler.answer = true;
  EXPECT_TRUE(p->updateEnabled());
  p->setValue(Variant(1), true);
  // Two checks come from updateEnabled(), refused and then accepted, and one execution from
  // setting the value.
  EXPECT_EQ(handler.commands, (std::vector<std::string>{"Open?", "Open?", "Open!"}));
  EXPECT_EQ(valueOf(*p), 0);
  EXPECT_EQ(plain.changedValues.size(), 0u);  // performUpdate runs the command instead
  // The shared table would otherwise keep a pointer to a handler whose stack frame is gone.
  CommandTable::instance().removeHandler(&handler);
}

TEST_F(SpecialParamsTest, ScrollStepsPagesAndRanges) {
  Recorder recorder;
  auto p = makeObject<ScrollParam>("scroll");
  recorder.watch(*p);
  Variant v;
  p->getMax(v);
  EXPECT_EQ(v.asInt64(), 100);
  // The page size starts at one whole page, so there is nothing to scroll.
  EXPECT_FALSE(p->canScroll());
  EXPECT_TRUE(p->getProperty(v, "numPages"));
  EXPECT_EQ(v.asDouble(), 1.0);

  p->setPageSize(0.25f);
  // The step depends on the page size: 2 for a quarter page, 1 for a twentieth. It does not drop
  // to 0 for small pages.
  EXPECT_EQ(p->scrollStep(), 2);
  p->increment();
  EXPECT_EQ(valueOf(*p), 2);
  p->setPageSize(0.05f);
  EXPECT_EQ(p->scrollStep(), 1);
  p->setPageSize(0.25f);
  EXPECT_TRUE(p->getProperty(v, "numPages"));
  EXPECT_EQ(v.asDouble(), 4.0);
  p->setValue(Variant(50), false);
  EXPECT_TRUE(p->getProperty(v, "currentPage"));
  // With four pages over 0 to 100, position 50 is where page 2 begins, counted from 0.
  EXPECT_EQ(v.asInt64(), 2);
  // The current page can be read but not set; the value is still 50, so the decrement by 2 gives
  // 48.
  EXPECT_FALSE(p->setProperty("currentPage", Variant(1)));
  p->decrement();
  EXPECT_EQ(valueOf(*p), 48);

  pump();
  recorder.heard.clear();
  p->setPageSize(1.5f);
  pump();
  // Going from 0.25 to 1.5 crosses the one-page limit, which changes whether scrolling is
  // possible, so it signals although the value stays the same.
  EXPECT_EQ(recorder.count("changed"), 1);
  p->setPageSize(2.0f);  // both above one page: silent
  pump();
  EXPECT_EQ(recorder.count("changed"), 1);
  p->setPageSize(0.5f);
  p->setValue(Variant(80), false);
  pump();
  recorder.heard.clear();
  p->setRange(50, 0.5f);
  pump();
  // The new maximum of 50 pulls the value down from 80, and range and value change together give a
  // single signal.
  EXPECT_EQ(valueOf(*p), 50);
  EXPECT_EQ(recorder.count("changed"), 1);
  p->setRange(50, 0.5f);
  p->setRange(50, 0.6f);  // same side of one page, same max: no signal
  pump();
  EXPECT_EQ(recorder.count("changed"), 1);
  // The page size is stored even when the change was too small to be signalled.
  EXPECT_FLOAT_EQ(p->getPageSize(), 0.6f);

  auto copy = adoptReference<ScrollParam>(static_cast<ScrollParam*>(p->clone()));
  EXPECT_FLOAT_EQ(copy->getPageSize(), 0.6f);
}

/// A palette that steps by adding one to the red byte.
class TestPalette : public Object, public IPalette, public IColorStepper {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    if (provideInterface<IPalette>(this, iid, out)) return kResultOk;
    // The stepping interface is offered only while the flag is set, so one class can act as a
    // palette with or without stepping.
    if (stepping && provideInterface<IColorStepper>(this, iid, out)) return kResultOk;
    return Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  int32_t countColors() const override { return 0; }
  bool getColorAt(uint32_t&, int32_t) const override { return false; }
  // Works on the whole packed number with red in the lowest byte, so a red of 0xFF carries into
  // the next byte and a step down from red 0 borrows from it.
  uint32_t getNextColor(uint32_t c) const override { return c + 1; }
  uint32_t getPreviousColor(uint32_t c) const override { return c - 1; }
  bool stepping = true;
};

TEST_F(SpecialParamsTest, ColourValuesTextsAndPalette) {
  TestController controller;
  Recorder recorder;
  auto p = makeObject<ColorParam>("colour");
  p->setController(controller.asController(), 0);
  recorder.watch(*p);
  // This is 0xFF000000 read as a signed 32-bit number: full alpha in the top byte and black below
  // it.
  EXPECT_EQ(valueOf(*p), -16777216);
  EXPECT_FALSE(p->canIncrement());
  p->increment();
  // Without a palette there is no next colour, so the step leaves the value alone.
  EXPECT_EQ(valueOf(*p), -16777216);

  p->setFlag(ParamFlags::kSignalAlways, true);
  p->setValue(Variant(int64_t{0xFF0000FF}), true);
  p->setValue(Variant(int64_t{0xFF0000FF}), true);  // same colour: nothing, even with signalAlways
  pump();
  EXPECT_EQ(recorder.count("changed"), 1);
  EXPECT_EQ(controller.changedValues.size(), 1u);

  String s;
  p->toString(s);
  EXPECT_EQ(toUtf8(s), "#FF0000");
  p->fromString(String("#00FF0080"), false);
  // The text is read as red, green, blue, alpha, while the packed value has alpha on top and red
  // at the bottom: "#00FF0080" becomes 0x8000FF00.
  uint32_t c = 0;
  p->getColor(c);
  EXPECT_EQ(c, 0x8000FF00u);
  p->fromString(String("green"), false);
  p->getColor(c);
  // Colour names are not understood, and text that cannot be read keeps the old colour.
  EXPECT_EQ(c, 0x8000FF00u);

  // Alpha is left out and the lower 24 bits are divided by 2^24, so white gives slightly less than
  // 1. In the other direction 1.0 is held at 0x00FFFFFF and negative input at 0.
  EXPECT_FLOAT_EQ(p->toNormalized(Variant(int64_t{0xFFFFFFFF})), 16777215.f / 16777216.f);
  Variant v;
  EXPECT_EQ(p->fromNormalized(v, 1.0f).asInt64(), 0x00FFFFFF);
  EXPECT_EQ(p->fromNormalized(v, -1.0f).asInt64(), 0);

  auto palette = makeObject<TestPalette>();
  EXPECT_TRUE(p->setProperty("palette", Variant().setObject(static_cast<IPalette*>(palette.get()))));
  EXPECT_TRUE(p->canIncrement());
  p->increment();
  p->getColor(c);
  EXPECT_EQ(c, 0x8000FF01u);
  p->decrement();
  p->decrement();
  p->getColor(c);
  // One step up and two down end one below the start; the borrow turns 0x8000FF00 into 0x8000FEFF.
  EXPECT_EQ(c, 0x8000FF00u - 1);
  EXPECT_TRUE(p->getProperty(v, "palette"));
  EXPECT_NE(v.asObject(), nullptr);

  auto copy = adoptReference<ColorParam>(static_cast<ColorParam*>(p->clone()));
  // Cloning shares the palette object instead of copying it, and removing it from the original
  // below leaves the copy's reference intact.
  EXPECT_EQ(copy->getPalette(), p->getPalette());
  EXPECT_TRUE(p->setProperty("palette", Variant(3)));  // not a palette: removed
  EXPECT_EQ(p->getPalette(), nullptr);
  EXPECT_TRUE(copy->canIncrement());
  palette.reset();  // the copy still holds it

  auto holder = queryReference<IObjectHolder>(copy->asParameter());
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->getObject(), copy->getPalette());
}

class TestImage : public Object, public IImage {
 public:
  tresult queryInterface(const UID& iid, void** out) override {
    return provideInterface<IImage>(this, iid, out) ? kResultOk : Object::queryInterface(iid, out);
  }
  DELEGATE_REFCOUNT(Object)
  int32_t getWidth() const override { return 4; }
  int32_t getHeight() const override { return 3; }
};

TEST_F(SpecialParamsTest, ImageProviderHoldsItsImage) {
  TestController controller;
  Recorder recorder;
  auto p = makeObject<ImageProvider>("image");
  p->setController(controller.asController(), 0);
  recorder.watch(*p);
  auto image = makeObject<TestImage>();

  p->setValue(Variant().setObject(static_cast<IObject*>(image.get())), true);
  EXPECT_EQ(p->getImage(), static_cast<IImage*>(image.get()));
  // Ours, the provider's and the controller's recorded value.
  EXPECT_EQ(image->getRetainCount(), 3);
  Variant v;
  p->getValue(v);
  EXPECT_TRUE(v.isOwned());
  // The variant filled by getValue() holds its own reference, so the count rises to 4 until v is
  // cleared.
  EXPECT_EQ(image->getRetainCount(), 4);
  v.clear();
  // Starts with text so that the empty result proves toString() cleared it.
  String s("x");
  p->toString(s);
  EXPECT_TRUE(s.isEmpty());

  auto copy = adoptReference<ImageProvider>(static_cast<ImageProvider*>(p->clone()));
  EXPECT_EQ(copy->getImage(), p->getImage());

  p->setValue(Variant(1), false);  // not an image: removed
  EXPECT_EQ(p->getImage(), nullptr);
  // The second argument asks for an update, as the flag of setValue() does.
  Message m(CString("setImage"), Variant().setObject(static_cast<IObject*>(image.get())), Variant(1));
  EXPECT_TRUE(p->invokeMethod(v, m));
  EXPECT_EQ(p->getImage(), static_cast<IImage*>(image.get()));
  p->fromString(String("1"), false);  // text makes an integer: clears the image
  EXPECT_EQ(p->getImage(), nullptr);
  pump();
  // Set, removed, set by message and removed by text make four changes. The controller heard only
  // the two that were made with update.
  EXPECT_EQ(recorder.count("changed"), 4);
  EXPECT_EQ(controller.changedValues.size(), 2u);
}

}  // namespace
