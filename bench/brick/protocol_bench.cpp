// Speed of the wire protocol: frame encoding + streaming decoding, and the bytecode assembler.
// Targets: at least 50 MB/s of payload through encode+decode; a 5,000-statement body
// assembled in under 5 ms.
#include <benchmark/benchmark.h>

#include <vector>

#include "brick/protocol/assembler.h"
#include "brick/protocol/frame.h"
#include "brick/protocol/instructions.h"

namespace tolle::protocol {
namespace {

// Encodes `frames` requests of the given payload and decodes them again, as the brick's side
// does; bytes processed = payload bytes.
void EncodeDecode(benchmark::State& state, std::vector<uint8_t> payload) {
  constexpr int kFrames = 64;
  std::vector<uint8_t> wire;
  std::vector<DecodedFrame> out;
  FrameDecoder decoder(BrickKind::kRcx, FrameDecoder::Direction::kRequests);
  for (auto _ : state) {
    wire.clear();
    out.clear();
    for (int i = 0; i < kFrames; ++i) AppendFrame(wire, BrickKind::kRcx, payload);
    decoder.Feed(wire, out);
    if (out.size() != kFrames || !out.back().ok()) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrames *
                          static_cast<int64_t>(payload.size()));
}

void BM_FrameTransfer200(benchmark::State& state) {
  std::vector<uint8_t> data(200);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  EncodeDecode(state, Encoder(BrickKind::kRcx).Transfer(1, data));
}
BENCHMARK(BM_FrameTransfer200);

void BM_FrameProgramChunk20(benchmark::State& state) {
  std::vector<uint8_t> data(20, 0x24);
  EncodeDecode(state, Encoder(BrickKind::kRcx).Transfer(1, data));
}
BENCHMARK(BM_FrameProgramChunk20);

void BM_FrameSetVar(benchmark::State& state) {
  EncodeDecode(state, Encoder(BrickKind::kRcx).SetVar(3, 2, 1000).ToVector());
}
BENCHMARK(BM_FrameSetVar);

// A body of 5,000 statements: straight-line statements with If/Else, While and Loop blocks
// mixed in, some of them long enough to need the long branch forms. (The brick's memory holds
// far less, so the size limit is lifted here.)
void BM_Assemble5000Statements(benchmark::State& state) {
  Assembler a(BrickKind::kRcx, 1 << 20);
  for (auto _ : state) {
    a.Begin(Assembler::BodyKind::kTask, 0);
    int statements = 0;
    while (statements < 5000) {
      a.If(0, 1, 0, 2, 5);
      a.Add(a.encoder().SetVar(1, 2, 3));
      a.Add(a.encoder().On("02"));
      a.Else();
      a.Add(a.encoder().PlayTone(440, 50));
      a.EndIf();
      a.While(9, 0, 1, 0, 2);
      for (int i = 0; i < 30; ++i) a.Add(a.encoder().SumVar(2, 0, 3));
      a.EndWhile();
      a.Loop(2, 3);
      a.Add(a.encoder().Wait(2, 10));
      a.Add(a.encoder().SetPower("012", 2, 7));
      a.EndLoop();
      for (int i = 0; i < 10; ++i) a.Add(a.encoder().SetVar(4, 9, 1));
      statements += 6 + 32 + 4 + 10;
    }
    Assembler::Result r = a.Finish();
    if (!r.ok()) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(r.code.data());
  }
}
BENCHMARK(BM_Assemble5000Statements)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tolle::protocol
