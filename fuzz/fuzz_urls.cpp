// links: persistence
// dict: url.dict
//
// Urls as they come from files, the command line and peers: the text form
// parsed into protocol, host, path and query, the query codec, and what the
// application does with a location (names, extensions, native and POSIX
// paths into bounded buffers, normalising, relative and absolute forms).
//
// Input: one byte (bit 0: texts are UTF-16 code units rather than UTF-8;
// bits 1-2: the url type; bit 3: form mode for the codec; bits 4-7: the
// size of the path buffers), a chunk with the url, a chunk with a base url,
// then a query text.
//
// Checked: a url's text round-trips (setUrl(getUrl()) with the url's type
// gives the same text);
// the query codec decodes what it encodes, for parameter lists and for any
// convertible text; a normalised path that is not relative holds no "." or
// ".." segment; the bounded path copies stay in their buffers.

#include <cstring>
#include <string>
#include <vector>

#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "persistence/urls/url.h"
#include "persistence/urls/urlcodec.h"
#include "platform/text/textlibrary.h"

namespace {

String textOf(std::string_view bytes, bool utf16) {
  if (utf16) {
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    return String(units.data(), int32_t(units.size()));
  }
  String out;
  (void)out.appendCString(TextEncoding::UTF8, std::string(bytes).c_str());
  return out;
}

std::u16string unitsOf(const String& text) { return std::u16string(text.data(), size_t(text.length())); }

// Every entry of a and b alike, in order.
bool sameEntries(const IStringDictionary& a, const IStringDictionary& b) {
  if (a.countEntries() != b.countEntries()) return false;
  for (int32_t i = 0; i < a.countEntries(); ++i)
    if (a.getEntryKey(i)->compare(*b.getEntryKey(i), 0) != 0 ||
        a.getEntryValue(i)->compare(*b.getEntryValue(i), 0) != 0)
      return false;
  return true;
}

bool holdsDotSegment(const String& path) {
  const std::u16string p = unitsOf(path);
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find(u'/', start);
    const std::u16string part = p.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start);
    if (part == u"." || part == u"..") return true;
    if (slash == std::u16string::npos) break;
    start = slash + 1;
  }
  return false;
}

void checkCodec(const String& query, int32_t mode) {
  UrlCodec codec;
  codec.mode = mode;
  auto decoded = adoptReference(CreateStringDictionary());
  auto again = adoptReference(CreateStringDictionary());
  codec.decodeParameters(*decoded, query);
  String encoded, reencoded;
  codec.encodeParameters(encoded, *decoded);
  codec.decodeParameters(*again, encoded);
  FUZZ_CHECK(sameEntries(*decoded, *again));
  codec.encodeParameters(reencoded, *again);
  FUZZ_CHECK(unitsOf(encoded) == unitsOf(reencoded));

  String escaped, back;
  codec.encode(escaped, query);
  codec.decode(back, escaped);
  if (!escaped.isEmpty() || query.isEmpty()) FUZZ_CHECK(unitsOf(back) == unitsOf(query));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t choices = input.byte();
  const bool utf16 = choices & 1;
  const int32_t type = (choices >> 1) & 3;  // FromText, File, Folder, or 3 (no such type)
  const int32_t capacity = (choices >> 4) * 16;
  const String text = textOf(input.chunk(), utf16);
  const String baseText = textOf(input.chunk(), utf16);
  const String query = textOf(input.rest(), utf16);

  Url url;
  url.setUrl(text, type);
  String first, second;
  url.getUrl(first, true);
  // Read back as what it is: a type argument that is none of the types
  // leaves the path as the text has it, a trailing "/" that the text form
  // doubles included.
  Url reread;
  reread.setUrl(first, url.getType());
  reread.getUrl(second, true);
  FUZZ_CHECK(unitsOf(first) == unitsOf(second));
  FUZZ_CHECK(reread.isEqualUrl(url, true));

  checkCodec(query, (choices & 8) ? UrlCodec::kFormMode : UrlCodec::kUrlMode);

  // What the application asks of a location.
  String name, extension, folder, native;
  url.getName(name, false);
  url.getName(name, true);
  (void)url.getExtension(extension);
  url.getFolderPath(folder);
  (void)url.isRootPath();
  (void)url.getNativePath(native);
  std::vector<char> posix(size_t(capacity) + 1, '\x7f');
  if (url.toPosixPath(posix.data(), capacity)) FUZZ_CHECK(std::memchr(posix.data(), 0, size_t(capacity)) != nullptr);
  FUZZ_CHECK(posix[size_t(capacity)] == '\x7f');
  std::vector<char16_t> wide(size_t(capacity) + 1, u'\x7f');
  if (url.toNativePath(wide.data(), capacity))
    FUZZ_CHECK(std::char_traits<char16_t>::find(wide.data(), size_t(capacity), u'\0') != nullptr);
  FUZZ_CHECK(wide[size_t(capacity)] == u'\x7f');

  Url base;
  base.setUrl(baseText, UrlType::Folder);
  Url relative(url);
  if (relative.makeRelative(base)) {
    Url absolute(relative);
    (void)absolute.makeAbsolute(base);
  }
  Url normal(url);
  normal.normalize(1);
  if (!normal.isRelative()) FUZZ_CHECK(!holdsDotSegment(normal.getPath()));
  Url up(url);
  for (int i = 0; i < 4 && up.ascend(); ++i) {
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  // Urls as the application writes them.
  Url venue;
  (void)venue.fromPosixPath("/home/user/Documents/Main hall.venue", UrlType::File);
  venue.getParameters().setEntry(*String("zoom").getText(), *String("2").getText());
  venue.getParameters().setEntry(*String("name").getText(), *String("a&b=c d").getText());
  const ResourceUrl theme("default.theme");
  Url folder;
  (void)folder.fromPosixPath("/home/user/Documents/", UrlType::Folder);
  std::vector<FuzzSeed> seeds;
  const struct {
    const char* name;
    const Url* url;
    uint8_t choices;
  } cases[] = {{"venue", &venue, 2 | (8 << 4)}, {"resource", &theme, 2 | (2 << 4)}, {"folder", &folder, 4 | (4 << 4)}};
  for (const auto& c : cases) {
    String text, query;
    c.url->getUrl(text, true);
    c.url->getParameterString(query);
    std::string utf8(size_t(text.length()) * 3 + 1, '\0');
    utf8.resize(size_t(std::max(0, text.toCString(TextEncoding::UTF8, utf8.data(), int32_t(utf8.size())))));
    std::string queryUtf8(size_t(query.length()) * 3 + 1, '\0');
    queryUtf8.resize(
        size_t(std::max(0, query.toCString(TextEncoding::UTF8, queryUtf8.data(), int32_t(queryUtf8.size())))));
    std::string bytes(1, char(c.choices));
    appendChunk(bytes, utf8);
    appendChunk(bytes, "file:///home/user/");
    bytes += queryUtf8;
    seeds.push_back({c.name, bytes});
  }
  return seeds;
}
