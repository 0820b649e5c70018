// The music maker against the simulated brick: recorded note and rest lines, Online notes,
// Play's check pass and its rest warning, the absent brick, Copy's clipboard text, Clear, and
// the sounds on the computer through a recording output.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "panel_fixture.h"
#include "support/fake_brick.h"
#include "window/panels/frm_music_maker.h"
#include "window/scripted_dialogs.h"

namespace tolle {

using testing::Find;
using testing::ScriptedDialogs;
using testing::SimulatedRcx;

namespace {

// The first line of every new song, with its CRLF ending; Song() is exactly this text right after
// the window is built and again after a confirmed Clear.
constexpr const char* kStart = "<-----Start of Song------>\r\n";

// Stands in for the computer's sound output: each buffer handed to Play is recorded only by its
// byte size, in a vector the Maker owns, so a test can count and size the sounds the computer
// would have made; Stop records nothing.
class RecordingOutput : public sound::ToneOutput {
 public:
  explicit RecordingOutput(std::vector<qsizetype>& played) : played_(played) {}
  void Play(const QByteArray& pcm) override { played_.push_back(pcm.size()); }
  void Stop() override {}

 private:
  // A reference, so the vector must outlive this output; Maker declares played before window, so
  // the vector is built first and destroyed last.
  std::vector<qsizetype>& played_;
};

// Members are built in declaration order, not in the order of the initializer list: g, screen,
// lang, dialogs and played all exist before window, which takes lang, g, dialogs and the recording
// output over played. Moving window above any of them would hand it unbuilt objects.
struct Maker {
  explicit Maker(BrickControl& brick)
      : lang(g, screen, brick),
        window(lang, g, dialogs, std::make_unique<RecordingOutput>(played)) {
    window.show();
  }
  // Brick type 1 is the same value SimulatedRcx passes to BrickKind, so the window and the
  // simulated link agree on the brick.
  static Globals Rcx() {
    Globals g;
    g.giBrickType = 1;
    return g;
  }
  template <typename T>
  T* Get(const QString& name) {
    // Find stops the test run fatally when no child has that name, so a renamed widget fails
    // loudly instead of crashing later on a null pointer.
    return Find<T>(window, name);
  }
  void Click(const QString& name) { Get<QAbstractButton>(name)->click(); }
  // Radio groups are named "group_index"; for example, Option("optOctave", 6) clicks
  // "optOctave_6".
  void Option(const char* group, int index) {
    Click(QStringLiteral("%1_%2").arg(QLatin1String(group)).arg(index));
  }
  void SetSong(const QString& song) {
    Get<QTextEdit>(QStringLiteral("txtSong"))->setPlainText(song);
  }

  Globals g = Rcx();
  testing::RecordingScreen screen;
  Language lang;
  ScriptedDialogs dialogs;
  std::vector<qsizetype> played;
  FrmMusicMaker window;
};

// The tones the simulated brick played, as "hz/duration" joined by blanks.
QString Tones(SimulatedRcx& rcx) {
  // Only tone events are kept and all other sound kinds are dropped, so a brick that played
  // nothing, or only non-tone sounds, gives an empty string.
  QStringList tones;
  for (const sim::SoundEvent& s : rcx.sim.Brick().State().sounds) {
    if (s.kind == sim::SoundEvent::Kind::kTone) {
      tones << QStringLiteral("%1/%2").arg(s.frequency).arg(s.duration);
    }
  }
  return tones.join(QLatin1Char(' '));
}

}  // namespace

class FrmMusicMakerTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Traced from the expected song: octave option 6 with note 0 gives C7, and octave 0 with note 11
  // gives B1. Length option 0 is "2" at 200, and option 5 is "1/16" at 6 (100/16 = 6.25, cut to
  // 6). The default rest of 1/4 is 25.
  void notesAndRestsAreRecordedOnlyWhileRecordIsTicked() {
    SimulatedRcx rcx;
    Maker m(rcx.link);
    QCOMPARE(m.window.windowTitle(), QStringLiteral("Brick Music Maker"));
    QCOMPARE(m.window.Song(), std::string(kStart));
    // The window starts Offline with Record unticked, so neither button sends to the brick or adds
    // to the song.
    m.Click(QStringLiteral("cmdNote_0"));  // Offline, not recording: nothing changes
    m.Click(QStringLiteral("cmdRest"));
    QCOMPARE(m.window.Song(), std::string(kStart));
    QCOMPARE(Tones(rcx), QString());
    // Ticking Record colours the box red, which the next check reads from the palette.
    m.Click(QStringLiteral("chkRecord"));
    QCOMPARE(m.Get<QCheckBox>(QStringLiteral("chkRecord"))->palette().color(QPalette::Window),
             QColor(255, 0, 0));
    m.Option("optOctave", 6);
    m.Option("optNoteLength", 5);
    m.Click(QStringLiteral("cmdNote_0"));
    m.Option("optOctave", 0);
    m.Option("optNoteLength", 0);
    m.Click(QStringLiteral("cmdNote_11"));
    m.Click(QStringLiteral("cmdRest"));  // the default rest: 1/4
    m.Option("optRestLength", 5);
    m.Click(QStringLiteral("cmdRest"));
    QCOMPARE(m.window.Song(), std::string(kStart) +
                                  "PlayTone(2093,6)   <C7  Len.1/16>\r\n"
                                  "PlayTone(62,200)   <B1  Len.2>\r\n"
                                  "Wait(2,25)      <1/4 rest>\r\n"
                                  "Wait(2,6)        <1/16 rest>\r\n");
    // Unticking Record turns the fill off again instead of painting another colour.
    m.Click(QStringLiteral("chkRecord"));
    QVERIFY(!m.Get<QCheckBox>(QStringLiteral("chkRecord"))->autoFillBackground());
  }

