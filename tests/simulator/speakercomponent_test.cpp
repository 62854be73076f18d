// The simulated speaker's tree as its tables build it, and its stored form.

#include "simulator/speakercomponent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/interpolators/skewinterpolator.h"
#include "base/io/memorystream.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributes.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/components/archivecontext.h"
#include "simulator/core/json/jsonwriter.h"
#include "simulator/core/params/parameter.h"
#include "simulator/simulatorsetup.h"
#include "simulator/speakertables.h"

using Core::Portable::Attributes;
using Core::Portable::Component;
using Core::Portable::ParamDescriptor;
using Korvalis::Vemla::SpeakerComponent;
using Korvalis::Vemla::SpeakerTables;

namespace {

class SpeakerTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. Each test then gets a fixture of its own with a
  // new speaker, so values set in one test do not carry over to the next.
  static void SetUpTestSuite() { ASSERT_TRUE(Korvalis::ZEL::SimulatorSetup::run()); }

  // Stores the speaker's state as the program does into the section "Speaker".
  static void store(SpeakerComponent& speaker, Attributes& section) {
    // The builder is the handler that store() reports to, and it turns the calls into entries of
    // the section. The nameless begin and end calls bracket the whole state as one object. A
    // failed ASSERT leaves only this helper, not the calling test.
    Core::Portable::AttributesBuilder builder(section);
    builder.beginObject(nullptr, 0);
    Core::Portable::ArchiveContext context;
    context.handler = &builder;
    ASSERT_TRUE(speaker.store(context));
    builder.endObject(nullptr, 0);
  }

  static std::string json(const Attributes& tree) {
    Core::IO::MemoryStream stream;
    Core::Text::Json::Writer writer(stream, true);
    EXPECT_TRUE(tree.emit(writer));
    EXPECT_TRUE(writer.flush());
    // The length is passed explicitly because the stream's bytes are not taken to end in a zero.
    return std::string(static_cast<const char*>(stream.getData()), static_cast<size_t>(stream.getLength()));
  }

  SpeakerComponent speaker;
};

}  // namespace

// Where a client's volume control (-84..10 dB, middle -9, "skew") puts a
// value: the speaker must read and write volumes through the same curve.
static float clientVolumePosition(float db) {
  // A straight line over this range would put 0 dB at 84/94, about 0.894. The curve's middle is -9
  // instead of the arithmetic midpoint -37, so the expected position has to come from the
  // interpolator itself.
  SkewInterpolator curve;
  curve.setRange(-84.f, 10.f, -9.f);
  return curve.getNormalized(db);
}

TEST_F(SpeakerTest, TablesBuildTheTree) {
  ASSERT_TRUE(speaker.built());
  // Each row gives a path, the number of parameters, how many of them are public, and the number
  // of direct children. The empty path routes to the speaker itself, and "line" only groups the
  // channel below it.
  const struct {
    const char* path;
    int parameters;
    int publicOnes;
    int children;
  } nodes[] = {
      {"", 38, 33, 1},
      {"line", 0, 0, 1},
      {"line/ch1", 14, 11, 4},
      {"line/ch1/limit", 2, 2, 0},
      {"line/ch1/eq", 49, 49, 0},
      {"line/ch1/notch", 33, 33, 0},
      {"line/ch1/geq", 34, 34, 0},
  };
  for (const auto& n : nodes) {
    Component* c = speaker.routeMessage(n.path);
    ASSERT_TRUE(c) << n.path;
    EXPECT_EQ(c->getParameters().count(), n.parameters) << n.path;
    EXPECT_EQ(c->getParameters().countPublic(), n.publicOnes) << n.path;
    EXPECT_EQ(c->countChildren(), n.children) << n.path;
    // Names are found by hash alone: no table may hold two of one hash.
    EXPECT_EQ(c->getParameters().countNameCollisions(), 0) << n.path;
    // The reverse of the routing above: a node must report the same path that led to it, so the
    // root reports an empty one.
    char path[256];
    c->getPath(path, sizeof(path));
    EXPECT_STREQ(path, n.path);
  }
  EXPECT_STREQ(speaker.getMuteParam()->getName(), "mute");
  EXPECT_STREQ(speaker.getMeterParam()->getName(), "meter");
}

