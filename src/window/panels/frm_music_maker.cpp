/*
 * Builds the music maker window and turns its clicks into song text, brick tones and computer
 * playback. Each keyboard click reads the octave and note-length groups, can sound the note on the
 * brick and on this computer, and can append a note line to the song; rests are only recorded. The
 * song lives in the text box with plain LF line ends, and Song() gives it back with CR LF for the
 * command language. Play walks the song through Language twice, first as a check and then sending
 * it, while "Play on computer" hands the song's tones to the TonePlayer.
 */
#include "window/panels/frm_music_maker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "language/messages.h"
#include "shared/link_setup.h"
#include "station/song_text.h"
#include "window/dialog_service.h"
#include "window/panels/panel_texts.h"
#include "window/panels/panel_widgets.h"

namespace tolle {

namespace t = text::panels;
using panels::Indexed;
using panels::Named;

namespace {

constexpr int kDefaultOctave = 3;      // "4"
constexpr int kDefaultNoteLength = 1;  // "1"
constexpr int kDefaultRestLength = 3;  // "1/4"
const QColor kRecording(255, 0, 0);

// Turns the CR LF song text into LF for the text box; Song() puts the CR LF back, so text
// round-trips through the editor.
QString CrLfText(const std::string& text) {
  QString shown = QString::fromStdString(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

// An option group in a frame, its options named name_0.. with the captions given.
QButtonGroup* OptionGroup(QWidget* parent, QLayout* into, std::string_view frame,
                          std::string_view name, const QStringList& captions, int checked) {
  // Each button's id equals its position in captions, so checkedId() later gives the chosen index
  // directly.
  auto* box = new QGroupBox(ToQString(frame), parent);
  auto* layout = new QVBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (int i = 0; i < captions.size(); ++i) {
    auto* option = Named(new QRadioButton(captions[i], box), Indexed(name, i));
    group->addButton(option, i);
    layout->addWidget(option);
  }
  group->button(checked)->setChecked(true);
  into->addWidget(box);
  return group;
}

}  // namespace

FrmMusicMaker::FrmMusicMaker(Language& lang, const StationSettings& settings,
                             DialogService& dialogs, std::unique_ptr<sound::ToneOutput> tones,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      lang_(lang),
      settings_(settings),
      dialogs_(dialogs),
      player_(std::move(tones)) {
  // The link is set up and opened at once, so "Online" notes can reach the brick from the first
  // click.
  setObjectName(QStringLiteral("frmMusicMaker"));
  setWindowTitle(ToQString(t::kMusicCaption));
  BuildControls();
  ApplyLinkSetup(lang_.brick, LinkSetupFor(settings_.giComPort, settings_.giBrickType));
  lang_.brick.OpenLink();
  SetSong(station::NewSong());
  // Finished puts the "Play on computer" caption back when a sequence ends by itself.
  connect(&player_, &sound::TonePlayer::Finished, this, &FrmMusicMaker::OnComputerDone);
}

void FrmMusicMaker::BuildControls() {
  auto* outer = new QVBoxLayout(this);

  // The keyboard: the seven white keys below, the five black keys above between them.
  auto* keys = new QWidget(this);
  // Seven white keys 36 pixels wide give a 252 by 120 keyboard; the black keys are placed by hand
  // over it, not through a layout.
  keys->setFixedSize(7 * 36, 120);
  constexpr std::array<int, 7> kWhite{0, 2, 4, 5, 7, 9, 11};
  // Each pair is a note index and the white key it follows; that key's index times 36, plus 24,
  // centres the 24-pixel key on the boundary, e.g. note 1 after key 0 spans x 24..48 across the
  // border at 36.
  constexpr std::array<std::pair<int, int>, 5> kBlack{{{1, 0}, {3, 1}, {6, 3}, {8, 4}, {10, 5}}};
  for (size_t w = 0; w < kWhite.size(); ++w) {
    auto* key = Named(new QPushButton(keys), Indexed("cmdNote", kWhite[w]));
    key->setGeometry(static_cast<int>(w) * 36, 0, 36, 120);
    key->setStyleSheet(
        QStringLiteral("QPushButton{background:white;border:1px solid black}"
                       "QPushButton:pressed{background:#ccc}"));
    connect(key, &QPushButton::clicked, this, [this, n = kWhite[w]] { OnNote(n); });
  }
  for (const auto& [note, after] : kBlack) {
    auto* key = Named(new QPushButton(keys), Indexed("cmdNote", note));
    key->setGeometry(after * 36 + 24, 0, 24, 72);
    key->setStyleSheet(
        QStringLiteral("QPushButton{background:black;border:1px solid black}"
                       "QPushButton:pressed{background:#555}"));
    // Black keys are created after the white ones but still overlap them; raise() keeps them on
    // top so they take their own clicks.
    key->raise();
    connect(key, &QPushButton::clicked, this, [this, n = note] { OnNote(n); });
  }
  auto* top = new QHBoxLayout;
  top->addWidget(keys);
  auto* restColumn = new QVBoxLayout;
  auto* cmdRest = panels::MakeButton(t::kRest, this);
  connect(cmdRest, &QPushButton::clicked, this, &FrmMusicMaker::OnRest);
  restColumn->addWidget(cmdRest);
  chkRecord_ = Named(new QCheckBox(ToQString(t::kRecord.caption), this), ToQString(t::kRecord.name),
                     t::kRecord.tooltip);
  connect(chkRecord_, &QCheckBox::toggled, this, &FrmMusicMaker::OnRecord);
  restColumn->addWidget(chkRecord_);
  chkPreview_ = Named(new QCheckBox(ToQString(t::kPreview.caption), this),
                      ToQString(t::kPreview.name), t::kPreview.tooltip);
  restColumn->addWidget(chkPreview_);
  restColumn->addStretch();
  top->addLayout(restColumn);
  outer->addLayout(top);

  auto* options = new QHBoxLayout;
  QStringList octaves;
  // Captions run from "1" to kOctaves, so option id 0 is octave 1, which is why OnNote adds 1 to
  // the id.
  for (int o = 1; o <= station::kOctaves; ++o) octaves << QString::number(o);
  QStringList lengths;
  for (int l = 0; l < station::kLengths; ++l) {
    lengths << ToQString(station::LengthFor(l).caption);
  }
  octave_ = OptionGroup(this, options, t::kOctaveFrame, "optOctave", octaves, kDefaultOctave);
  noteLength_ =
      OptionGroup(this, options, t::kNoteLengthFrame, "optNoteLength", lengths, kDefaultNoteLength);
  restLength_ =
      OptionGroup(this, options, t::kRestLengthFrame, "optRestLength", lengths, kDefaultRestLength);
  auto* brickBox = new QGroupBox(ToQString(t::kBrickOptionsFrame), this);
  auto* brickLayout = new QVBoxLayout(brickBox);
  auto* brickGroup = new QButtonGroup(brickBox);
  for (int i = 0; i < 2; ++i) {
    const text::ControlText& option = i == 0 ? t::kOnline : t::kOffline;
    optBrickOpt_[static_cast<size_t>(i)] =
        Named(new QRadioButton(ToQString(option.caption), brickBox), ToQString(option.name),
              option.tooltip);
    brickGroup->addButton(optBrickOpt_[static_cast<size_t>(i)], i);
    brickLayout->addWidget(optBrickOpt_[static_cast<size_t>(i)]);
  }
  // "Offline" is the default, so clicking a key only sends a tone to the brick once "Online" is
  // chosen.
  optBrickOpt_[1]->setChecked(true);
  brickLayout->addStretch();
  options->addWidget(brickBox);
  outer->addLayout(options);

  txtSong_ = Named(new QTextEdit(this), QStringLiteral("txtSong"));
  txtSong_->setAcceptRichText(false);
  txtSong_->setMinimumHeight(140);
  outer->addWidget(txtSong_);
  auto* buttons = new QHBoxLayout;
  auto* cmdPlay = panels::MakeButton(t::kPlay, this);
  auto* cmdCopy = panels::MakeButton(t::kCopy, this);
  auto* cmdClear = panels::MakeButton(t::kClearSong, this);
  cmdPlayComputer_ = panels::MakeButton(t::kPlayComputer, this);
  for (QPushButton* b : {cmdPlay, cmdPlayComputer_, cmdCopy, cmdClear}) buttons->addWidget(b);
  outer->addLayout(buttons);
  connect(cmdPlay, &QPushButton::clicked, this, &FrmMusicMaker::OnPlay);
  connect(cmdCopy, &QPushButton::clicked, this, &FrmMusicMaker::OnCopy);
  connect(cmdClear, &QPushButton::clicked, this, &FrmMusicMaker::OnClear);
  connect(cmdPlayComputer_, &QPushButton::clicked, this, &FrmMusicMaker::OnPlayComputer);
}

std::string FrmMusicMaker::Song() const {
  QString text = txtSong_->toPlainText();
  // QTextEdit holds LF line ends; CR LF is restored here because the command language reads lines
  // ended by CR LF.
  text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return text.toStdString();
}

void FrmMusicMaker::SetSong(const std::string& song) {
  txtSong_->setPlainText(CrLfText(song));
  // The cursor is moved to the end so the newest recorded line stays in view.
  txtSong_->moveCursor(QTextCursor::End);
}

void FrmMusicMaker::Append(const std::string& line) {
  // The whole text is read back and rewritten, not inserted at the cursor, so a line always lands
  // at the end whatever the user has selected.
  std::string song = Song();
  song += line;
  SetSong(song);
}

void FrmMusicMaker::OnNote(int index) {
  // checkedId() is -1 when no option is checked; the values from the previous click are kept then,
  // and start at zero before any.
  if (noteLength_->checkedId() >= 0) {
    const station::Length length = station::LengthFor(noteLength_->checkedId());
    noteDuration_ = length.duration;
    noteLabel_ = length.noteLabel;
  }
  if (octave_->checkedId() >= 0) {
    const station::Note note = station::NoteFor(index, octave_->checkedId() + 1);
    noteFrequency_ = note.frequency;
    noteName_ = note.name;
  }
  if (optBrickOpt_[0]->isChecked()) lang_.brick.PlayTone(noteFrequency_, noteDuration_);
  // The preview passes ten times the stored duration value to the player.
  if (chkPreview_->isChecked()) player_.PlayTone(noteFrequency_, noteDuration_ * 10);
  if (chkRecord_->isChecked()) {
    // Only the duration and note label matter for a note line; the rest label and the last field
    // stay empty.
    const station::Length label{noteDuration_, noteLabel_, {}, {}};
    Append(station::NoteLine({noteFrequency_, noteName_}, label));
  }
}

void FrmMusicMaker::OnRest() {
  if (restLength_->checkedId() >= 0) {
    const station::Length length = station::LengthFor(restLength_->checkedId());
    restDuration_ = length.duration;
    restLabel_ = length.restLabel;
  }
  // A rest is never sounded, only recorded, and only while Record is checked.
  if (chkRecord_->isChecked()) Append(station::RestLine({restDuration_, {}, restLabel_, {}}));
}

void FrmMusicMaker::OnRecord(bool checked) {
  // Red marks recording; when it is unchecked a default QColor is passed instead.
  panels::PaintBack(chkRecord_, checked ? kRecording : QColor());
}

void FrmMusicMaker::OnClear() {
  // Clearing asks first and then resets the text to what NewSong() gives, not to an empty box.
  if (dialogs_.Message(this, t::kClearTitle, t::kClearQuestion, MessageIcon::Exclamation,
                       MessageButtons::YesNo) == MessageAnswer::Yes) {
    SetSong(station::NewSong());
  }
}

void FrmMusicMaker::OnCopy() {
  if (dialogs_.Message(this, t::kCopyTitle, t::kCopyQuestion, MessageIcon::Information,
                       MessageButtons::YesNo) != MessageAnswer::Yes) {
    return;
  }
  // The text is selected while the copy happens, to show what goes to the clipboard; the selection
  // is dropped again at the end.
  txtSong_->selectAll();
  const std::string copied = station::CopiedSong(Song());
  QClipboard* clipboard = QApplication::clipboard();
  // The clipboard is cleared before the new text is set.
  clipboard->clear();
  clipboard->setText(QString::fromStdString(copied));
  QTextCursor cursor = txtSong_->textCursor();
  cursor.clearSelection();
  txtSong_->setTextCursor(cursor);
}

bool FrmMusicMaker::Walk(bool sending) {
  bool ok = true;
  for (const std::string& line : station::SongPlayLines(Song())) {
    // Lines the language accepts are skipped over; the check pass goes on past failures so every
    // line gets tried.
    if (lang_.DoCommand(line)) continue;
    ok = false;
    if (sending) break;
  }
  // Program mode is switched off after every walk, whether it failed or not.
  lang_.g.gbProgramMode = false;
  return ok;
}

void FrmMusicMaker::OnPlay() {
  // A second click while the song is going to the brick (the link lets clicks through while
  // it waits) would only find the link busy.
  if (playing_) return;
  playing_ = true;
  PlayOnBrick();
  playing_ = false;
}

void FrmMusicMaker::PlayOnBrick() {
  lang_.g.gbDebugMode = false;
  lang_.g.gbSendToBrick = false;
  // Lets pending events run, such as repainting, before the link is set up.
  QApplication::processEvents();
  // The link setup is read from the settings again on each Play, so a port or brick type changed
  // since the window opened is used.
  ApplyLinkSetup(lang_.brick, LinkSetupFor(settings_.giComPort, settings_.giBrickType));
  lang_.brick.OpenLink();
  if (!lang_.brick.IsBrickAlive()) {
    dialogs_.Message(this, msg::kBrickCommErrorTitle, msg::kBrickCommError,
                     MessageIcon::Exclamation, MessageButtons::Ok);
    return;
  }
  // A failed check returns without a message of its own and sends nothing.
  if (!Walk(false)) return;
  // The second walk runs with gbSendToBrick set, after the modal rest warning has been
  // acknowledged.
  lang_.g.gbSendToBrick = true;
  dialogs_.Message(this, t::kRestWarningTitle, t::kRestWarning, MessageIcon::Information,
                   MessageButtons::Ok);
  Walk(true);
}

void FrmMusicMaker::OnPlayComputer() {
  if (player_.Playing()) {
    player_.Stop();
    // Stopping by hand puts the caption back here directly instead of waiting for Finished.
    OnComputerDone();
    return;
  }
  std::vector<sound::Tone> steps;
  for (const station::SongTone& tone : station::SongTones(Song())) {
    // Each song tone becomes a sound::Tone of frequency and milliseconds.
    steps.push_back({tone.hz, tone.ms});
  }
  cmdPlayComputer_->setText(ToQString(t::kStopComputer));
  player_.PlaySequence(std::move(steps));
}

void FrmMusicMaker::OnComputerDone() {
  cmdPlayComputer_->setText(ToQString(t::kPlayComputer.caption));
}

}  // namespace tolle
