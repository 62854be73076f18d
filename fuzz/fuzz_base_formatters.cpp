// links: base
//
// The shared formatters' readers of text from outside: a value typed by a
// user or sent by a peer as text is scanned by the parameter's formatter,
// and formatter specifiers with range labels ("gain/Off") are split and
// looked up; the one number reader of files and typed values reads it with
// '.' and with a decimal comma. The built-in formatters and the device protocol's unit
// formatters are covered, each also printed back.
//
// Input: a chunk with the specifier, one byte choosing the range and the
// size of the print buffer, then the text to scan.
//
// Checked: scanFloat gives finite numbers only; the number reader never
// reads past the text, reads a whole text exactly when its prefix is all of
// it, and never gives NaN; a print writes a terminated text within its
// buffer.

#include <cmath>
#include <cstring>
#include <string>

#include "base/formatters/deviceformats.h"
#include "base/formatters/formatterregistrylist.h"
#include "base/formatters/readnumber.h"
#include "base/formatters/scanfloat.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"

namespace {

const float kRanges[][2] = {{0.f, 1.f}, {-15.f, 15.f}, {20.f, 20000.f}, {-144.f, 0.f}, {0.f, 0.f}, {1.f, 1e30f}};

void checkPrint(const Core::Formatter& formatter, float value, const float* range, int size) {
  std::string buffer(size_t(size) + 8, '\x7f');
  Core::FormatterData data = Core::FormatterData::forPrint(buffer.data(), size, value, range);
  formatter.print(data);
  if (size <= 0) return;
  FUZZ_CHECK(std::memchr(buffer.data(), 0, size_t(size)) != nullptr);
  FUZZ_CHECK(buffer.compare(size_t(size), 8, std::string(8, '\x7f')) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const std::string specifier(input.chunk());
  const uint8_t choices = input.byte();
  const std::string text(input.rest());
  const float* range = (choices & 7) < std::size(kRanges) ? kRanges[choices & 7] : nullptr;
  const int printSize = choices >> 3;

  float number = 1.f;
  if (Core::scanFloat(number, text.c_str())) FUZZ_CHECK(std::isfinite(number));
  for (const char* separator : {"", ","}) {
    double prefix = 0, whole = 0;
    const size_t read = Core::readNumberPrefix(text, prefix, separator);
    FUZZ_CHECK(read <= text.size());
    FUZZ_CHECK(Core::readNumber(text, whole, separator) == (read > 0 && read == text.size()));
    if (read > 0) FUZZ_CHECK(!std::isnan(prefix));
  }

  Core::FormatterRegistryList list;
  (void)Korvalis::ZEL::Format::registerDeviceFormats(list);
  Core::Formatter* chosen = list.findFormatter(specifier.c_str());
  for (int i = 0; i < list.count(); ++i) {
    Core::Formatter* formatter = list.at(i);
    if (formatter != chosen && chosen) continue;
    Core::FormatterData scan = Core::FormatterData::forScan(text.c_str(), range);
    if (formatter->scan(scan)) checkPrint(*formatter, scan.value, range, printSize);
    checkPrint(*formatter, number, range, printSize);
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // Texts as the formatters print them, so that scanning starts from what
  // the programs show and send.
  std::vector<FuzzSeed> seeds;
  const struct {
    const char* specifier;
    float value;
    uint8_t range;
  } cases[] = {{"float", -3.25f, 1}, {"percent.1", 0.5f, 0}, {"gain/Off", 0.f, 3},    {"int/~/Max", 20000.f, 2},
               {"onoff", 1.f, 0},    {"celsius", 21.5f, 1},  {"fahrenheit", 70.f, 1}, {"ch_name", 3.f, 5}};
  Core::FormatterRegistryList list;
  (void)Korvalis::ZEL::Format::registerDeviceFormats(list);
  for (const auto& c : cases) {
    char text[64] = "";
    if (Core::Formatter* formatter = list.findFormatter(c.specifier)) {
      Core::FormatterData data = Core::FormatterData::forPrint(text, sizeof text, c.value, kRanges[c.range]);
      formatter->print(data);
    }
    std::string bytes;
    appendChunk(bytes, c.specifier);
    bytes.push_back(char(c.range | (32 << 3)));
    bytes += text;
    std::string name = std::string("print-") + c.specifier;
    for (char& ch : name)
      if (ch == '/' || ch == '~' || ch == '.') ch = '_';
    seeds.push_back({name, bytes});
  }
  return seeds;
}
