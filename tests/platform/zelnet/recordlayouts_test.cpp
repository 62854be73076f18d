#include "platform/zelnet/recordlayouts.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/zelnet/transportrecords.h"

using namespace Korvalis::ZEL;

namespace {

const char* refuseAll(const void*) { return "refused"; }

}  // namespace

// The layers above enter their layouts; none may take over a code whose
// records the library frames itself, nor make a record it cannot carry.
TEST(ZelRecordLayouts, LayoutsAreEnteredOnceAndNeverOverTheLibrarysOwn) {
  const uint32_t code = makePacketCode('Q', '1');
  const struct {
    const char* name;
    uint32_t code;
    uint32_t size;
    RecordCheck check;
    bool entered;
  } cases[] = {
      {"message code", kPacketMZ, 40, nullptr, false},
      {"file-transfer code", kPacketAF, 32, nullptr, false},
      {"shorter than a header", code, 12, nullptr, false},
      {"larger than any record", code, kLargestFixedRecord + 1, nullptr, false},
      {"a layout of its own", code, 40, nullptr, true},
      {"the same layout again", code, 40, nullptr, true},
      {"another size for the code", code, 44, nullptr, false},
      {"another check for the code", code, 40, &refuseAll, false},
  };
  for (const auto& c : cases) EXPECT_EQ(addRecordLayout(c.code, c.size, c.check), c.entered) << c.name;

  EXPECT_EQ(fixedPacketSize(code), 40u);
  EXPECT_EQ(fixedPacketSize(kPacketAF), sizeof(FileAckPacket));
  EXPECT_EQ(fixedPacketSize(makePacketCode('Q', '2')), 0u);  // opaque
  alignas(8) uint8_t record[64] = {};
  PacketHeader h{code, 40, 1, 2};
  std::memcpy(record, &h, sizeof h);
  EXPECT_EQ(checkFixedRecord(record, 40), nullptr);
  h.size = 44;
  std::memcpy(record, &h, sizeof h);
  EXPECT_NE(checkFixedRecord(record, 44), nullptr);  // not the code's size

  // A check of the layer above decides over the fields.
  const uint32_t checked = makePacketCode('Q', '3');
  ASSERT_TRUE(addRecordLayout(checked, 24, &refuseAll));
  PacketHeader c{checked, 24, 1, 2};
  std::memcpy(record, &c, sizeof c);
  EXPECT_STREQ(checkFixedRecord(record, 24), "refused");
}
