// The parameter names of the group's EQ that belong to one band: which band
// and which of its values each names, and the near names that name none.

#include "speakers/groups/groupbandmapping.h"

#include <gtest/gtest.h>

#include <string>

TEST(GroupBandMapping, NamesOfOneBandGiveTheBandAndRoleOthersNone) {
  struct Row {
    const char* name;
    int32_t band;
    int32_t role;  // -1: left as it was
  } rows[] = {
      {"eqtype1", 0, 0},   {"eqgain3", 2, 1},   {"eqq3", 2, 2},      {"eqfreq8", 7, 3}, {"eqbandon5", 4, 4},
      {"eqbandop2", 1, 5}, {"eqtype9", -1, -1}, {"eqgain0", -1, -1}, {"eqq10", -1, -1}, {"eqtype", -1, -1},
      {"eqallon", -1, -1}, {"gain1", -1, -1},   {"", -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    int32_t role = -1;
    EXPECT_EQ(GroupBandMapping::bandOfName(row.name, role), row.band);
    EXPECT_EQ(role, row.role);
  }
  // The path of a role's parameter names it again.
  for (int32_t band = 0; band < GroupBandMapping::kBandCount; ++band) {
    const std::string path = GroupBandMapping::bandPath(2, band).str();
    int32_t role = -1;
    EXPECT_EQ(GroupBandMapping::bandOfName(path.substr(path.rfind('/') + 1).c_str(), role), band);
    EXPECT_EQ(role, 2);
  }
}
