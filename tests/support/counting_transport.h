// A transport that counts the bytes crossing the line in both directions, over another one:
// the wire minimum of what a benchmark sent and read.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "brick/link/transport.h"

namespace tolle::testing {

class CountingTransport : public link::Transport {
 public:
  explicit CountingTransport(link::Transport& inner) : inner_(inner) {}
  bool Open() override { return inner_.Open(); }
  void Close() override { inner_.Close(); }
  bool IsOpen() const override { return inner_.IsOpen(); }
  bool Write(std::span<const uint8_t> bytes) override {
    count += bytes.size();
    return inner_.Write(bytes);
  }
  bool Read(std::vector<uint8_t>& out, int64_t timeoutMicros) override {
    const size_t before = out.size();
    const bool ok = inner_.Read(out, timeoutMicros);
    count += out.size() - before;
    return ok;
  }
  void Discard() override { inner_.Discard(); }
  void Wait(int64_t micros) override { inner_.Wait(micros); }
  int64_t NowMicros() override { return inner_.NowMicros(); }
  uint64_t count = 0;

 private:
  link::Transport& inner_;
};

}  // namespace tolle::testing
