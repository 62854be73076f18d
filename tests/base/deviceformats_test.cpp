/*
 * Checks the device formatters that are registered on top of the built-in ones: their order, their
 * printed text and what they accept when scanning. Every test starts from its own registry list,
 * which the fixture fills, and looks formatters up by name before printing or scanning through a
 * FormatterData. The formatter objects themselves are shared between lists, so registering adds
 * pointers to one common set.
 */
#include "base/formatters/deviceformats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Core::FormatterData;

// size is the room the formatter is told about and may be smaller than the real buffer, but must
// not exceed 256. The buffer starts uninitialised, so the formatter has to terminate what it
// writes.
std::string print(Core::FormatterRegistryList& list, const char* name, float value, int size = 256) {
  char buffer[256];
  FormatterData data = FormatterData::forPrint(buffer, size, value);
  Core::Formatter* f = list.findFormatter(name);
  EXPECT_NE(f, nullptr) << name;
  if (!f) return "";
  f->print(data);
  return buffer;
}

class DeviceFormatsTest : public ::testing::Test {
 protected:
  Core::FormatterRegistryList list;
  // A failed assertion here keeps the test body from running on a half-filled list.
  void SetUp() override { ASSERT_TRUE(Korvalis::ZEL::Format::registerDeviceFormats(list)); }
};

TEST_F(DeviceFormatsTest, RegisteredAfterTheBuiltInsInTableOrderOnce) {
  const char* names[] = {"int",   "float",   "percent",    "percent.1", "percent.2", "onoff",
                         "yesno", "lowhigh", "fahrenheit", "celsius",   "ch_name"};
  ASSERT_EQ(list.count(), 11);
  for (int i = 0; i < 11; i++) EXPECT_STREQ(list.at(i)->getName(), names[i]);
  // Registering again succeeds but adds nothing: five built-ins and six device formatters remain
  // 11.
  EXPECT_TRUE(Korvalis::ZEL::Format::registerDeviceFormats(list));
  EXPECT_EQ(list.count(), 11);

  // Another list gets the very same objects: both programs share one set.
  Core::FormatterRegistryList other;
  EXPECT_TRUE(Korvalis::ZEL::Format::registerDeviceFormats(other));
  EXPECT_EQ(other.findFormatter("onoff"), list.findFormatter("onoff"));
}

TEST_F(DeviceFormatsTest, PrintTable) {
  struct Case {
    const char* name;
    float value;
    int size;
    const char* text;
  };
  // Any value but zero counts as on, even 0.5 and -1. Numbers lose their fraction towards zero, so
  // -17.5 prints as -17. The size includes the terminator, so "Off" in 3 bytes becomes "Of".
  const Case cases[] = {
      {"onoff", 0.f, 256, "Off"},
      {"onoff", 1.f, 256, "On"},
      {"onoff", -1.f, 256, "On"},
      {"onoff", 0.5f, 256, "On"},
      {"onoff", 1.f, 3, "On"},
      {"onoff", 0.f, 3, "Of"},
      {"yesno", 0.f, 256, "No"},
      {"yesno", 2.f, 256, "Yes"},
      {"lowhigh", 0.f, 256, "Low"},
      {"lowhigh", 1.f, 256, "High"},
      {"fahrenheit", 63.9f, 256, "63 F"},
      {"celsius", -17.5f, 256, "-17 C"},
      {"celsius", 20.f, 3, "20"},
      {"ch_name", 0.f, 256, "Off"},
      {"ch_name", 2.f, 256, "Ch 2"},
      {"ch_name", 3.7f, 256, "Ch 3"},
      {"ch_name", 12.f, 4, "Ch "},
  };
  for (const Case& c : cases)
    EXPECT_EQ(print(list, c.name, c.value, c.size), c.text) << c.name << " " << c.value << " size " << c.size;
}

TEST_F(DeviceFormatsTest, ScanTable) {
  struct Case {
    const char* name;
    const char* text;
    bool ok;
    float value;
  };
  const float kept = 7.f;
  // Words must match whole but in any case, so "On " with its trailing space fails. Numbers may
  // carry a unit with or without a space, and ch_name refuses even its own printed text.
  const Case cases[] = {
      {"onoff", "on", true, 1.f},        {"onoff", "ON", true, 1.f},       {"onoff", "1", true, 1.f},
      {"onoff", "off", true, 0.f},       {"onoff", "0", true, 0.f},        {"onoff", "true", false, kept},
      {"onoff", "On ", false, kept},     {"onoff", "", false, kept},       {"onoff", nullptr, false, kept},
      {"yesno", "YES", true, 1.f},       {"yesno", "no", true, 0.f},       {"yesno", "on", false, kept},
      {"lowhigh", "high", true, 1.f},    {"lowhigh", "LOW", true, 0.f},    {"celsius", "20 C", true, 20.f},
      {"fahrenheit", "-4F", true, -4.f}, {"fahrenheit", "F", false, kept}, {"ch_name", "Ch 2", false, kept},
      {"ch_name", "2", false, kept},
  };
  for (const Case& c : cases) {
    FormatterData data = FormatterData::forScan(c.text);
    // Set before the scan, so a refused text can be seen to leave the value at 7.
    data.value = kept;
    EXPECT_EQ(list.findFormatter(c.name)->scan(data), c.ok) << c.name << " '" << (c.text ? c.text : "(null)") << "'";
    EXPECT_FLOAT_EQ(data.value, c.value) << c.name << " '" << (c.text ? c.text : "(null)") << "'";
  }
}

}  // namespace
