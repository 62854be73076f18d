/*
 * Supplies the band tables, two from constant arrays and two computed from powers of two on first
 * use. Each accessor keeps its table in a function static, so the references and the pointers
 * inside stay valid, and forStyle merely picks among them.
 */
#include "dsp/spectrum/bandtable.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

constexpr float kOctaveCentres[] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr float kOctaveEdges[] = {45, 90, 180, 355, 710, 1400, 2800, 5600, 11200, 22400};
constexpr float kThirdCentres[] = {20,   25,   31.5f, 40,   50,   63,    80,    100,   125,  160,  200,
                                   250,  315,  400,   500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                   3150, 4000, 5000,  6300, 8000, 10000, 12500, 16000, 20000};
constexpr float kThirdEdges[] = {22.4f, 28,   35.5f, 45,   56,   71,    90,    112,   140,  180,  224,
                                 280,   355,  450,   560,  710,  900,   1120,  1400,  1800, 2240, 2800,
                                 3550,  4500, 5600,  7100, 9000, 11200, 14000, 18000, 22400};
static_assert(std::size(kOctaveCentres) == std::size(kOctaveEdges));
// A centre and its edge share an index, so a missing entry in either array would shift every later
// band.
static_assert(std::size(kThirdCentres) == 31 && std::size(kThirdEdges) == 31);

// Each value rounded by itself to a multiple of step.
float roundedTo(double value, double step) { return static_cast<float>(std::round(value / step) * step); }

// A computed table; its BandTable points into the object itself, so it is
// made in place and never copied.
template <int32_t N>
struct Computed {
  // The functions give the centre and the upper edge of band k, and are called once for each k
  // from 0 to N - 1.
  template <class Centre, class Edge>
  Computed(Centre centre, Edge edge) {
    for (int32_t k = 0; k < N; ++k) {
      centres[k] = centre(k);
      edges[k] = edge(k);
    }
  }
  Computed(const Computed&) = delete;
  Computed& operator=(const Computed&) = delete;

  std::array<float, N> centres;
  std::array<float, N> edges;
  // Takes the addresses of the arrays above; a copied object would still point into the one it
  // came from.
  BandTable table{N, centres.data(), edges.data()};
};

}  // namespace

const BandTable& BandTable::octave() {
  static const BandTable table{static_cast<int32_t>(std::size(kOctaveCentres)), kOctaveCentres, kOctaveEdges};
  return table;
}

const BandTable& BandTable::thirdOctave() {
  static const BandTable table{static_cast<int32_t>(std::size(kThirdCentres)), kThirdCentres, kThirdEdges};
  return table;
}

// Band 90 is centred on 12000 Hz and ten bands make an octave, so band 80 lies at 6000 Hz. An edge
// is half a band higher: 12000 x 2^(1/20) is about 12423.2 Hz for band 90.
const BandTable& BandTable::tenthOctave() {
  static const Computed<100> computed(
      [](int32_t k) { return roundedTo(12000.0 * std::pow(2.0, (k - 90) / 10.0), 0.1); },
      [](int32_t k) { return roundedTo(12000.0 * std::pow(2.0, (k - 90) / 10.0 + 1.0 / 20.0), 0.1); });
  return computed.table;
}

// Here the edge is the anchor: band 119 ends at 20480 Hz and its centre lies half a semitone
// lower, near 19896.97 Hz.
const BandTable& BandTable::semitone() {
  static const Computed<121> computed(
      [](int32_t k) { return roundedTo(20480.0 * std::pow(2.0, (k - 119) / 12.0 - 1.0 / 24.0), 0.01); },
      [](int32_t k) { return roundedTo(20480.0 * std::pow(2.0, (k - 119) / 12.0), 0.01); });
  return computed.table;
}

const BandTable& BandTable::forStyle(int32_t style) {
  // Count 0 and null arrays, so a caller looping over count reads nothing.
  static const BandTable empty;
  switch (style) {
    case 0:
      return octave();
    case 1:
    case 4:
      return thirdOctave();
    case 2:
      return tenthOctave();
    case 3:
      return semitone();
    default:
      return empty;
  }
}
