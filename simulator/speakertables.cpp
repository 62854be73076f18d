/*
 * Holds the constant rows from which the speaker's parameters are made, in six tables of 170 rows
 * altogether: 38 for the root, then 14, 2, 49, 33 and 34 for "ch1" and the four components below
 * it. SpeakerComponent's constructor hands each table, with its row count, to the component that
 * is to own the parameters. Ids are looked up within one component, so they need to differ only
 * inside a table; id 0 occurs in four of them. List rows point at the string arrays kept first,
 * where an entry's position is its number.
 */
#include "simulator/speakertables.h"

// Column order of a row: type, id, name, minimum, maximum, curve mid, default,
// step, flags, unit, curve, string table, title, reserved.
// Types: 0 toggle, 1 integer, 2 list, 3 float, 4 string.
// Flags: 1 read-only, 2 persistent, 4 private, 8 reserved, 16 describe the
// range or strings to clients.
//
// Every list and number a client sees is described: one table serves every
// model, so a client's own model of a speaker may hold other entries and
// ranges (8 EQ types and 10 contours where this speaker has 4 and 3), and
// only the description tells it what a normalised value means here.

namespace Korvalis {
namespace Vemla {

using Core::Portable::ParamDescriptor;

namespace {

// Entries of the "contour" row in rootTable, numbered from 0 by position: "Normal" is 0, "LBR
// Source" 1 and "Floor Monitor" 2. The row's range is therefore 0..2, and its default 0 means
// "Normal". Add a new entry at the end and raise the row's maximum to the new count less one, here
// from 2 to 3. An entry put in the middle would give the later ones new numbers.
const char* const kContourStrings[] = {"Normal", "LBR Source", "Floor Monitor"};
// The single entry agrees with the range 0..0 of the "networklist" row, whose minimum, maximum and
// default coincide, so there is one possible choice. If entries are added, the row's maximum has
// to grow with them. The row carries flag 16 without flag 2: the list is described to clients, but
// its value is not marked persistent.
const char* const kNetworkListStrings[] = {""};
// Entries of the "digitalin" row, whose range 0..2 covers the three positions; its default 0 is
// "Fail-over". "Dante" is 1, halfway through the range, and "Analog" is 2, at its end. The row's
// flags 18 are 2 + 16, so the choice is persistent and the strings are described to clients.
const char* const kDigitalInStrings[] = {"Fail-over", "Dante", "Analog"};
// Entries of the "optioncard" row: four strings, hence the range 0..3, with "Ostrel" as the
// default 0. "Havix (AVB)" is number 2, two thirds of the way through the range. Unlike "contour"
// and "digitalin", this row has flag 16 alone, so the choice is described to clients but not
// marked persistent.
const char* const kOptionCardStrings[] = {"Ostrel", "Havix (Dante)", "Havix (AVB)", "Havix (Dante Integrated)"};
// One table shared by all eight "eqtype" rows.
const char* const kEqTypeStrings[] = {"Hi Pass", "Low Shelf", "Hi Shelf", "Parametric"};

}  // namespace

// Ids run from 1 to 36 in row order and then jump to 100 and 101 for the two status LEDs, so an id
// is not a row index: "contour" has id 11 in row 10. Five rows carry flag 4 ("networkstatus",
// "wifisignal", "wifiactivity", "wifireset" and "wifion"); parameter packets for private
// parameters are dropped. String rows have no range, so their number columns are 0. The two
// temperature rows agree with each other: 0..212 fahrenheit is about -18..100 celsius, and the
// default 63 is about 17.
const ParamDescriptor SpeakerTables::rootTable[38] = {
    {0, 1, "networkstatus", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 4, nullptr, nullptr, nullptr, "networkstatus", 0},
    {0, 2, "wifisignal", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 4, nullptr, nullptr, nullptr, "wifisignal", 0},
    {0, 3, "wifiactivity", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 4, nullptr, nullptr, nullptr, "wifiactivity", 0},
    {0, 4, "clip", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "clip", 0},
    {0, 5, "signal", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "signal", 0},
    {0, 6, "limit", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "limit", 0},
    {0, 7, "outputidle", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "outputidle", 0},
    {0, 8, "thermal", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "thermal", 0},
    {0, 9, "wink", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "wink", 0},
    {0, 10, "grill_led_on", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 2, nullptr, nullptr, nullptr, "grill_led_on", 0},
    {2, 11, "contour", 0.0f, 2.0f, 0.0f, 0.0f, 1.0f, 18, nullptr, nullptr, kContourStrings, "contour", 0},
    {0, 12, "remotelayeron", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "remotelayeron", 0},
    {0, 13, "presetloading", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "presetloading", 0},
    {0, 14, "inputreset", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "inputreset", 0},
    {0, 15, "75hz", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "75hz", 0},
    {0, 16, "wifireset", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 4, nullptr, nullptr, nullptr, "wifireset", 0},
    {0, 17, "wifion", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 4, nullptr, nullptr, nullptr, "wifion", 0},
    {4, 18, "model", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, nullptr, nullptr, "model", 0},
    {4, 19, "nickname", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2, nullptr, nullptr, nullptr, "nickname", 0},
    {4, 20, "comments", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2, nullptr, nullptr, nullptr, "comments", 0},
    {4, 21, "version", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, nullptr, nullptr, "version", 0},
    {1, 22, "temperature_f", 0.0f, 212.0f, 0.0f, 63.0f, 1.0f, 16, "fahrenheit", nullptr, nullptr, "temperature_f", 0},
    {1, 23, "temperature_c", -18.0f, 100.0f, 0.0f, 17.0f, 1.0f, 16, "celsius", nullptr, nullptr, "temperature_c", 0},
    {0, 24, "monosum", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "monosum", 0},
    {0, 25, "saveLimiter", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "saveLimiter", 0},
    {2, 26, "networklist", 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 16, nullptr, nullptr, kNetworkListStrings, "networklist", 0},
    {4, 27, "current_ssid", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, nullptr, nullptr, "current_ssid", 0},
    {0, 28, "remote_peq_on", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "remote_peq_on", 0},
    {0, 29, "remote_notch_on", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "remote_notch_on", 0},
    {0, 30, "remote_lim_on", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "remote_lim_on", 0},
    {0, 31, "remote_geq_on", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "remote_geq_on", 0},
    {2, 32, "digitalin", 0.0f, 2.0f, 0.0f, 0.0f, 1.0f, 18, nullptr, nullptr, kDigitalInStrings, "digitalin", 0},
    {2, 33, "optioncard", 0.0f, 3.0f, 0.0f, 0.0f, 1.0f, 16, nullptr, nullptr, kOptionCardStrings, "optioncard", 0},
    {1, 34, "havixLock", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 18, nullptr, nullptr, nullptr, "havixLock", 0},
    {0, 35, "excursion", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "excursion", 0},
    {0, 36, "networksetupmode", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "networksetupmode", 0},
    {0, 100, "statusled1", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "statusled1", 0},
    {0, 101, "statusled2", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "statusled2", 0},
};

// The "volume" row needs its curve middle: on "skew" the middle -9 replaces the arithmetic middle
// of -84..10, which is (-84 + 10) / 2 = -37. The component finds its mute and meter parameters
// here by id, so the ids of those rows must stay in step with the constants used for the search.
// The four meter rows have flag 16 without 2, so a level set on every idle pass does not count as
// a persistent change. The last three rows are private. The default of the two "gr_" rows is -12,
// the bottom of their range.
const ParamDescriptor SpeakerTables::channelTable[14] = {
    {3, 1, "volume", -84.0f, 10.0f, -9.0f, 0.0f, 0.002f, 18, "gain", "skew", nullptr, "volume", 0},
    {0, 2, "volume_enable", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, "onoff", nullptr, nullptr, "volume_enable", 0},
    {0, 3, "mute", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, "onoff", nullptr, nullptr, "mute", 0},
    {3, 4, "delay", 0.0f, 500.0f, 0.0f, 0.0f, 0.002f, 18, "ms", nullptr, nullptr, "delay", 0},
    {0, 5, "delay_enable", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, "onoff", nullptr, nullptr, "delay_enable", 0},
    {0, 6, "polarity", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "polarity", 0},
    {4, 7, "name", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 2, nullptr, nullptr, nullptr, "name", 0},
    {3, 8, "meter", 0.0f, 1.0f, 0.0f, 0.0f, 0.002f, 16, "gain", "exp", nullptr, "meter", 0},
    {3, 9, "meterpeak", 0.0f, 1.0f, 0.0f, 0.0f, 0.002f, 16, "gain", "exp", nullptr, "meterpeak", 0},
    {3, 10, "gr_rmsmeter", -12.0f, 0.0f, 0.0f, -12.0f, 0.002f, 16, "gain", "linear", nullptr, "gr_rmsmeter", 0},
    {3, 11, "gr_peakmeter", -12.0f, 0.0f, 0.0f, -12.0f, 0.002f, 16, "gain", "linear", nullptr, "gr_peakmeter", 0},
    {3, 12, "contourvolume", 0.0f, 3.1622f, 0.0f, 1.0f, 0.002f, 4, nullptr, nullptr, nullptr, "contourvolume", 0},
    {1, 13, "contourdelay", 0.0f, 4096.0f, 0.0f, 0.0f, 1.0f, 4, nullptr, nullptr, nullptr, "contourdelay", 0},
    {0, 14, "contourpolarity", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 4, nullptr, nullptr, nullptr, "contourpolarity", 0},
};

// Both rows combine several flags: 10 is 2 + 8, persistent with the reserved bit, and 26 is 2 + 8
// + 16, which also describes the range to clients. The threshold spans -28..0 and starts at 0, the
// top of its range. Ids begin at 0 here, while the root and channel tables begin at 1. The
// component made from this table is named "limit", as is a toggle in the root table; they do not
// clash, because one is a child of "ch1" and the other a parameter of the root.
const ParamDescriptor SpeakerTables::limiterTable[2] = {
    {0, 0, "limiteron", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 10, nullptr, nullptr, nullptr, "limiteron", 0},
    {3, 1, "threshold", -28.0f, 0.0f, 0.0f, 0.0f, 0.002f, 26, "gain", nullptr, nullptr, "threshold", 0},
};

// One overall toggle and eight bands of six rows make 1 + 8 * 6 = 49, and here each id equals its
// row index. Band n starts at id 6 * (n - 1) + 1 with type, gain, Q, frequency, "eqbandon" and
// "eqbandop"; band 3 takes ids 13 to 18. Default frequencies double from band to band, from 60 to
// 60 * 128 = 7680. Bands 1 and 8 differ from the rest: they default to "Low Shelf" and "Hi Shelf"
// instead of "Parametric", have the narrower Q range 0.3..1.25, and start with "eqbandop" at 1.
// "eqallon" is the one row not marked persistent.
const ParamDescriptor SpeakerTables::eqTable[49] = {
    {0, 0, "eqallon", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "eqallon", 0},
    {2, 1, "eqtype1", 0.0f, 3.0f, 0.0f, 1.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype1", 0},
    {3, 2, "eqgain1", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain1", 0},
    {3, 3, "eqq1", 0.3f, 1.25f, 0.7f, 0.7f, 0.002f, 18, "eqq", "skew", nullptr, "eqq1", 0},
    {3, 4, "eqfreq1", 20.0f, 20000.0f, 0.0f, 60.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq1", 0},
    {0, 5, "eqbandon1", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon1", 0},
    {0, 6, "eqbandop1", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop1", 0},
    {2, 7, "eqtype2", 0.0f, 3.0f, 0.0f, 3.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype2", 0},
    {3, 8, "eqgain2", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain2", 0},
    {3, 9, "eqq2", 0.1f, 4.0f, 0.71f, 0.71f, 0.002f, 18, "eqq", "skew", nullptr, "eqq2", 0},
    {3, 10, "eqfreq2", 20.0f, 20000.0f, 0.0f, 120.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq2", 0},
    {0, 11, "eqbandon2", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon2", 0},
    {0, 12, "eqbandop2", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop2", 0},
    {2, 13, "eqtype3", 0.0f, 3.0f, 0.0f, 3.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype3", 0},
    {3, 14, "eqgain3", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain3", 0},
    {3, 15, "eqq3", 0.1f, 4.0f, 0.71f, 0.71f, 0.002f, 18, "eqq", "skew", nullptr, "eqq3", 0},
    {3, 16, "eqfreq3", 20.0f, 20000.0f, 0.0f, 240.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq3", 0},
    {0, 17, "eqbandon3", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon3", 0},
    {0, 18, "eqbandop3", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop3", 0},
    {2, 19, "eqtype4", 0.0f, 3.0f, 0.0f, 3.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype4", 0},
    {3, 20, "eqgain4", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain4", 0},
    {3, 21, "eqq4", 0.1f, 4.0f, 0.71f, 0.71f, 0.002f, 18, "eqq", "skew", nullptr, "eqq4", 0},
    {3, 22, "eqfreq4", 20.0f, 20000.0f, 0.0f, 480.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq4", 0},
    {0, 23, "eqbandon4", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon4", 0},
    {0, 24, "eqbandop4", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop4", 0},
    {2, 25, "eqtype5", 0.0f, 3.0f, 0.0f, 3.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype5", 0},
    {3, 26, "eqgain5", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain5", 0},
    {3, 27, "eqq5", 0.1f, 4.0f, 0.71f, 0.71f, 0.002f, 18, "eqq", "skew", nullptr, "eqq5", 0},
    {3, 28, "eqfreq5", 20.0f, 20000.0f, 0.0f, 960.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq5", 0},
    {0, 29, "eqbandon5", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon5", 0},
    {0, 30, "eqbandop5", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop5", 0},
    {2, 31, "eqtype6", 0.0f, 3.0f, 0.0f, 3.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype6", 0},
    {3, 32, "eqgain6", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain6", 0},
    {3, 33, "eqq6", 0.1f, 4.0f, 0.71f, 0.71f, 0.002f, 18, "eqq", "skew", nullptr, "eqq6", 0},
    {3, 34, "eqfreq6", 20.0f, 20000.0f, 0.0f, 1920.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq6", 0},
    {0, 35, "eqbandon6", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon6", 0},
    {0, 36, "eqbandop6", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop6", 0},
    {2, 37, "eqtype7", 0.0f, 3.0f, 0.0f, 3.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype7", 0},
    {3, 38, "eqgain7", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain7", 0},
    {3, 39, "eqq7", 0.1f, 4.0f, 0.71f, 0.71f, 0.002f, 18, "eqq", "skew", nullptr, "eqq7", 0},
    {3, 40, "eqfreq7", 20.0f, 20000.0f, 0.0f, 3840.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq7", 0},
    {0, 41, "eqbandon7", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon7", 0},
    {0, 42, "eqbandop7", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop7", 0},
    {2, 43, "eqtype8", 0.0f, 3.0f, 0.0f, 2.0f, 1.0f, 18, nullptr, nullptr, kEqTypeStrings, "eqtype8", 0},
    {3, 44, "eqgain8", -15.0f, 15.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "eqgain8", 0},
    {3, 45, "eqq8", 0.3f, 1.25f, 0.7f, 0.7f, 0.002f, 18, "eqq", "skew", nullptr, "eqq8", 0},
    {3, 46, "eqfreq8", 20.0f, 20000.0f, 0.0f, 7680.0f, 0.002f, 18, "freq", "log", nullptr, "eqfreq8", 0},
    {0, 47, "eqbandon8", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandon8", 0},
    {0, 48, "eqbandop8", 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 2, nullptr, nullptr, nullptr, "eqbandop8", 0},
};

// One overall toggle and eight bands of four rows make 1 + 8 * 4 = 33, but the ids keep the EQ
// table's step of six. Band n uses ids 6 * (n - 1) + 2 to 6 * (n - 1) + 5 for gain, Q, frequency
// and the band toggle, the same numbers as in the EQ table; the ids that hold type and "eqbandop"
// there are left out. "notchgain2" is thus id 8 in row 5, so never use an id as an index here. Q
// has 24 as minimum, maximum and default: it is fixed, described to clients and not persistent.
const ParamDescriptor SpeakerTables::notchTable[33] = {
    {0, 0, "notchallon", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, nullptr, nullptr, nullptr, "notchallon", 0},
    {3, 2, "notchgain1", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain1", 0},
    {3, 3, "notchq1", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq1", 0},
    {3, 4, "notchfreq1", 20.0f, 20000.0f, 0.0f, 60.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq1", 0},
    {0, 5, "notchbandon1", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon1", 0},
    {3, 8, "notchgain2", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain2", 0},
    {3, 9, "notchq2", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq2", 0},
    {3, 10, "notchfreq2", 20.0f, 20000.0f, 0.0f, 120.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq2", 0},
    {0, 11, "notchbandon2", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon2", 0},
    {3, 14, "notchgain3", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain3", 0},
    {3, 15, "notchq3", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq3", 0},
    {3, 16, "notchfreq3", 20.0f, 20000.0f, 0.0f, 240.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq3", 0},
    {0, 17, "notchbandon3", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon3", 0},
    {3, 20, "notchgain4", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain4", 0},
    {3, 21, "notchq4", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq4", 0},
    {3, 22, "notchfreq4", 20.0f, 20000.0f, 0.0f, 480.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq4", 0},
    {0, 23, "notchbandon4", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon4", 0},
    {3, 26, "notchgain5", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain5", 0},
    {3, 27, "notchq5", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq5", 0},
    {3, 28, "notchfreq5", 20.0f, 20000.0f, 0.0f, 960.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq5", 0},
    {0, 29, "notchbandon5", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon5", 0},
    {3, 32, "notchgain6", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain6", 0},
    {3, 33, "notchq6", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq6", 0},
    {3, 34, "notchfreq6", 20.0f, 20000.0f, 0.0f, 1920.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq6", 0},
    {0, 35, "notchbandon6", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon6", 0},
    {3, 38, "notchgain7", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain7", 0},
    {3, 39, "notchq7", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq7", 0},
    {3, 40, "notchfreq7", 20.0f, 20000.0f, 0.0f, 3840.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq7", 0},
    {0, 41, "notchbandon7", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon7", 0},
    {3, 44, "notchgain8", -48.0f, 0.0f, 0.0f, 0.0f, 0.002f, 18, "gain", nullptr, nullptr, "notchgain8", 0},
    {3, 45, "notchq8", 24.0f, 24.0f, 0.0f, 24.0f, 0.002f, 16, nullptr, nullptr, nullptr, "notchq8", 0},
    {3, 46, "notchfreq8", 20.0f, 20000.0f, 0.0f, 7680.0f, 0.002f, 18, "freq", "log", nullptr, "notchfreq8", 0},
    {0, 47, "notchbandon8", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, nullptr, nullptr, nullptr, "notchbandon8", 0},
};

// Thirty-one gains and three toggles make 34 rows, with ids equal to row indexes. The gain names
// count from 1 and the ids from 0, so "gain20" is id 19, and "on" follows "gain31" at id 31. Flags
// 19 are 1 + 2 + 16: the gains are marked read-only and persistent, and their range is described
// to clients. The default 0 lies in the middle of -16..16. Unlike the gains of the EQ and notch
// tables, these rows name no unit. "on" and "ston" are persistent, "mem_ab" is not.
const ParamDescriptor SpeakerTables::geqTable[34] = {
    {3, 0, "gain1", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain1", 0},
    {3, 1, "gain2", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain2", 0},
    {3, 2, "gain3", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain3", 0},
    {3, 3, "gain4", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain4", 0},
    {3, 4, "gain5", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain5", 0},
    {3, 5, "gain6", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain6", 0},
    {3, 6, "gain7", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain7", 0},
    {3, 7, "gain8", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain8", 0},
    {3, 8, "gain9", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain9", 0},
    {3, 9, "gain10", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain10", 0},
    {3, 10, "gain11", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain11", 0},
    {3, 11, "gain12", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain12", 0},
    {3, 12, "gain13", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain13", 0},
    {3, 13, "gain14", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain14", 0},
    {3, 14, "gain15", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain15", 0},
    {3, 15, "gain16", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain16", 0},
    {3, 16, "gain17", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain17", 0},
    {3, 17, "gain18", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain18", 0},
    {3, 18, "gain19", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain19", 0},
    {3, 19, "gain20", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain20", 0},
    {3, 20, "gain21", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain21", 0},
    {3, 21, "gain22", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain22", 0},
    {3, 22, "gain23", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain23", 0},
    {3, 23, "gain24", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain24", 0},
    {3, 24, "gain25", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain25", 0},
    {3, 25, "gain26", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain26", 0},
    {3, 26, "gain27", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain27", 0},
    {3, 27, "gain28", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain28", 0},
    {3, 28, "gain29", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain29", 0},
    {3, 29, "gain30", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain30", 0},
    {3, 30, "gain31", -16.0f, 16.0f, 0.0f, 0.0f, 0.002f, 19, nullptr, nullptr, nullptr, "gain31", 0},
    {0, 31, "on", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, "onoff", nullptr, nullptr, "on", 0},
    {0, 32, "ston", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 2, "onoff", nullptr, nullptr, "ston", 0},
    {0, 33, "mem_ab", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0, "onoff", nullptr, nullptr, "mem_ab", 0},
};

}  // namespace Vemla
}  // namespace Korvalis
