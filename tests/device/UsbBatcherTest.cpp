// A USB adapter's delivery of received bytes, in line time: batches ready at
// the latency timer or a full packet, taken by the host in 1 ms USB frames.
#include "LineFrames.h"

#include <gtest/gtest.h>

using namespace simdev;
using namespace linetest;
using std::chrono::microseconds;

namespace {

struct BatcherCase {
  const char *name;
  int usbMs;
  std::vector<int> byteAtUs;                     // after T0, in order
  std::vector<std::pair<int, size_t>> delivered; // at us after T0, bytes
};

void PrintTo(const BatcherCase &c, std::ostream *os) { *os << c.name; }

std::vector<int> Every(int fromUs, int stepUs, int count) {
  std::vector<int> at;
  for (int i = 0; i < count; ++i)
    at.push_back(fromUs + i * stepUs);
  return at;
}

class Batcher : public ::testing::TestWithParam<BatcherCase> {};

TEST_P(Batcher, HandsBatchesOverInTheUsbFrameAfterTheyAreReady) {
  const BatcherCase &c = GetParam();
  UsbBatcher usb(c.usbMs);
  for (size_t i = 0; i < c.byteAtUs.size(); ++i)
    usb.Add(T0 + microseconds(c.byteAtUs[i]), static_cast<uint8_t>(i));
  std::vector<std::pair<int, size_t>> delivered;
  Bytes all;
  for (std::optional<LineTime> next; (next = usb.NextDelivery());) {
    const Bytes batch = usb.TakeDue(*next);
    delivered.emplace_back(static_cast<int>(std::chrono::duration_cast<microseconds>(*next - T0).count()),
                           batch.size());
    all = Joined(all, batch);
  }
  EXPECT_EQ(delivered, c.delivered);
  ASSERT_EQ(all.size(), c.byteAtUs.size());
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(all[i], i) << "bytes in the order they came";
  EXPECT_TRUE(usb.Empty());
}

INSTANTIATE_TEST_SUITE_P(
    Deliveries, Batcher,
    ::testing::Values(
        BatcherCase{"ALoneByteInTheFrameAfterItsTimer", 1, {300}, {{2000, 1}}},
        BatcherCase{"TheFtdiDefaultOf16ms", 16, {300}, {{17000, 1}}},
        BatcherCase{"ReadyAtAFrameStartGoesThen", 16, {1000}, {{17000, 1}}},
        BatcherCase{"BytesWithinTheTimerGoTogether", 16, {300, 5000, 16300}, {{17000, 3}}},
        // Ready at 16.3 ms, taken at 17 ms: a byte between waits for the next batch.
        BatcherCase{"AByteAfterTheTimerRanOutWaitsForTheNextBatch", 16, {300, 16500}, {{17000, 1}, {33000, 1}}},
        // The 62nd byte, at 6.2 ms, fills a packet; the 63rd starts a batch of its own.
        BatcherCase{"AFullPacketGoesInTheNextFrame", 16, Every(100, 100, 63), {{7000, 62}, {23000, 1}}},
        BatcherCase{"WithoutUsbEachByteAsItComes", 0, {300, 310}, {{300, 1}, {310, 1}}}),
    [](const auto &info) { return info.param.name; });

} // namespace
