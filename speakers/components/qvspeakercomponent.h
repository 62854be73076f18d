#pragma once

#include "speakers/components/speakercomponent.h"

/// The QV line of speakers: its tree from the template "Speaker", its
/// references from the "Speaker" parameter list, its meters from the QV
/// routing (group 0 and 4 levels, group 0 and 4 reductions). GUI thread
/// only; owns what SpeakerComponent owns.
class QVSpeakerComponent : public SpeakerComponent {
  DECLARE_CLASS(QVSpeakerComponent, SpeakerComponent)
 public:
  static constexpr const char* kTemplate = "Speaker";

  /// Named "Speaker", with the tree of that template.
  QVSpeakerComponent();
  QVSpeakerComponent(const QVSpeakerComponent& other) = default;

  /// "family": "QV"; others as SpeakerComponent.
  bool getProperty(Variant& value, const CString& name) override;
  /// QV meter routing.
  void applyMeterPacket(const Korvalis::ZEL::MeterPacket& packet) override;
  /// The QV tags.
  void bindParameters() override;
};
