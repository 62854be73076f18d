// links: persistence
// dict: xml.dict
//
// File filters: the XML document of a filter (modes, file and folder items,
// conditions on the process's variables) and the matching of names against
// its items, plain and with "*" patterns (regular expressions underneath).
//
// Input: a chunk with the filter document, one byte choosing the value of
// the condition variable "Application.identity", then names as chunks, each
// matched as a file and as a folder.
//
// Checked: only the sanitizers and the time and memory bounds; a pattern
// must not make matching slow.

#include <string>

#include "core/object/objectreference.h"
#include "fuzz/support/applicationlibraries.h"
#include "fuzz/support/chunkedstreamobject.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "persistence/files/filefilter.h"
#include "persistence/urls/url.h"
#include "platform/text/istringdictionary.h"

namespace {

const char* const kIdentities[] = {nullptr, "DovrinControl", "X", ""};

void setIdentity(const char* value) {
  IStringDictionary& variables = FileFilter::getVariables();
  const String key("Application.identity");
  if (value)
    variables.setEntry(*key.getText(), *String(value).getText());
  else
    variables.removeEntry(*key.getText());
}

std::string document(const std::string& mode, const std::string& items) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<FileFilter" + mode + ">\n" + items + "</FileFilter>\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startApplicationLibraries();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const std::string_view text = input.chunk();
  setIdentity(kIdentities[input.byte() % std::size(kIdentities)]);
  auto filter = makeObject<FileFilter>();
  auto stream = makeObject<ChunkedStreamObject>(text, 0);
  (void)filter->loadFromStream(stream.get());
  while (!input.empty()) {
    const std::string name = "/plugins/" + std::string(input.chunk());
    for (int32_t type : {UrlType::File, UrlType::Folder}) {
      Url url;
      if (url.fromPosixPath(name.c_str(), type)) (void)filter->matches(url);
    }
  }
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // The filter documents of the plug-in folder, in both modes.
  const std::string include =
      document(" filtermode=\"include\"",
               "  <FileFilter.File name=\"a.dll\" key=\"Application.identity\"/>\n"
               "  <FileFilter.Folder name=\"Plug*\" key=\"Application.identity\" "
               "include=\"DovrinControl\"/>\n"
               "  <FileFilter.File name=\"*.so\" key=\"Application.identity\" exclude=\"X\"/>\n");
  const std::string exclude =
      document("",
               "  <FileFilter.Folder name=\"Temp*\"/>\n"
               "  <FileFilter.File name=\"inc.dll\" key=\"Application.identity\" include=\"X\"/>\n"
               "  <FileFilter.File name=\"*old*.dll\"/>\n");
  std::string a, b;
  appendChunk(a, include);
  a.push_back('\1');
  for (const char* name : {"a.dll", "Plugins", "eq.so", "readme.txt"}) appendChunk(a, name);
  appendChunk(b, exclude);
  b.push_back('\2');
  for (const char* name : {"Temp1", "inc.dll", "my-old-one.dll", "keep.dll"}) appendChunk(b, name);
  return {{"include", a}, {"exclude", b}};
}
