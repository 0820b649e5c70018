// Tones on the computer: sine tones generated as 16-bit PCM, played one after the
// other through an output that a test can replace, so no sound file and no audio device is
// needed to test a window that makes sounds.
//
// A sequence is a list of tones and rests (a rest is a tone of 0 Hz). Each step lasts its
// length on a timer of the player's own, whether or not it is heard: muting silences the
// output but keeps the timing, so whatever waits for Finished() behaves the same muted.
// Starting a new tone or sequence replaces the one playing; Stop() ends it at once without
// Finished().
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <cstddef>
#include <memory>
#include <vector>

namespace tolle::sound {

// One step of a sequence: frequency in hertz (0 or less is a rest) and length in milliseconds.
struct Tone {
  int hz = 0;
  int ms = 0;
  friend bool operator==(const Tone&, const Tone&) = default;
};

// The PCM format of every tone: mono, signed 16-bit little-endian samples.
inline constexpr int kSampleRate = 22050;

// The samples of one tone (hz <= 0 gives silence) of length ms, with a few milliseconds of
// fade at each end so that the tone starts and stops without a click.
QByteArray TonePcm(int hz, int ms, double volume = 0.4);

// Where PCM goes. The real one is an audio sink; tests record what they are given.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Starts playing pcm (the format above), replacing whatever is playing.
  virtual void Play(const QByteArray& pcm) = 0;
  // Silences the output at once.
  virtual void Stop() = 0;
};

// The computer's default audio output, opened on the first tone (so nothing touches the audio
// system until a sound is made). Without an output device tones are dropped silently.
std::unique_ptr<ToneOutput> MakeAudioOutput();

class TonePlayer : public QObject {
  Q_OBJECT
 public:
  // output: where tones go; null uses the computer's default audio output.
  explicit TonePlayer(std::unique_ptr<ToneOutput> output = nullptr, QObject* parent = nullptr);
  ~TonePlayer() override;

  // Plays one tone of hz for ms milliseconds.
  void PlayTone(int hz, int ms);
  // Plays the steps in order; an empty sequence finishes at once (Finished() is still sent,
  // from the event loop).
  void PlaySequence(std::vector<Tone> steps);
  // Ends what is playing; Finished() is not sent.
  void Stop();
  bool Playing() const { return playing_; }

  // Muted: nothing is heard, the steps still take their time.
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }

 Q_SIGNALS:
  // Each step as it starts (index into the sequence).
  void StepStarted(int index, sound::Tone tone);
  // The last step of the sequence has ended.
  void Finished();

 private:
  void StartStep();
  void OnStepEnd();

  std::unique_ptr<ToneOutput> output_;
  QTimer stepTimer_;
  std::vector<Tone> steps_;
  std::size_t next_ = 0;
  bool playing_ = false;
  bool muted_ = false;
};

}  // namespace tolle::sound
