/*
 * Checks how a meter's display model turns levels in dB into texts, scale marks and positions, and
 * how it serves channel parameters, observers and cached drawings. Tests set a range,
 * interpolator, flags and marks on a model, then ask its scale curve or level formatter, which
 * follow later changes to those settings. Interpolators and observers are passed as plain pointers
 * that the tests own. Every test builds its own model, so the tests share nothing but the constant
 * tables.
 */
#include "dsp/meters/meterdisplaymodel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/interpolators/linearinterpolator.h"
#include "base/interpolators/tableinterpolator.h"
#include "core/object/classregistry.h"
#include "core/text/cstring.h"
#include "core/text/utf8.h"
#include "dsp/meters/meterballistics.h"
#include "params/curves/iparamcurve.h"
#include "params/parameters/floatparam.h"
#include "params/parameters/paramref.h"

namespace {

// The main meter of a speaker: -72..+6 dB over this table.
const Core::TableInterpolator::Point kMainTable[] = {
    {0.f, -72.f}, {0.25f, -36.f}, {0.5f, -12.f}, {0.8f, 0.f}, {1.f, 6.f}};
// Differs from the main table in one position, 0 dB at 0.75 instead of 0.8. The point count and
// both ends are equal, so a cache key must look at the inner points to tell them apart.
const Core::TableInterpolator::Point kOtherTable[] = {
    {0.f, -72.f}, {0.25f, -36.f}, {0.5f, -12.f}, {0.75f, 0.f}, {1.f, 6.f}};

ObjectReference<MeterDisplayModel> makeModel() {
  return ObjectReference<MeterDisplayModel>::adopt(new MeterDisplayModel);
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void; after a failed
// print the caller still compares whatever text was left.
std::string levelText(const MeterDisplayModel& model, const Variant& value) {
  String text;
  EXPECT_TRUE(model.getLevelFormatter()->print(text, value));
  return toUtf8(text);
}

// The texts keep three digits by dropping decimals as the number grows: -9.88, -59.9, -123. At the
// floor the text is minus infinity instead of a number.
TEST(MeterDisplayModel, LevelTexts) {
  auto model = makeModel();
  const std::string minusInfinity = "-\u221E";
  EXPECT_EQ(levelText(*model.get(), Variant(-60.0)), minusInfinity);  // the floor is the minimum
  EXPECT_EQ(levelText(*model.get(), Variant(-59.9)), "-59.9");
  EXPECT_EQ(levelText(*model.get(), Variant(-9.876)), "-9.88");
  EXPECT_EQ(levelText(*model.get(), Variant(int64_t{-5})), "-5.00");
  // A value that is text counts as 0, while the NaN below is shown like the floor.
  EXPECT_EQ(levelText(*model.get(), Variant("text")), "0.00");
  EXPECT_EQ(levelText(*model.get(), Variant(std::nan(""))), minusInfinity);

  // The range is still the default one from -60, so -123.4 prints as a number only because this
  // flag moves the floor away from the minimum.
  model->setFlags(MeterModelFlags::kLoudness);  // floor -144
  EXPECT_EQ(levelText(*model.get(), Variant(-144.0)), minusInfinity);
  EXPECT_EQ(levelText(*model.get(), Variant(-123.4)), "-123");
  EXPECT_EQ(levelText(*model.get(), Variant(-99.94)), "-99.9");
  model->getLevelFormatter()->setDecimals(1);
  EXPECT_EQ(levelText(*model.get(), Variant(-9.876)), "-9.9");

  model->setFlags(MeterModelFlags::kBars);
  model->setRange(-40.f, 0.f);  // the floor follows the minimum again
  EXPECT_EQ(levelText(*model.get(), Variant(-40.0)), minusInfinity);
}

// One model setup and the marks it must give. The kind is 1 for every dB, 2 for fine and 3 for
// labelled marks; lastDb is the label of the last mark and is not looked at when the count is 0.
struct MarksCase {
  const char* name;
  float min, max;
  uint32_t flags;
  std::vector<float> marks;
  int32_t kind;
  int32_t count;
  float lastDb;
};

// The count for every dB includes the minimum but not the maximum: -60 to 5 gives 66 marks in a
// range that ends at 6. Custom marks replace the fine and labelled ones; with a minimum of -40 the
// mark at -48 drops out and four of five remain. The range of 6e9 dB is past the largest int32_t,
// about 2.1e9.
TEST(MeterDisplayModel, MarkCounts) {
  const std::vector<MarksCase> cases = {
      {"labelled default", -60, 6, 0, {}, 3, 6, 0},  // +12 lies above the maximum
      {"labelled, mark at maximum", -60, 6, MeterModelFlags::kMarkAtMaximum, {}, 3, 7, 6},
      {"fine default", -60, 6, 0, {}, 2, 11, 6},
      {"fine default ends at the maximum", -60, 6, MeterModelFlags::kMarkAtMaximum, {}, 2, 11, 6},
      {"every dB", -60, 6, 0, {}, 1, 66, 5},
      {"custom fine", -60, 6, 0, {-48, -36, -24, -12, -6}, 2, 5, -6},
      {"custom labelled", -60, 6, 0, {-48, -36, -24, -12, -6}, 3, 5, -6},
      {"custom, every dB unchanged", -60, 6, 0, {-48, -36, -24, -12, -6}, 1, 66, 5},
      {"custom below the minimum skipped", -40, 0, 0, {-48, -36, -24, -12, -6}, 2, 4, -6},
      {"fader law", -60, 6, MeterModelFlags::kFaderLaw, {}, 3, 7, 6},
      {"fader law, whole table", -144, 10, MeterModelFlags::kFaderLaw, {}, 2, 9, 10},
      {"unknown kind", -60, 6, 0, {}, 4, 0, 0},
      // More dB than a count holds: no marks, and no overflow on the way.
      {"every dB of an infinite range", -INFINITY, 6, 0, {}, 1, 0, 0},
      {"every dB of a range too wide", -3e9f, 3e9f, 0, {}, 1, 0, 0},
  };
  for (const MarksCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = makeModel();
    model->setRange(c.min, c.max);
    model->setFlags(c.flags);
    // Cases without marks pass a count of 0, which leaves the built-in marks in use.
    model->setScaleMarks(c.marks.data(), static_cast<int32_t>(c.marks.size()));
    MeterScaleCurve* scale = model->getScaleCurve();
    ASSERT_EQ(scale->countMarks(c.kind), c.count);
    // No position lies at -1, so a rejected mark that still wrote its position would show. The
    // index asked for is the count itself, one past the last mark.
    double position = -1;
    String label;
    EXPECT_FALSE(scale->getMark(position, &label, c.kind, c.count));
    EXPECT_EQ(position, -1);
    // Without marks the last index below would be -1.
    if (c.count == 0) continue;
    ASSERT_TRUE(scale->getMark(position, &label, c.kind, c.count - 1));
    // Labels are whole numbers; the cast makes the expected text "-6" rather than "-6.000000".
    EXPECT_EQ(toUtf8(label), std::to_string(static_cast<int>(c.lastDb)));
  }
}

TEST(MeterDisplayModel, MarkPositionsFollowTheMapping) {
  auto model = makeModel();
  MeterScaleCurve* scale = model->getScaleCurve();
  double position = 0;
  String label;
  // No interpolator: the linear fraction of the range.
  ASSERT_TRUE(scale->getMark(position, &label, 3, 5));
  EXPECT_EQ(toUtf8(label), "0");
  EXPECT_NEAR(position, 60.0 / 66.0, 1e-6);
  EXPECT_TRUE(scale->isZeroMark(3, 5));
  EXPECT_FALSE(scale->isZeroMark(3, 4));

  Core::TableInterpolator table(5, kMainTable);
  model->setRange(-72.f, 6.f);
  model->setInterpolator(&table);
  const float marks[] = {-60, -36, -24, -12, -6, 0, 6};
  model->setScaleMarks(marks, 7);
  // Mark 1 is -36 dB, which the table puts at 0.25; the linear fraction would be 36 / 78, about
  // 0.46. The label may be null when just the position is wanted.
  ASSERT_TRUE(scale->getMark(position, nullptr, 3, 1));
  EXPECT_NEAR(position, 0.25, 1e-6);
  ASSERT_TRUE(scale->getMark(position, nullptr, 3, 5));
  EXPECT_NEAR(position, 0.8, 1e-6);

  // The fader law places marks on the shared fader table: -12 dB lies
  // between (0.16, -40) and (0.52, -10).
  model->setFlags(MeterModelFlags::kFaderLaw);
  // -12 dB is 28 of the 30 dB from -40 to -10, so it lies at 0.16 + 0.336 = 0.496.
  ASSERT_TRUE(scale->getMark(position, nullptr, 3, 3));
  EXPECT_NEAR(position, 0.16 + 28.0 / 30.0 * 0.36, 1e-6);
}

// The linear side is the fraction of the dB range and the display side the position on the meter.
// Without an interpolator the two are equal, and positions past the end are clamped to 1.
TEST(MeterDisplayModel, ScaleCurveMapsLevelsBothWays) {
  auto model = makeModel();
  MeterScaleCurve* scale = model->getScaleCurve();
  EXPECT_DOUBLE_EQ(scale->toDisplay(0.3), 0.3);  // no interpolator
  EXPECT_DOUBLE_EQ(scale->toDisplay(1.5), 1.0);
  EXPECT_DOUBLE_EQ(scale->toLinear(0.3), 0.3);

  Core::TableInterpolator table(5, kMainTable);
  model->setRange(-72.f, 6.f);
  model->setInterpolator(&table);
  const double zeroDb = 72.0 / 78.0;  // linear fraction of 0 dB
  EXPECT_NEAR(scale->toDisplay(zeroDb), 0.8, 1e-6);
  EXPECT_NEAR(scale->toLinear(0.8), zeroDb, 1e-6);
  // Gives the level in dB, not the linear fraction that toLinear returns.
  EXPECT_NEAR(scale->displayToLevel(0.25), -36.0, 1e-4);

  // The flag takes precedence over the interpolator, which is still set: the table would put -10
  // dB at 0.55, the fader law puts it at 0.52.
  model->setFlags(MeterModelFlags::kFaderLaw);
  EXPECT_NEAR(scale->toDisplay((-10.0 + 72.0) / 78.0), 0.52, 1e-6);
  EXPECT_NEAR(scale->toLinear(0.52), (-10.0 + 72.0) / 78.0, 1e-6);
  EXPECT_NEAR(scale->displayToLevel(0.04), -60.0, 1e-4);
  // Unclamped, the fraction would be (-144 + 72) / 78, about -0.92.
  EXPECT_DOUBLE_EQ(scale->toLinear(0.0), 0.0);  // -144 dB lies below the range
}

// The layout call must come before createChannel, since a role needs a row to belong to. Roles run
// from 0 to 3, and a refused creation returns an empty reference without touching what the role
// already has.
TEST(MeterDisplayModel, ChannelsNeedRowsAndTakeTheModelsRangeAndCurve) {
  auto model = makeModel();
  EXPECT_FALSE(model->createChannel(0));  // no rows yet: nothing kept
  EXPECT_EQ(model->getChannel(0), nullptr);

  ASSERT_TRUE(model->setStandardChannelLayout());
  EXPECT_EQ(model->getChannelCount(), 1);
  EXPECT_EQ(model->getRowCount(), 1);
  Core::TableInterpolator table(5, kMainTable);
  model->setRange(-72.f, 6.f);
  model->setInterpolator(&table);

  ObjectReference<IParameter> roles[4];
  for (int32_t role = 0; role < 4; role++) {
    roles[role] = model->createChannel(role);
    ASSERT_TRUE(roles[role]) << role;
    EXPECT_EQ(model->getChannel(role), roles[role].get());
    // The parameters point to the model's own curve object, so a change of its mapping reaches
    // them without setting the curve again.
    EXPECT_EQ(roles[role]->getCurve(), model->getScaleCurve()->asCurve());
    Variant min, max, value;
    roles[role]->getMin(min);
    roles[role]->getMax(max);
    roles[role]->getValue(value);
    EXPECT_EQ(min.asDouble(), -72.0);
    EXPECT_EQ(max.asDouble(), 6.0);
    // A new channel starts at the minimum of the range, here -72 dB, and not at 0, which would
    // show as a high level.
    EXPECT_EQ(value.asDouble(), -72.0);
  }
  EXPECT_EQ(roles[0]->getFormatter(), nullptr);  // only the peak roles show level texts
  EXPECT_EQ(roles[1]->getFormatter(), model->getLevelFormatter()->asFormatter());
  EXPECT_EQ(roles[3]->getFormatter(), model->getLevelFormatter()->asFormatter());
  EXPECT_FALSE(model->createChannel(1));  // taken: the role keeps its parameter
  EXPECT_EQ(model->getChannel(1), roles[1].get());
  EXPECT_FALSE(model->createChannel(4));

  // A parameter's display position is the scale's position of its level.
  roles[0]->setValue(Variant(0.0), false);
  EXPECT_NEAR(ParamRef(roles[0].get()).getDisplayNormalized(), 0.8, 1e-6);
  ParamRef(roles[0].get()).setDisplayNormalized(0.25, false);
  Variant value;
  EXPECT_NEAR(roles[0]->getValue(value).asDouble(), -36.0, 1e-4);
}

// Keeps the codes in order, so a test can check both how often it was told and what for.
struct CountingObserver : MeterDisplayModel::Observer {
  std::vector<int32_t> codes;
  void meterModelChanged(int32_t code) override { codes.push_back(code); }
};

// A poll compares the parameters with the values stored by the poll before. Two parameters changed
// between polls still give one notification per observer, and the loudness parameter is watched
// along with the channels.
TEST(MeterDisplayModel, PollTellsEachObserverOnceAndOnlyOnChange) {
  auto model = makeModel();
  model->setStandardChannelLayout();
  ObjectReference<IParameter> bar = model->createChannel(0);
  ObjectReference<IParameter> dot = model->createChannel(2);
  auto loudness = ObjectReference<FloatParam>::adopt(new FloatParam(-60, 0));
  model->setLoudnessParameter(2, loudness->asParameter());

  model->pollValues();  // nobody observes: nothing is read or told
  CountingObserver first, second;
  model->addObserver(&first);
  model->addObserver(&second);
  model->pollValues();  // the first poll stores every value
  // The first poll may have reported the values it stored, so the logs are emptied before
  // counting.
  first.codes.clear();
  second.codes.clear();

  model->pollValues();
  EXPECT_TRUE(first.codes.empty());
  dot->setValue(Variant(-20.0), false);
  bar->setValue(Variant(-10.0), false);
  model->pollValues();
  EXPECT_EQ(first.codes, std::vector<int32_t>{MeterDisplayModel::kValuesChanged});
  EXPECT_EQ(second.codes, std::vector<int32_t>{MeterDisplayModel::kValuesChanged});
  loudness->setValue(Variant(-23.0), false);
  model->pollValues();
  EXPECT_EQ(first.codes.size(), 2u);

  model->removeObserver(&first);
  model->notifyObservers(MeterDisplayModel::kRangeChanged);
  EXPECT_EQ(first.codes.size(), 2u);
  EXPECT_EQ(second.codes.back(), MeterDisplayModel::kRangeChanged);
  // The observers are locals that are destroyed before the model, so both are taken off its list
  // first.
  model->removeObserver(&second);
}

/// A view that unregisters in its destructor, and may be destroyed by
/// another observer's reaction.
struct View final : MeterDisplayModel::Observer {
  // Used by the destructor, so the model has to outlive the view; the test declares it before the
  // views for that reason.
  MeterDisplayModel* model;
  std::vector<int32_t>* log;
  int id;
  std::unique_ptr<View>* destroyOnChange = nullptr;
  View(MeterDisplayModel* m, std::vector<int32_t>* l, int i) : model(m), log(l), id(i) { model->addObserver(this); }
  ~View() { model->removeObserver(this); }
  void meterModelChanged(int32_t) override {
    log->push_back(id);
    // This may destroy the view that is running, so it comes last and no member is used after it.
    // Resetting an already empty pointer does nothing.
    if (destroyOnChange) destroyOnChange->reset();
  }
};

// The model must cope with its observer list shrinking during a notification: a removed observer
// is skipped, and those after it are still told.
TEST(MeterDisplayModel, ObserverRemovedWhileBeingToldIsNotCalled) {
  auto model = makeModel();
  std::vector<int32_t> log;
  auto a = std::make_unique<View>(model.get(), &log, 1);
  auto b = std::make_unique<View>(model.get(), &log, 2);
  auto c = std::make_unique<View>(model.get(), &log, 3);
  a->destroyOnChange = &b;  // telling a destroys b before its turn
  model->notifyObservers(MeterDisplayModel::kChannelsChanged);
  EXPECT_EQ(log, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(model->getObserverCount(), 2);

  log.clear();
  c->destroyOnChange = &c;  // a view that goes while it is told
  model->notifyObservers(MeterDisplayModel::kChannelsChanged);
  model->notifyObservers(MeterDisplayModel::kChannelsChanged);
  // The first call logs 1 and 3, and view 3 then destroys itself; the second call reaches view 1
  // alone.
  EXPECT_EQ(log, (std::vector<int32_t>{1, 3, 1}));
  EXPECT_EQ(model->getObserverCount(), 1);
}

// The key is built from range, interpolator content, marks and flags. Equal settings must give
// equal keys, and a change that alters the picture must change the key, or a cached drawing would
// be reused wrongly.
TEST(MeterDisplayModel, CacheKeyFollowsContentNotAddresses) {
  auto keyOf = [](const MeterDisplayModel& model) {
    CString key;
    model.cacheKey(key);
    return std::string(key.str());
  };
  const float marks[] = {-48, -36, -24, -12, -6};
  auto setUp = [&](MeterDisplayModel& model, const Core::Interpolator* interpolator) {
    model.setRange(-72.f, 0.f);
    model.setInterpolator(interpolator);
    model.setScaleMarks(marks, 5);
  };
  auto tableA = std::make_unique<Core::TableInterpolator>(5, kMainTable);
  auto tableB = std::make_unique<Core::TableInterpolator>(5, kMainTable);
  auto first = makeModel();
  auto second = makeModel();
  setUp(*first.get(), tableA.get());
  setUp(*second.get(), tableB.get());
  const std::string key = keyOf(*first.get());
  EXPECT_EQ(keyOf(*second.get()), key);  // equal tables at different addresses

  // An interpolator freed and another made (perhaps at the same address)
  // with other content never matches the old key.
  tableB.reset();
  auto tableC = std::make_unique<Core::TableInterpolator>(5, kOtherTable);
  // Replaces the pointer to the freed table before the model is asked for a key again.
  second->setInterpolator(tableC.get());
  EXPECT_NE(keyOf(*second.get()), key);
  first->setInterpolator(nullptr);
  second->setInterpolator(nullptr);
  EXPECT_EQ(keyOf(*first.get()), keyOf(*second.get()));

  // Other interpolator kinds with the same range, and the other settings.
  Core::LinearInterpolator linear;
  linear.setRange(-72.f, 0.f, 1.f);
  first->setInterpolator(&linear);
  const std::string linearKey = keyOf(*first.get());
  first->setInterpolator(tableA.get());
  EXPECT_NE(linearKey, key);
  // Going back to the earlier table restores the key, so it depends on the present settings and
  // not on the changes made in between.
  EXPECT_EQ(keyOf(*first.get()), key);
  first->setFlags(MeterModelFlags::kFaderLaw);
  EXPECT_NE(keyOf(*first.get()), key);
  // The last check expects the first key again with this flag set, so it has to count the same as
  // the flags of a new model.
  first->setFlags(MeterModelFlags::kBars);
  first->setRange(-72.f, 6.f);
  EXPECT_NE(keyOf(*first.get()), key);
  first->setRange(-72.f, 0.f);
  // Just the last mark differs, -3 instead of -6, with the same count.
  const float otherMarks[] = {-48, -36, -24, -12, -3};
  first->setScaleMarks(otherMarks, 5);
  EXPECT_NE(keyOf(*first.get()), key);
  first->setScaleMarks(marks, 5);
  EXPECT_EQ(keyOf(*first.get()), key);
}

// The needle is declared outside the block and keeps its two parameters alive after the model is
// gone. Reading, moving and printing them must then work without the model.
TEST(MeterDisplayModel, ParametersOutliveTheirModelSafely) {
  MeterBallistics needle;
  {
    auto model = makeModel();
    model->setStandardChannelLayout();
    needle.setLevelParameter(model->createChannel(0).get());
    needle.setPeakParameter(model->createChannel(1).get());
    needle.setValue(0.5f, 1000);
  }
  // The parameters still hold the model's scale curve: it maps positions
  // unchanged now and has no marks.
  const IParamCurve* curve = needle.getLevelParameter()->getCurve();
  ASSERT_NE(curve, nullptr);
  EXPECT_DOUBLE_EQ(curve->normalizedToPosition(0.4), 0.4);
  needle.onTimer(1200);
  // Higher than the current level, so it is written at once, and with positions unchanged 0.7 is
  // also the display position.
  needle.setValue(0.7f, 1300);
  EXPECT_NEAR(ParamRef(needle.getLevelParameter()).getDisplayNormalized(), 0.7, 1e-6);
  String text;
  needle.getPeakParameter()->toString(text);
  EXPECT_FALSE(text.isEmpty());
}

// A clone takes over range, interpolator, marks and channels but has its own scale curve and
// starts without observers.
TEST(MeterDisplayModel, CreatedByItsFactoryOrCopied) {
  auto made = MeterDisplayModel::kClassInfo.createObject();
  ASSERT_NE(unknownCast<MeterDisplayModel>(made->asUnknown()), nullptr);

  auto model = makeModel();
  Core::TableInterpolator table(5, kMainTable);
  model->setRange(-72.f, 6.f);
  model->setInterpolator(&table);
  const float marks[] = {-60, -12, 0};
  model->setScaleMarks(marks, 3);
  model->setStandardChannelLayout();
  ObjectReference<IParameter> bar = model->createChannel(0);
  CountingObserver observer;
  model->addObserver(&observer);

  auto copy = ObjectReference<Object>::adopt(model->clone());
  auto* clone = unknownCast<MeterDisplayModel>(copy->asUnknown());
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone->getScaleCurve(), model->getScaleCurve());
  // The channel is the same parameter object and not a copy, so a level set through one model is
  // seen by the other.
  EXPECT_EQ(clone->getChannel(0), bar.get());
  EXPECT_EQ(clone->getObserverCount(), 0);
  EXPECT_EQ(clone->getScaleCurve()->countMarks(3), 3);
  CString a, b;
  model->cacheKey(a);
  clone->cacheKey(b);
  // Equal keys show that the settings were copied, including the table's content.
  EXPECT_STREQ(a.str(), b.str());
  model->removeObserver(&observer);
}

}  // namespace
