/*
 * Two macros generate the accessors, each keeping a function-local static: a fixed text returns
 * its String directly, while a translated one asks its static TranslatedString record for the text
 * on each call.
 */
#include "dsp/formatters/mediatexts.h"

#include "core/object/translatedstring.h"
#include "core/text/string.h"

namespace {

constexpr const char* kScope = "Media";

}  // namespace

namespace MediaTexts {

// C++ runs the initialiser once even when threads race to the first call, and building on first
// use avoids any dependence on the order in which statics of other files are constructed.
#define MEDIA_CONSTANT(function, text) \
  const String& function() {           \
    static const String value(text);   \
    return value;                      \
  }

MEDIA_CONSTANT(minusInfinity, "-oo")
MEDIA_CONSTANT(zeroDb, "0dB")
MEDIA_CONSTANT(left, "<L>")
MEDIA_CONSTANT(right, "<R>")
MEDIA_CONSTANT(centre, "<C>")
MEDIA_CONSTANT(silenceDb, "-oo dB")
MEDIA_CONSTANT(silenceLufs, "-oo LUFS")

#undef MEDIA_CONSTANT

#define MEDIA_TRANSLATED(function, key)                \
  const String& function() {                           \
    static const TranslatedString record(kScope, key); \
    return record.getText();                           \
  }

MEDIA_TRANSLATED(mono, "Mono")
MEDIA_TRANSLATED(stereo, "Stereo")
MEDIA_TRANSLATED(off, "Off")
MEDIA_TRANSLATED(padFormat, "Pad %(1)")

#undef MEDIA_TRANSLATED

}  // namespace MediaTexts
