// The tone player with a recording output: the PCM it makes, the order and timing of a
// sequence, Stop and mute. No audio device is used.
#include "window/sound/tone_player.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <cstdint>
#include <memory>
#include <vector>

namespace tolle::sound {
namespace {

// Each test declares its log before the player, so the log outlives the output that holds a
// reference to it.
struct Recorded {
  std::vector<qsizetype> played;  // the byte count of each PCM played
  int stops = 0;
};

// Stands in for the audio device: Play keeps only the byte count, so tests compare lengths against
// TonePcm sizes rather than audio.
class RecordingOutput : public ToneOutput {
 public:
  explicit RecordingOutput(Recorded& log) : log_(log) {}
  void Play(const QByteArray& pcm) override { log_.played.push_back(pcm.size()); }
  void Stop() override { ++log_.stops; }

 private:
  Recorded& log_;
};

// Reads sample i as little-endian signed 16-bit from bytes 2i and 2i+1; lo 0x18 with hi 0xFC gives
// 0xFC18, which is -1000. The index i must be below pcm.size() / 2.
int16_t Sample(const QByteArray& pcm, int i) {
  const auto lo = static_cast<uint8_t>(pcm[2 * i]);
  const auto hi = static_cast<uint8_t>(pcm[2 * i + 1]);
  return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
}

}  // namespace

class TonePlayerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void pcmHasTheLengthAndPitchAsked() {
    const QByteArray pcm = TonePcm(440, 1000);
    // One second of 16-bit mono is kSampleRate samples of two bytes each.
    QCOMPARE(pcm.size(), kSampleRate * 2);
    const int count = static_cast<int>(pcm.size() / 2);
    QCOMPARE(Sample(pcm, 0), int16_t{0});
    QVERIFY(std::abs(Sample(pcm, count - 1)) < 50);  // faded out: no click at the end
    int crossings = 0;  // upward zero crossings over one second = the frequency
    for (int i = 1; i < count; ++i) {
      if (Sample(pcm, i - 1) < 0 && Sample(pcm, i) >= 0) ++crossings;
    }
    // A small window around 440 allows for a crossing gained or lost at the faded start and end.
    QVERIFY2(crossings >= 438 && crossings <= 441, qPrintable(QString::number(crossings)));
    int peak = 0;
    for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(int{Sample(pcm, i)}));
    // Loud enough to be heard, yet below full scale, so the wave is not clipped.
    QVERIFY(peak > 10000 && peak < 32767);
  }

  void restAndOddLengthsGiveSilenceOrNothing() {
    const QByteArray rest = TonePcm(0, 100);
    // The rest is a tenth of kSampleRate samples, two bytes each, every byte zero.
    QCOMPARE(rest.size(), kSampleRate / 10 * 2);
    QVERIFY(rest.count('\0') == rest.size());
    QCOMPARE(TonePcm(440, 0).size(), 0);
    QCOMPARE(TonePcm(440, -5).size(), 0);
    // At one millisecond the expected length is 22 samples.
    QCOMPARE(TonePcm(3951, 1).size(), 22 * 2);  // a very short tone still fades in and out
  }

  void sequencePlaysInOrderWithRestsSilentAndFinishesOnce() {
    Recorded log;
    TonePlayer player(std::make_unique<RecordingOutput>(log));
    QSignalSpy steps(&player, &TonePlayer::StepStarted);
    QSignalSpy finished(&player, &TonePlayer::Finished);
    QElapsedTimer clock;
    clock.start();
    // The steps add up to 130 ms, so the lower bound of 125 leaves room for timer slack.
    player.PlaySequence({{262, 60}, {0, 40}, {440, 30}});
    QVERIFY(player.Playing());
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(clock.elapsed() >= 125);  // the three lengths, rest included
    QVERIFY(!player.Playing());
    QCOMPARE(steps.count(), 3);
    // The second StepStarted emission carries the rest as its second argument, so rests are still
    // announced.
    QCOMPARE(steps.at(1).at(1).value<Tone>(), (Tone{0, 40}));
    const std::vector<qsizetype> expected{TonePcm(262, 60).size(), TonePcm(440, 30).size()};
    QCOMPARE(log.played, expected);  // the rest played nothing
  }

  void emptySequenceFinishesFromTheEventLoop() {
    Recorded log;
    TonePlayer player(std::make_unique<RecordingOutput>(log));
    QSignalSpy finished(&player, &TonePlayer::Finished);
    // Finished is never emitted inside PlaySequence, only once the event loop runs, so a caller
    // connecting afterwards still receives it.
    player.PlaySequence({});
    QCOMPARE(finished.count(), 0);
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(log.played.empty());
  }

  void stopEndsAtOnceWithoutFinished() {
    Recorded log;
    TonePlayer player(std::make_unique<RecordingOutput>(log));
    QSignalSpy finished(&player, &TonePlayer::Finished);
    player.PlaySequence({{440, 50}, {880, 50}});
    // The first step was already handed to the output, which is why one PCM is recorded; the
    // second is never played.
    player.Stop();
    QVERIFY(!player.Playing());
    QVERIFY(log.stops >= 1);
    QTest::qWait(150);  // long enough for both steps had they gone on
    QCOMPARE(finished.count(), 0);
    QCOMPARE(log.played.size(), std::size_t{1});
  }

  void newToneReplacesThePlayingOne() {
    Recorded log;
    TonePlayer player(std::make_unique<RecordingOutput>(log));
    QSignalSpy finished(&player, &TonePlayer::Finished);
    player.PlaySequence({{440, 500}, {880, 500}});
    // The new tone cuts the sequence short: only its first step and this tone reach the output,
    // and Finished comes once.
    player.PlayTone(660, 20);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(log.played.size(), std::size_t{2});
    QCOMPARE(log.played.back(), TonePcm(660, 20).size());
  }

  void mutedKeepsTheTimingButIsSilent() {
    Recorded log;
    TonePlayer player(std::make_unique<RecordingOutput>(log));
    QSignalSpy finished(&player, &TonePlayer::Finished);
    // Muting keeps every step's timing (80 ms in all) but sends nothing to the output.
    player.SetMuted(true);
    QElapsedTimer clock;
    clock.start();
    player.PlaySequence({{440, 40}, {880, 40}});
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(clock.elapsed() >= 75);
    QVERIFY(log.played.empty());
    player.SetMuted(false);
    // Unmuted, PlayTone hands its PCM to the output at once, with no wait for the event loop.
    player.PlayTone(440, 10);
    QCOMPARE(log.played.size(), std::size_t{1});
  }
};

}  // namespace tolle::sound

QTEST_MAIN(tolle::sound::TonePlayerTest)
#include "tone_player_gui_test.moc"
