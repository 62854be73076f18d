#pragma once

#include <cstdint>

class IParameter;
class String;

/// The kinds of filter an EQ band can be, each known by the spellings the
/// speakers' band type lists use: the group EQ says "Bell" and "High Pass",
/// a QV says "Parametric" and "Hi Pass". Lists differ in length and order
/// between families and between a device and the shipped model, so a type
/// goes from one list to another by the kind of its entry text, never by
/// its index.
///
/// Holds nothing; any thread (the parameters given are read only).
class EqBandKind {
 public:
  enum Kind : int32_t {
    kUnknown = -1,
    kBell,
    kNotch,
    kAllPass,
    kLowShelf,
    kHighShelf,
    kBandPass,
    kHighPass,
    kLowPass,
  };

  /// The kind an entry text names (case, spaces and hyphens aside:
  /// "Parametric" and "bell" are bells, "Hi-Shelf" a high shelf); kUnknown
  /// for any other text.
  static Kind ofText(const String& text);

  /// The value of the entry of list (a list parameter: its entries are the
  /// texts of its values from minimum to maximum) that means what text
  /// means: the first entry of the same kind, or for a text of no known
  /// kind the first entry that reads the same. -1 when list is null or has
  /// no such entry, or text is empty.
  static int32_t findEntry(IParameter* list, const String& text);

  /// The value of to's entry that means what from's current entry means
  /// (findEntry with from's display text); -1 when either is null or to has
  /// no such entry.
  static int32_t matchEntry(IParameter* from, IParameter* to);
};
