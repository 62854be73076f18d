#include "speakers/eq/eqbandkind.h"

#include <string>

#include "core/text/string.h"
#include "core/values/variant.h"
#include "params/parameters/iparameter.h"

namespace {

struct Spelling {
  const char* text;  ///< folded: lower case, without spaces and hyphens
  EqBandKind::Kind kind;
};

// The group EQ's list names every kind once; the other spellings are those
// of the speakers' own lists.
constexpr Spelling kSpellings[] = {
    {"bell", EqBandKind::kBell},           {"parametric", EqBandKind::kBell},   {"notch", EqBandKind::kNotch},
    {"allpass", EqBandKind::kAllPass},     {"lowshelf", EqBandKind::kLowShelf}, {"loshelf", EqBandKind::kLowShelf},
    {"highshelf", EqBandKind::kHighShelf}, {"hishelf", EqBandKind::kHighShelf}, {"bandpass", EqBandKind::kBandPass},
    {"highpass", EqBandKind::kHighPass},   {"hipass", EqBandKind::kHighPass},   {"lowpass", EqBandKind::kLowPass},
    {"lopass", EqBandKind::kLowPass},
};

/// text in lower case without spaces and hyphens; a character beyond ASCII
/// is kept as '?' (no spelling has one).
std::string fold(const String& text) {
  std::string folded;
  for (int32_t i = 0; i < text.length(); ++i) {
    const char16_t c = text.charAt(i);
    if (c == u' ' || c == u'-' || c == u'\t') continue;
    if (c > 0x7F)
      folded += '?';
    else if (c >= u'A' && c <= u'Z')
      folded += static_cast<char>(c - u'A' + 'a');
    else
      folded += static_cast<char>(c);
  }
  return folded;
}

EqBandKind::Kind kindOfFolded(const std::string& folded) {
  for (const Spelling& s : kSpellings)
    if (folded == s.text) return s.kind;
  return EqBandKind::kUnknown;
}

}  // namespace

EqBandKind::Kind EqBandKind::ofText(const String& text) { return kindOfFolded(fold(text)); }

int32_t EqBandKind::findEntry(IParameter* list, const String& text) {
  const std::string wanted = fold(text);
  if (!list || wanted.empty()) return -1;
  const Kind kind = kindOfFolded(wanted);
  Variant min, max;
  list->getMin(min);
  list->getMax(max);
  for (int32_t v = min.asInt(), last = max.asInt(); v <= last; ++v) {
    String entry;
    list->valueToString(entry, Variant(v));
    const std::string folded = fold(entry);
    if (kind == kUnknown ? folded == wanted : kindOfFolded(folded) == kind) return v;
  }
  return -1;
}

int32_t EqBandKind::matchEntry(IParameter* from, IParameter* to) {
  if (!from || !to) return -1;
  String text;
  from->toString(text);
  return findEntry(to, text);
}
