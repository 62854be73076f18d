/*
 * Collects the arguments in order as UTF-16 text, leaving out null entries.
 */
#include "appshell/startup/commandlinearguments.h"

#include "platform/text/textcodec.h"

CommandLineArguments CommandLineArguments::fromMain(int argc, char** argv) {
  CommandLineArguments record;
  for (int i = 0; argv && i < argc; ++i) {
    if (!argv[i]) continue;
    std::u16string text;
    if (!TextCodec::decode(TextEncoding::UTF8, argv[i], text)) {
      text.clear();
      // The step through unsigned char keeps high bytes positive: 0xE9 becomes U+00E9, not U+FFE9.
      for (const char* p = argv[i]; *p; ++p) text += static_cast<char16_t>(static_cast<unsigned char>(*p));
    }
    record.arguments.push_back(std::move(text));
  }
  return record;
}
