/*
 * Checks how an axis turns frequencies into positions from 0 to 1 and back, which ranges it
 * accepts, and which marks and labels it offers. The tests start from the default range of 20 Hz
 * to 20 kHz, and labels() collects one kind of mark as text so that a whole row compares at once.
 */
#include "dsp/spectrum/frequencyaxis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/object/objectreference.h"
#include "core/text/utf8.h"

namespace {

ObjectReference<FrequencyAxis> makeAxis(bool logarithmic = true, bool units = false) {
  return ObjectReference<FrequencyAxis>::adopt(new FrequencyAxis(logarithmic, units));
}

TEST(FrequencyAxis, PositionsAreLogarithmicAndClamped) {
  auto axis = makeAxis();
  const struct {
    double frequency;
    double position;
  } cases[] = {
      {1000, 0.56632}, {20, 0}, {10, 0}, {20000, 1}, {30000, 1}, {200, 1.0 / 3}, {2000, 2.0 / 3},
  };
  // Position is log(f / 20) / log(20000 / 20): 1000 Hz gives 1.69897 / 3 = 0.56632. Frequencies
  // outside the range stop at 0 or 1.
  for (const auto& c : cases) EXPECT_NEAR(axis->positionOf(c.frequency), c.position, 1e-5) << c.frequency;

  auto linear = makeAxis(false);
  // Linear: (10010 - 20) / 19980 = 0.5.
  EXPECT_NEAR(linear->positionOf(10010), 0.5, 1e-12);

  // As a curve: the fraction of the range maps onto the axis and back, the
  // way back always logarithmic.
  const double fraction = (1000.0 - 20.0) / 19980.0;
  EXPECT_NEAR(axis->normalizedToPosition(fraction), 0.56632, 1e-5);
  EXPECT_NEAR(axis->positionToNormalized(axis->positionOf(1000)), fraction, 1e-9);
  EXPECT_NEAR(linear->positionToNormalized(axis->positionOf(1000)), fraction, 1e-9);
}

TEST(FrequencyAxis, RangeMustBePositiveAndRising) {
  auto axis = makeAxis();
  EXPECT_FALSE(axis->setRange(0.f, 1000.f));
  EXPECT_FALSE(axis->setRange(100.f, 100.f));
  EXPECT_FALSE(axis->setRange(1000.f, 100.f));
  // NaN compares false with everything, so a test for "max <= min" alone would let it through.
  EXPECT_FALSE(axis->setRange(std::nanf(""), 100.f));
  // A refused range leaves the earlier one in place.
  EXPECT_EQ(axis->getMin(), 20.0);
  EXPECT_EQ(axis->getMax(), 20000.0);
  EXPECT_TRUE(axis->setRange(100.f, 1000.f));
  // The geometric mean, about 316 Hz, is the middle of a logarithmic axis.
  EXPECT_NEAR(axis->positionOf(std::sqrt(100.0 * 1000.0)), 0.5, 1e-12);
}

std::vector<std::string> labels(const FrequencyAxis& axis, int32_t kind) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < axis.countMarks(kind); i++) {
    double position = -1;
    // A fresh String for each mark, because getMark appends to the label it is given.
    String label;
    EXPECT_TRUE(axis.getMark(position, &label, kind, i));
    out.push_back(toUtf8(label));
  }
  return out;
}

TEST(FrequencyAxis, MarksAndLabels) {
  auto axis = makeAxis();
  EXPECT_EQ(axis->countMarks(FrequencyAxis::kMajorMarks), 10);
  EXPECT_EQ(axis->countMarks(FrequencyAxis::kMinorMarks), 29);
  EXPECT_EQ(axis->countMarks(2), 0);
  EXPECT_EQ(labels(*axis.get(), 0),
            (std::vector<std::string>{"20", "50", "100", "200", "500", "1 k", "2 k", "5 k", "10 k", "20 k"}));
  EXPECT_EQ(labels(*axis.get(), 1)[27], "15 k");
  auto withUnits = makeAxis(true, true);
  EXPECT_EQ(labels(*withUnits.get(), 0)[4], "500 Hz");
  EXPECT_EQ(labels(*withUnits.get(), 0)[5], "1 kHz");

  double position = -1;
  String label("x");
  EXPECT_FALSE(axis->getMark(position, &label, 2, 0));
  EXPECT_FALSE(axis->getMark(position, &label, 0, -1));
  // A failed call leaves both outputs as they were.
  EXPECT_EQ(position, -1);
  EXPECT_EQ(toUtf8(label), "x");
  EXPECT_FALSE(axis->isUnityMark(0, 0));

  // 100..1000 Hz: four major ticks; past them the walk's stopping entry,
  // 2 kHz, drawn at the top.
  ASSERT_TRUE(axis->setRange(100.f, 1000.f));
  EXPECT_EQ(labels(*axis.get(), 0), (std::vector<std::string>{"100", "200", "500", "1 k"}));
  // Index 4 is one past the counted marks and still succeeds. The label held "x" from above, hence
  // "x2 k".
  ASSERT_TRUE(axis->getMark(position, &label, 0, 4));
  EXPECT_EQ(position, 1.0);
  EXPECT_EQ(toUtf8(label), "x2 k");
  // The label may be null when only the position is wanted.
  ASSERT_TRUE(axis->getMark(position, nullptr, 0, 0));
  EXPECT_EQ(position, 0.0);
}

}  // namespace
