/*
 * Turns a frequency and length into 16-bit mono PCM, and plays sequences of such tones one step at
 * a time through a replaceable output. TonePlayer keeps the sequence, the index of the next step
 * and a playing flag. PlaySequence resets them and starts the first step. Each single-shot timer
 * timeout then starts the next step until none remain, and then sends Finished. The default output
 * opens the default audio device on its first Play and plays each tone from an in-memory buffer.
 */
#include "window/sound/tone_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

namespace tolle::sound {

QByteArray TonePcm(int hz, int ms, double volume) {
  // The sample count comes from the length: 100 ms at 22050 Hz gives 2205 samples of two bytes
  // each, so 4410 bytes. A negative length gives an empty array.
  const int count = std::max(0, ms) * kSampleRate / 1000;
  QByteArray pcm(static_cast<qsizetype>(count) * 2, '\0');
  // A rest or a zero-length tone returns the zero-filled buffer, which is silence of the requested
  // length.
  if (hz <= 0 || count == 0) return pcm;
  // Fade of 4 ms, or less for a very short tone, so that it starts and ends at silence.
  const int fade = std::min(kSampleRate * 4 / 1000, count / 2);
  // Phase advance per sample in radians; at 440 Hz it is about 0.1254.
  const double step = 2.0 * std::numbers::pi * hz / kSampleRate;
  const double peak = std::clamp(volume, 0.0, 1.0) * 32767.0;
  for (int i = 0; i < count; ++i) {
    double gain = 1.0;
    // Linear ramps: the first fade samples rise from 0, and the last fade samples fall to 0 at
    // index count-1. With fade = 88 (4 ms), sample 44 gets gain 0.5. When the ramps meet in a
    // short tone, the falling ramp overrides.
    if (fade > 0 && i < fade) gain = static_cast<double>(i) / fade;
    if (fade > 0 && count - 1 - i < fade) gain = static_cast<double>(count - 1 - i) / fade;
    const auto sample = static_cast<int16_t>(std::lround(peak * gain * std::sin(step * i)));
    // Stored little-endian: the two's-complement bits are split low byte first, matching the Int16
    // format asked of the sink.
    const auto bits = static_cast<uint16_t>(sample);
    pcm[2 * i] = static_cast<char>(bits & 0xFF);
    pcm[2 * i + 1] = static_cast<char>(bits >> 8);
  }
  return pcm;
}

namespace {

class AudioOutput : public ToneOutput {
 public:
  ~AudioOutput() override { Stop(); }

  void Play(const QByteArray& pcm) override {
    // With no usable device the PCM is simply dropped.
    if (!Open()) return;
    // Stopping the sink and closing the buffer before replacing its data makes a new tone cut off
    // the previous one.
    sink_->stop();
    buffer_.close();
    buffer_.setData(pcm);
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
  }
  void Stop() override {
    if (sink_ != nullptr) sink_->stop();
    buffer_.close();
  }

 private:
  // Opens the default output once; false (and no further tries) when there is none.
  bool Open() {
    if (sink_ != nullptr) return true;
    if (failed_) return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // The format must match what TonePcm produces: 22050 Hz, one channel, signed 16-bit.
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isNull() || !device.isFormatSupported(format)) {
      failed_ = true;
      return false;
    }
    sink_ = std::make_unique<QAudioSink>(device, format);
    return true;
  }

  std::unique_ptr<QAudioSink> sink_;
  QBuffer buffer_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<ToneOutput> MakeAudioOutput() { return std::make_unique<AudioOutput>(); }

TonePlayer::TonePlayer(std::unique_ptr<ToneOutput> output, QObject* parent)
    : QObject(parent), output_(output ? std::move(output) : MakeAudioOutput()) {
  // Single-shot, because each step re-arms the timer with its own length.
  stepTimer_.setSingleShot(true);
  stepTimer_.setTimerType(Qt::PreciseTimer);
  connect(&stepTimer_, &QTimer::timeout, this, &TonePlayer::OnStepEnd);
}

TonePlayer::~TonePlayer() = default;

void TonePlayer::PlayTone(int hz, int ms) { PlaySequence({Tone{hz, ms}}); }

void TonePlayer::PlaySequence(std::vector<Tone> steps) {
  // Clears any running sequence without sending Finished, so the new one replaces it.
  Stop();
  steps_ = std::move(steps);
  next_ = 0;
  playing_ = true;
  StartStep();
}

void TonePlayer::Stop() {
  stepTimer_.stop();
  if (playing_) output_->Stop();
  playing_ = false;
  steps_.clear();
  next_ = 0;
}

void TonePlayer::SetMuted(bool muted) {
  muted_ = muted;
  // Unmuting does not bring back the current step's sound; the next step started is heard.
  if (muted_) output_->Stop();
}

void TonePlayer::StartStep() {
  if (next_ >= steps_.size()) {
    // Nothing (more) to play: the end is announced from the event loop, like every other end.
    stepTimer_.start(0);
    return;
  }
  const Tone tone = steps_[next_];
  if (muted_ || tone.hz <= 0) {
    output_->Stop();
  } else {
    output_->Play(TonePcm(tone.hz, tone.ms));
  }
  // Sent for rests and muted steps too, with the index before it is advanced.
  Q_EMIT StepStarted(static_cast<int>(next_), tone);
  ++next_;
  // A negative length counts as 0, so such a step ends on the next pass of the event loop.
  stepTimer_.start(std::max(0, tone.ms));
}

void TonePlayer::OnStepEnd() {
  // A timeout that arrives when nothing is playing is ignored.
  if (!playing_) return;
  if (next_ < steps_.size()) {
    StartStep();
    return;
  }
  // Resets the same fields as Stop, then announces the end.
  playing_ = false;
  steps_.clear();
  next_ = 0;
  Q_EMIT Finished();
}

}  // namespace tolle::sound