  // Online (optBrickOpt_0) sounds each note on the brick at once and nothing on the computer.
  // Ticking Preview adds one computer buffer per note, sized like TonePcm(262, 1000), ten times
  // the brick's duration value of 100.
  void onlineAndPreviewSoundTheNoteAtOnce() {
    SimulatedRcx rcx;
    Maker m(rcx.link);
    m.Option("optBrickOpt", 0);
    m.Click(QStringLiteral("cmdNote_9"));  // A4, length "1"
    QCOMPARE(Tones(rcx), QStringLiteral("440/100"));
    QVERIFY(m.played.empty());
    m.Click(QStringLiteral("chkPreview"));
    m.Click(QStringLiteral("cmdNote_0"));
    QCOMPARE(Tones(rcx), QStringLiteral("440/100 262/100"));
    QCOMPARE(m.played, std::vector<qsizetype>{sound::TonePcm(262, 1000).size()});
  }

  // Play first checks every line: a frequency of 99999 and a PlayTone with three arguments both
  // appear in the error results. Because the check failed, nothing reaches the brick, no rest
  // warning is asked, and program mode is off afterwards.
  void playChecksTheWholeSongFirstThenWarnsAndPlays() {
    SimulatedRcx rcx;
    Maker m(rcx.link);
    // Lines here end in a bare "\n", and some have no trailing "<...>" note, so the checker takes
    // both forms.
    m.SetSong(
        QStringLiteral("<-----Start of Song------>\nPlayTone(262,25)   <C4  Len.1/4>\n"
                       "Wait(2,25)      <1/4 rest>\nPlayTone(99999,5)\nPlayTone(1,2,3)\n"
                       "PlayTone(440,50)"));
    m.Click(QStringLiteral("cmdPlay"));
    QVERIFY(m.dialogs.asked.empty());  // no rest warning: the check failed
    QCOMPARE(Tones(rcx), QString());
    const QString errors = QString::fromStdString(m.screen.errorResults);
    QVERIFY2(errors.contains(QStringLiteral("99999")) && errors.contains(QStringLiteral("1,2,3")),
             qPrintable(errors));  // every bad line reported
    QVERIFY(!m.g.gbProgramMode);

    // The error results are emptied so that the final empty check covers only the second Play.
    m.screen.ClearResults();
    m.SetSong(
        QStringLiteral("<-----Start of Song------>\nPlayTone(262,25)   <C4  Len.1/4>\n"
                       "Wait(2,25)      <1/4 rest>\nPlayTone(440,50)\n"));
    // With a valid song, the rest warning is an Information box. Only the two tones are sent,
    // 262/25 then 440/50, and the Wait line is passed over.
    m.Click(QStringLiteral("cmdPlay"));
    QCOMPARE(m.dialogs.Titles(), std::vector<std::string>{"Rest Warning"});
    QCOMPARE(m.dialogs.asked[0].text, std::string("Rests will not be played.  They must be\r\n"
                                                  "downloaded into a program for them to\r\n"
                                                  "be played."));
    QCOMPARE(m.dialogs.asked[0].icon, MessageIcon::Information);
    QCOMPARE(Tones(rcx), QStringLiteral("262/25 440/50"));
    QVERIFY(m.screen.errorResults.empty());
  }

  // A song of rests alone still raises the warning even though no tone is sent.
  void playOfRestsAloneStillWarnsAndALowerCaseWaitIsSent() {
    SimulatedRcx rcx;
    Maker m(rcx.link);
    m.SetSong(QStringLiteral("<-----Start of Song------>\nWait(2,25)      <1/4 rest>\n"));
    m.Click(QStringLiteral("cmdPlay"));
    QCOMPARE(m.dialogs.Titles(), std::vector<std::string>{"Rest Warning"});
    QCOMPARE(Tones(rcx), QString());
    // A rest written "wait" is not passed over: it goes to the language (and is sent).
    testing::FakeBrick brick;
    Maker f(brick);
    f.SetSong(QStringLiteral("<-----Start of Song------>\nwait(2,25)      <1/4 rest>\n"));
    // Taking the calls here throws away what the window sent while it was built, so the search
    // below sees only Play's calls.
    brick.TakeCalls();
    f.Click(QStringLiteral("cmdPlay"));
    const std::vector<std::string> calls = brick.TakeCalls();
    QVERIFY(std::find(calls.begin(), calls.end(), "Wait(2,25)") != calls.end());
  }

