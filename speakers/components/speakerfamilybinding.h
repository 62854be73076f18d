#pragma once

#include <cstdint>

#include "speakers/components/speakercomponent.h"

/// The tags a speaker family gives the parameters of its top list.
struct SpeakerFamilyTags {
  int32_t selection;
  int32_t nickname;
  int32_t temperatureFahrenheit;
  int32_t temperatureCelsius;
  int32_t optionCard;
  int32_t limiterOn;
  int32_t currentNetwork;
  int32_t networkList;
  int32_t comments;
};

/// What the two speaker families share when they bind their device
/// parameters and decode their meters.
class SpeakerFamilyBinding {
 public:
  /// Meter kinds (four-character codes).
  static constexpr uint32_t kLevel = 0x6C65766C;          // 'levl'
  static constexpr uint32_t kReduction = 0x72656475;      // 'redu'
  static constexpr uint32_t kPeakReduction = 0x6C726564;  // 'lred'
  static constexpr uint32_t kRmsReduction = 0x63726564;   // 'cred'

  /// Fills the references of speaker by the family's tags and the tags of
  /// the channel blocks they share (see the .cpp for the order), gives the
  /// current network notifyController, takes storable from "comments" and
  /// makes the input meter public (its value is mirrored from the device).
  /// The network list is bound only when it is a list parameter; the
  /// compressor reduction only with withCompressor.
  static void bindCommon(SpeakerComponent& speaker, SpeakerComponent::DeviceParams& device,
                         const SpeakerFamilyTags& tags, bool withCompressor);
  /// The position of dB in the range of reference: (dB - min) / (max -
  /// min), with floorAtMinimum dB below the minimum counted as the minimum.
  /// 0 for an empty range.
  static double rangePosition(IParameter& reference, double dB, bool floorAtMinimum);
};