TEST_F(SpeakerTest, RowsAsGiven) {
  // Ids are unique per table, names fit their field.
  const struct {
    const ParamDescriptor* rows;
    int count;
  } tables[] = {{SpeakerTables::rootTable, 38}, {SpeakerTables::channelTable, 14}, {SpeakerTables::limiterTable, 2},
                {SpeakerTables::eqTable, 49},   {SpeakerTables::notchTable, 33},   {SpeakerTables::geqTable, 34}};
  for (const auto& t : tables) {
    std::set<int> ids;
    // insert() reports false in its second member when the id is already in the set, which names
    // the row that repeats it.
    for (int i = 0; i < t.count; i++) EXPECT_TRUE(ids.insert(t.rows[i].id).second) << t.rows[i].name;
  }
  // Notch ids skip 6(b-1)+1 and 6(b-1)+6.
  EXPECT_EQ(SpeakerTables::notchTable[32].id, 47);
  EXPECT_STREQ(SpeakerTables::notchTable[32].name, "notchbandon8");

  // The fractions show the ranges: 63/212 fits 0 to 212, and 17 gives 35/118 over -18 to 100,
  // since 17 + 18 = 35. The four filter types 0 to 3 lie a third apart. A normalized value of -1
  // means that only the plain value is checked.
  const struct {
    const char* path;
    float value;
    float normalized;
  } defaults[] = {
      {"grill_led_on", 1.f, 1.f},
      {"temperature_f", 63.f, 63.f / 212.f},
      {"temperature_c", 17.f, 35.f / 118.f},
      {"line/ch1/volume", 0.f, clientVolumePosition(0.f)},  // through the clients' curve
      {"line/ch1/gr_rmsmeter", -12.f, 0.f},
      {"line/ch1/eq/eqtype1", 1.f, 1.f / 3.f},
      {"line/ch1/eq/eqtype8", 2.f, 2.f / 3.f},
      {"line/ch1/eq/eqtype5", 3.f, 1.f},
      {"line/ch1/eq/eqq1", 0.7f, 0.5f},  // a Q's default is its curve's middle
      {"line/ch1/eq/eqq4", 0.71f, 0.5f},
      {"line/ch1/eq/eqfreq8", 7680.f, -1.f},
      {"line/ch1/eq/eqbandop8", 1.f, 1.f},
      {"line/ch1/notch/notchfreq3", 240.f, -1.f},
      {"line/ch1/notch/notchq1", 24.f, 0.f},
      {"line/ch1/geq/gain31", 0.f, 0.5f},
      {"line/ch1/contourvolume", 1.f, 1.f / 3.1622f},
  };
  for (const auto& d : defaults) {
    Core::Portable::Parameter* p = speaker.lookupParameter(d.path);
    ASSERT_TRUE(p) << d.path;
    EXPECT_FLOAT_EQ(p->getValue(), d.value) << d.path;
    if (d.normalized >= 0.f) {
      EXPECT_NEAR(p->getNormalized(), d.normalized, 1e-5) << d.path;
    }
  }
  // "delay" has no registered curve: 0.5 is 250 ms.
  speaker.lookupParameter("line/ch1/delay")->setNormalized(0.5f, false);
  EXPECT_FLOAT_EQ(speaker.lookupParameter("line/ch1/delay")->getValue(), 250.f);
  // Lookup by path from below.
  Component* line = speaker.findChild("line");
  // Both lookups must return the same object, not merely equal values.
  EXPECT_EQ(line->lookupParameter("../clip"), speaker.lookupParameter("clip"));
  // A bare name is not searched for in deeper nodes; the equalizer's parameters need their full
  // path.
  EXPECT_EQ(speaker.lookupParameter("eqgain3"), nullptr);
}

