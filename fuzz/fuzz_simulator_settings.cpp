// links: simulator
// dict: json.dict
//
// plindor's settings file as it starts: the file is read in its format
// (JSON text or binary JSON, plain or zlib-compressed), and a usable section
// "Speaker" is restored into the speaker's parameters; then the speaker's
// state is stored and saved, as the program does every few seconds.
//
// Input: one byte (bit 0: binary JSON; bit 1: compressed), then the file.
// The files live in a temporary folder (APPDATA) made at start.
//
// Checked: the file the program saves after reading any file loads again.

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/fuzztarget.h"
#include "fuzz/support/tempfolder.h"
#include "platform/zelnet/zelnet.h"
#include "simulator/core/attributes/attribute.h"
#include "simulator/core/attributes/attributesbuilder.h"
#include "simulator/core/components/archivecontext.h"
#include "simulator/core/files/settingfile.h"
#include "simulator/core/params/parameter.h"
#include "simulator/servernetwork.h"
#include "simulator/simulatorsetup.h"
#include "simulator/speakercomponent.h"
#include "simulator/syncsuppressor.h"

using namespace Korvalis::ZEL;
using Core::Portable::SettingFile;
using Korvalis::Vemla::SpeakerComponent;

namespace {

std::string folder;

struct Silent : ServerNetwork {
  int32_t send(const PacketHeader*) override { return 0; }
  int32_t sendMeter(const PacketHeader*) override { return 0; }
  bool isLocal(uint32_t) override { return true; }
  int32_t unhandledPacket(void*, const PacketHeader*) override { return 0; }
  int32_t filePacket(void*, const PacketHeader*) override { return 0; }
  void clientGone(uint32_t, int) override {}
};

bool writeFile(const char* path, std::string_view bytes) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

// What plindor does with the section "Speaker" of the file it read.
void restoreSpeaker(SpeakerComponent& speaker, const SettingFile& settings) {
  SyncSuppressor suppressor(speaker, false);
  const Core::Portable::Attribute* section = settings.lookup("Speaker");
  if (const Core::Portable::Attributes* members = section ? section->getAttributes() : nullptr) {
    Core::Portable::ArchiveContext context;
    context.attributes = members;
    (void)speaker.restore(context);
  }
}

// What plindor stores in the section before it saves.
void storeSpeaker(SpeakerComponent& speaker, SettingFile& settings) {
  Core::Portable::Attribute* section = settings.getOrAdd("Speaker");
  Core::Portable::Attributes* members = section ? section->setAttributes(settings.getAllocator()) : nullptr;
  if (!members) return;
  Core::Portable::AttributesBuilder builder(*members);
  builder.beginObject(nullptr, 0);
  Core::Portable::ArchiveContext context;
  context.handler = &builder;
  (void)speaker.store(context);
  builder.endObject(nullptr, 0);
}

void ignoreReport(void*, const char*) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  (void)SimulatorSetup::run();
  ZELSetReportFunction(ignoreReport);
  std::string pattern = makeTempFolder("fuzz-settings");
  folder = pattern;
  ::setenv("APPDATA", folder.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t choices = input.byte();
  const int format = (choices & 1) ? SettingFile::kBinaryJson : SettingFile::kJson;
  const int options = (choices & 2) ? SettingFile::kCompressed : 0;
  SettingFile settings;
  FUZZ_CHECK(settings.setup(format, options));
  FUZZ_CHECK(writeFile(settings.getPath(), input.rest()));

  Silent network;
  SpeakerComponent speaker;
  speaker.setNetwork(network);
  if (settings.load() == SettingFile::LoadResult::kLoaded) restoreSpeaker(speaker, settings);
  storeSpeaker(speaker, settings);
  FUZZ_CHECK(settings.save());
  SettingFile again;
  FUZZ_CHECK(again.setup(format, options));
  FUZZ_CHECK(again.load() == SettingFile::LoadResult::kLoaded);
  return 0;
}

std::vector<FuzzSeed> fuzzSeeds() {
  // Files as plindor saves them: the defaults, and a speaker with changes.
  (void)LLVMFuzzerInitialize(nullptr, nullptr);
  std::vector<FuzzSeed> seeds;
  for (int choices = 0; choices < 4; ++choices) {
    const int format = (choices & 1) ? SettingFile::kBinaryJson : SettingFile::kJson;
    const int options = (choices & 2) ? SettingFile::kCompressed : 0;
    SettingFile settings;
    if (!settings.setup(format, options)) continue;
    Silent network;
    SpeakerComponent speaker;
    speaker.setNetwork(network);
    if (choices == 1 || choices == 2) {
      SyncSuppressor suppressor(speaker, false);
      if (Core::Portable::Parameter* mute = speaker.getMuteParam()) mute->setNormalized(1.f, false);
    }
    storeSpeaker(speaker, settings);
    if (!settings.save()) continue;
    std::string bytes(1, char(choices));
    FILE* file = std::fopen(settings.getPath(), "rb");
    if (!file) continue;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
    std::fclose(file);
    static const char* const names[] = {"json", "binary-muted", "json-compressed-muted", "binary-compressed"};
    seeds.push_back({names[choices], bytes});
  }
  return seeds;
}
