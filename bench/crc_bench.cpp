// CRC-16/MODBUS throughput: the tool's table routine against Boost.CRC.
#include "protocol/CRC16.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <boost/crc.hpp>
#include <cstdio>
#include <random>
#include <vector>

namespace {

using BoostModbus = boost::crc_optimal<16, 0x8005, 0xFFFF, 0, true, true>;

// CRC16_Word's count is 16 bits and every call starts afresh at 0xFFFF, so
// a block longer than that is covered in chunks of at most this many bytes.
constexpr size_t MaxChunk = 65535;

std::vector<uint8_t> Frame(size_t size) {
  std::mt19937 random(size);
  std::vector<uint8_t> bytes(size);
  for (uint8_t &b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

uint16_t ToolCrc(const std::vector<uint8_t> &bytes) {
  uint16_t last = 0;
  for (size_t at = 0; at < bytes.size(); at += MaxChunk)
    last = CRC16_Word(bytes.data() + at, static_cast<uint16_t>(std::min(MaxChunk, bytes.size() - at)));
  return last;
}

uint16_t BoostCrc(const std::vector<uint8_t> &bytes) {
  BoostModbus crc;
  crc.process_bytes(bytes.data(), bytes.size());
  return crc.checksum();
}

void BM_CRC16_Word(benchmark::State &state) {
  const std::vector<uint8_t> bytes = Frame(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ToolCrc(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_Boost_crc_optimal(benchmark::State &state) {
  const std::vector<uint8_t> bytes = Frame(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(BoostCrc(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Both must compute the same checksum, or the comparison means nothing.
bool SameChecksum() {
  const std::vector<uint8_t> frame = Frame(93);
  const uint16_t boost = BoostCrc(frame);
  return CRC16_Word(frame.data(), 93) == static_cast<uint16_t>(boost << 8 | boost >> 8);
}

} // namespace

BENCHMARK(BM_CRC16_Word)->Arg(8)->Arg(93)->Arg(256)->Arg(1 << 20);
BENCHMARK(BM_Boost_crc_optimal)->Arg(8)->Arg(93)->Arg(256)->Arg(1 << 20);

int main(int argc, char **argv) {
  if (!SameChecksum()) {
    std::fprintf(stderr, "CRC16_Word and Boost.CRC disagree\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
