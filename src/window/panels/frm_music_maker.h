// The music maker frmMusicMaker "Brick Music Maker": a twelve-key keyboard over seven octaves;
// each note or rest clicked can be recorded as a PlayTone or Wait line in the song, a note
// can be sounded on the brick at once ("Online") and heard on this computer ("Preview on
// computer"). Play checks the song with the command language and then plays it on the brick;
// "Play on computer" plays it here, rests included; Copy puts it on the clipboard.
// The song text and its rules live in station/song_text.h.
#pragma once

#include <QWidget>
#include <array>
#include <memory>
#include <string>

#include "language/language.h"
#include "shared/settings.h"
#include "window/sound/tone_player.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace tolle {

class DialogService;

class FrmMusicMaker : public QWidget {
  Q_OBJECT
 public:
  // tones: where sounds on this computer go; null is the computer's audio output.
  FrmMusicMaker(Language& lang, const StationSettings& settings, DialogService& dialogs,
                std::unique_ptr<sound::ToneOutput> tones = nullptr, QWidget* parent = nullptr);

  // The song as the command language sees it: lines ended by CR LF.
  std::string Song() const;
  sound::TonePlayer& Tones() { return player_; }

 private:
  void BuildControls();
  void OnNote(int index);
  void OnRest();
  void OnRecord(bool checked);
  void OnClear();
  void OnCopy();
  void OnPlay();
  void PlayOnBrick();
  // One walk over the song; in the check pass every line is tried, in the sending pass the
  // first failure ends the walk. False when a line failed.
  bool Walk(bool sending);
  void OnPlayComputer();
  void OnComputerDone();
  void Append(const std::string& line);
  void SetSong(const std::string& song);

  Language& lang_;
  const StationSettings& settings_;
  DialogService& dialogs_;
  sound::TonePlayer player_;

  QButtonGroup* octave_ = nullptr;
  QButtonGroup* noteLength_ = nullptr;
  QButtonGroup* restLength_ = nullptr;
  QCheckBox* chkRecord_ = nullptr;
  QCheckBox* chkPreview_ = nullptr;
  std::array<QRadioButton*, 2> optBrickOpt_{};
  QTextEdit* txtSong_ = nullptr;
  QPushButton* cmdPlayComputer_ = nullptr;
  bool playing_ = false;  // Play is sending the song to the brick

  // Kept between clicks: the last values read from the option groups.
  int16_t noteFrequency_ = 0;
  std::string noteName_;
  int16_t noteDuration_ = 0;
  std::string noteLabel_;
  int16_t restDuration_ = 0;
  std::string restLabel_;
};

}  // namespace tolle