TEST_F(SpeakerTest, StoreWritesPersistentValuesByKind) {
  speaker.lookupParameter("line/ch1/volume")->setValue(-12.5f, false);
  speaker.lookupParameter("line/ch1/name")->setString("Main", false);
  speaker.lookupParameter("line/ch1/mute")->setValue(1.f, false);
  Attributes section;
  store(speaker, section);
  const std::string text = json(section);
  // rfind() from position 0 can match only at the start, so this also pins the order of the first
  // entries.
  EXPECT_EQ(text.rfind("{\"grill_led_on\": 1,\"contour\": 0,", 0), 0u) << text;
  EXPECT_NE(text.find("\"line\": {\"ch1\": {\"volume\": -12.5,\"volume_enable\": 0,\"mute\": 1,"), std::string::npos)
      << text;
  EXPECT_NE(text.find("\"name\": \"Main\""), std::string::npos);
  EXPECT_EQ(text.find("clip"), std::string::npos);  // not persistent
  // A plain substring search, so it also rules out longer names such as gr_rmsmeter.
  EXPECT_EQ(text.find("meter"), std::string::npos);
  EXPECT_EQ(text.find("\"mem_ab\""), std::string::npos);
  // A continuous value keeps its decimal point even when whole, while switches such as mute are
  // written as bare integers.
  EXPECT_NE(text.find("\"gain31\": 0.0"), std::string::npos);
}

TEST_F(SpeakerTest, StoreAndRestoreRoundTrip) {
  speaker.lookupParameter("nickname")->setString("Left", false);
  speaker.lookupParameter("line/ch1/eq/eqgain4")->setValue(3.25f, false);
  speaker.lookupParameter("line/ch1/geq/gain7")->setValue(-4.f, false);
  speaker.lookupParameter("digitalin")->setValue(2.f, false);
  Attributes section;
  store(speaker, section);

  // Restoring into a second speaker, still at its defaults, proves that the values come from the
  // section. Storing goes through the context's handler, restoring through its attributes.
  SpeakerComponent fresh;
  Core::Portable::ArchiveContext context;
  context.attributes = &section;
  EXPECT_TRUE(fresh.restore(context));
  char text[256];
  fresh.lookupParameter("nickname")->getString(text, sizeof(text));
  EXPECT_STREQ(text, "Left");
  EXPECT_FLOAT_EQ(fresh.lookupParameter("line/ch1/eq/eqgain4")->getValue(), 3.25f);
  EXPECT_FLOAT_EQ(fresh.lookupParameter("line/ch1/geq/gain7")->getValue(), -4.f);
  EXPECT_FLOAT_EQ(fresh.lookupParameter("digitalin")->getValue(), 2.f);
  EXPECT_TRUE(fresh.takeStateChanged());
}

TEST_F(SpeakerTest, LevelsStayWithinFifteenBits) {
  // Unmuted first, because a muted speaker gives a level of exactly 0, as the end of this test
  // checks.
  speaker.getMuteParam()->setValue(0.f, false);
  float highest = 0.f;
  for (int i = 0; i < 5000; i++) {
    const float level = speaker.nextLevel();
    ASSERT_GE(level, 0.f);
    ASSERT_LE(level, 0.1f);
    highest = std::max(highest, level);
  }
  // The bounds alone would also pass for constant silence; the peak shows that the levels reach
  // the top tenth of the range.
  EXPECT_GT(highest, 0.09f);
  speaker.getMuteParam()->setValue(1.f, false);
  EXPECT_EQ(speaker.nextLevel(), 0.f);
}

TEST_F(SpeakerTest, SingletonLivesUntilDestroyed) {
  SpeakerComponent* first = SpeakerComponent::instance();
  ASSERT_TRUE(first);
  EXPECT_EQ(SpeakerComponent::instance(), first);
  SpeakerComponent::destroyInstance();
  // The new pointer is not compared with the old one, since the allocator may hand out the same
  // address again.
  SpeakerComponent* second = SpeakerComponent::instance();
  ASSERT_TRUE(second);
  SpeakerComponent::destroyInstance();
}