  // With the fake brick reported as not alive, Play shows the communication box, and none of the
  // calls that reach the brick is a PlayTone.
  void playWithoutABrickShowsTheCommunicationBox() {
    testing::FakeBrick brick;
    brick.alive = false;
    Maker m(brick);
    m.SetSong(QStringLiteral("<-----Start of Song------>\nPlayTone(262,25)\n"));
    m.Click(QStringLiteral("cmdPlay"));
    QCOMPARE(m.dialogs.Titles(), std::vector<std::string>{"Brick Communication Error"});
    QCOMPARE(m.dialogs.asked[0].text,
             std::string("Brick cannot be located!  Make sure\r\nit is within range of the IR "
                         "tower and\r\nturned on.  Also, make sure COM port\r\nis correctly set."));
    for (const std::string& call : brick.TakeCalls()) QVERIFY(!call.starts_with("PlayTone"));
  }

  // Note 4 at the default options records E4 of length 1 (330/100). Copy asks first: the No answer
  // leaves the clipboard as it was, and the Yes answer puts the song there with an end line, all
  // in CRLF. asked[1] is the second question, the one answered Yes.
  void copyPutsTheSongAndItsEndLineOnTheClipboard() {
    testing::FakeBrick brick;
    Maker m(brick);
    m.Click(QStringLiteral("chkRecord"));
    m.Click(QStringLiteral("cmdNote_4"));
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    m.dialogs.answers.push_back(MessageAnswer::No);
    m.Click(QStringLiteral("cmdCopy"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("kept"));
    m.dialogs.answers.push_back(MessageAnswer::Yes);
    m.Click(QStringLiteral("cmdCopy"));
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("<-----Start of Song------>\r\nPlayTone(330,100)   <E4  Len.1>\r\n"
                            "<------End of Song------->\r\n"));
    QCOMPARE(m.dialogs.asked[1].title, std::string("Copy Song"));
    QCOMPARE(m.dialogs.asked[1].icon, MessageIcon::Information);
    QVERIFY(m.dialogs.asked[1].text.starts_with(
        "The current song will be copied to the clipboard.\r\nTo paste"));
    // The copy leaves no selection behind in the song box.
    QVERIFY(!m.Get<QTextEdit>(QStringLiteral("txtSong"))->textCursor().hasSelection());
  }

  void clearAsksAndStartsAnew() {
    testing::FakeBrick brick;
    Maker m(brick);
    m.Click(QStringLiteral("chkRecord"));
    m.Click(QStringLiteral("cmdNote_4"));
    // Answers are used in order: the first Clear is declined and keeps the recorded note, and the
    // second resets the song to kStart alone.
    m.dialogs.answers = {MessageAnswer::No, MessageAnswer::Yes};
    m.Click(QStringLiteral("cmdClear"));
    QVERIFY(m.window.Song() != kStart);
    m.Click(QStringLiteral("cmdClear"));
    QCOMPARE(m.window.Song(), std::string(kStart));
    QCOMPARE(m.dialogs.asked[0].title, std::string("Clear Song"));
    QCOMPARE(m.dialogs.asked[0].text, std::string("Are you sure you wish to clear current song?"));
    QCOMPARE(m.dialogs.asked[0].icon, MessageIcon::Exclamation);
  }

  // Playing on the computer runs each line as a step: the three lines give three StepStarted
  // signals but only two buffers, so the Wait is timed without any sound. Nothing is sent to the
  // brick.
  void playOnComputerPlaysRestsTooAndCanBeStopped() {
    testing::FakeBrick brick;
    Maker m(brick);
    m.SetSong(QStringLiteral(
        "<-----Start of Song------>\nPlayTone(262,6)\nWait(2,6)\nPlayTone(440,6)\n"));
    // The spy is made before the click so that it catches every step, including the first.
    QSignalSpy steps(&m.window.Tones(), &sound::TonePlayer::StepStarted);
    QPushButton* play = m.Get<QPushButton>(QStringLiteral("cmdPlayComputer"));
    play->click();
    QCOMPARE(play->text(), QStringLiteral("Stop"));
    // QTRY waits through the song until the button reads "Play on computer" again.
    QTRY_COMPARE(play->text(), QStringLiteral("Play on computer"));
    QCOMPARE(steps.count(), 3);
    QCOMPARE(m.played.size(), std::size_t{2});
    // Two long tones keep the player busy, so the second click lands mid-song and must stop it at
    // once.
    m.SetSong(QStringLiteral("PlayTone(262,200)\nPlayTone(440,200)\n"));
    play->click();
    play->click();  // Stop
    QCOMPARE(play->text(), QStringLiteral("Play on computer"));
    QVERIFY(!m.window.Tones().Playing());
    for (const std::string& call : brick.TakeCalls()) QVERIFY(!call.starts_with("PlayTone"));
  }
};

}  // namespace tolle

// QTEST_MAIN makes the QApplication that the widgets and clipboard need.
QTEST_MAIN(tolle::FrmMusicMakerTest)
#include "frm_music_maker_gui_test.moc"
