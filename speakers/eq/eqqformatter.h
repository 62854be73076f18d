#pragma once

#include "core/formatters/iformatter.h"
#include "core/object/object.h"

class IParameter;

/// The Q text of one band of a speaker's parametric EQ. The device keeps a
/// band's Q in a unit that depends on the band's type: for a shelf the text
/// is the shelf slope (value x 23.157896 - 3.947369, so Q 0.3 shows 3.00 and
/// 1.25 shows 25.00), for every other type twice the value. Both are
/// written with two decimals and read back the same way.
///
/// Refers to the band's type and Q parameters (lent: the EQ that owns them
/// detaches the formatter before they go) and observes the type parameter;
/// when the type changes it re-reads whether the band is a shelf and
/// signals "changed" on the Q parameter so its views show the new text.
/// GUI thread only.
class EqQFormatter : public Object, public IFormatter {
 public:
  static constexpr double kSlopeFactor = 23.157896;
  static constexpr double kSlopeOffset = -3.947369;

  /// Observes type (lent, may be null) and reads whether it is a shelf.
  EqQFormatter(IParameter* type, IParameter* q);
  EqQFormatter(const EqQFormatter&) = delete;
  EqQFormatter& operator=(const EqQFormatter&) = delete;
  /// Stops observing the type parameter.
  ~EqQFormatter() override;

  tresult queryInterface(const UID& iid, void** out) override;
  DELEGATE_REFCOUNT(Object)

  /// Re-reads the type (not a shelf when the display text of its current
  /// value, in lower case, holds no "shelf"; without a type: not a shelf),
  /// then signals "changed" on the Q parameter.
  void update();
  /// Stops observing and forgets both parameters; the formatter keeps its
  /// last reading.
  void detach();
  bool isNotShelf() const { return notShelf_; }

  // --- IFormatter: plain values, not normalised ---
  int32_t getFlags() const override { return 0; }
  /// Two decimals of the shown number; false for a value that is not finite.
  bool print(String& text, const Variant& value) const override;
  /// The number the text holds, back in the device's unit (as a float).
  /// False, value unchanged, for text that is not a finite number.
  bool scan(Variant& value, const String& text) const override;
  const char* getName() const override { return "eqq.speaker"; }

  /// "changed" of the type parameter: update; "destroyed": detach.
  void notify(ISubject* subject, IMessage& message) override;

 private:
  IParameter* type_;
  IParameter* q_;
  bool notShelf_ = true;
};
