/*
 * Builds the brick settings window and sends its entries to the brick. The window has a clock
 * frame with the current watch reading and a digits-only box for the new time, a short/long
 * infrared choice, and a power-off minutes box. Load must run before the window is shown. It opens
 * the link and gives up with a message when the brick does not answer; for brick type 0 it
 * disables the clock and infrared frames, and otherwise it reads the watch and ticks the radio
 * button matching the stored infrared power. OnSet checks every entry before any brick call, then
 * sends the clock, transmitter power and power-down time in that order. The window closes only
 * when every call has succeeded.
 */
#include "window/brick/frm_brick_settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "language/driver.h"
#include "station/brick_status.h"
#include "window/brick/brick_texts.h"
#include "window/dialog_service.h"

namespace tolle {
namespace {

// Source number that Load passes to Poll, with index 0, to read the watch; WatchLabel turns the
// answer into the text of lblCurrentTime_.
constexpr int16_t kWatchSource = 14;

// The boxes take the digits 0 to 9 and Backspace; other keys (and pasted text with anything
// else in it) are refused.
QLineEdit* DigitsBox(QWidget* parent, const char* name) {
  // Every box made here is parented to the window, so Qt deletes it with the window.
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  // QRegularExpressionValidator matches the pattern against the whole text, so "12a" is refused as
  // a whole. Because of the star, an empty box is accepted; empty entries are judged later by the
  // station checks. The validator is parented to the box and is deleted with it.
  box->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
  return box;
}

}  // namespace

// Qt::Window makes this a separate top-level window even though it has a parent. The constructor
// only builds widgets and never talks to the brick; Load fills in the values.
FrmBrickSettings::FrmBrickSettings(DialogService& dialogs, Language& lang, QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs), lang_(lang) {
  setObjectName(QStringLiteral("frmBrickSettings"));
  setWindowTitle(ToQString(text::kBrickSettingsCaption));

  fraTime_ = new QGroupBox(ToQString(text::kOnBoardTimeFrame), this);
  fraTime_->setObjectName(QStringLiteral("fraTime"));
  txtNewTime_ = DigitsBox(this, "txtNewTime");
  txtNewTime_->setToolTip(ToQString(text::kNewTimeTooltip));
  // Stays empty until Load writes either the watch reading or the "not available" text.
  lblCurrentTime_ = new QLabel(this);
  lblCurrentTime_->setObjectName(QStringLiteral("lblCurrentTime"));
  auto* timeGrid = new QGridLayout(fraTime_);
  // The current-time label spans both columns of row 0, above the new-time label and box.
  timeGrid->addWidget(lblCurrentTime_, 0, 0, 1, 2);
  auto* newTimeLabel = new QLabel(ToQString(text::kNewTimeLabel), this);
  // The buddy link sends the label's mnemonic focus to the new-time box; the minutes label below
  // does the same for its box.
  newTimeLabel->setBuddy(txtNewTime_);
  timeGrid->addWidget(newTimeLabel, 1, 0);
  timeGrid->addWidget(txtNewTime_, 1, 1);

  fraInfrared_ = new QGroupBox(ToQString(text::kInfraredFrame), this);
  fraInfrared_->setObjectName(QStringLiteral("fraInfrared"));
  optShort_ = new QRadioButton(ToQString(text::kInfraredShort), this);
  optShort_->setObjectName(QStringLiteral("optInfrared_0"));
  optLong_ = new QRadioButton(ToQString(text::kInfraredLong), this);
  optLong_->setObjectName(QStringLiteral("optInfrared_1"));
  auto* infrared = new QHBoxLayout(fraInfrared_);
  infrared->addWidget(optShort_);
  infrared->addWidget(optLong_);

  auto* fraPowerOff = new QGroupBox(ToQString(text::kPowerOffFrame), this);
  fraPowerOff->setObjectName(QStringLiteral("fraPowerOff"));
  txtMinutes_ = DigitsBox(this, "txtMinutes");
  auto* minutesLabel = new QLabel(ToQString(text::kMinutesLabel), this);
  minutesLabel->setBuddy(txtMinutes_);
  auto* hint = new QLabel(ToQString(text::kMinutesHint), this);
  auto* powerGrid = new QGridLayout(fraPowerOff);
  powerGrid->addWidget(minutesLabel, 0, 0);
  powerGrid->addWidget(txtMinutes_, 0, 1);
  powerGrid->addWidget(hint, 1, 0, 1, 2);

  auto* cmdSet = new QPushButton(ToQString(text::kSetCaption), this);
  cmdSet->setObjectName(QStringLiteral("cmdSet"));
  cmdSet->setDefault(true);
  auto* cmdCancel = new QPushButton(ToQString(text::kCancelCaption), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdSet);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraTime_);
  layout->addWidget(fraInfrared_);
  layout->addWidget(fraPowerOff);
  layout->addLayout(buttons);

  // editingFinished fires when Return is pressed or the box loses focus. OnMinutesLeft only warns,
  // so the text is left as typed.
  connect(txtMinutes_, &QLineEdit::editingFinished, this, &FrmBrickSettings::OnMinutesLeft);
  connect(cmdSet, &QPushButton::clicked, this, &FrmBrickSettings::OnSet);
  // Cancel goes straight to close, so no brick call is made.
  connect(cmdCancel, &QPushButton::clicked, this, &QWidget::close);
}

// Every warning from Load and OnSet goes through here: an exclamation icon with a single OK
// button, parented to this window.
void FrmBrickSettings::Box(std::string_view title, std::string_view text) {
  dialogs_.Message(this, title, text, MessageIcon::Exclamation, MessageButtons::Ok);
}

bool FrmBrickSettings::Load() {
  // Reset first, so a window that is loaded again does not keep the abort from an earlier attempt.
  aborted_ = false;
  // The link is opened before the alive check; the check then decides whether the window opens at
  // all.
  OpenBrickLink(lang_);
  if (!lang_.brick.IsBrickAlive()) {
    Box(text::kBrickCommErrorTitle, text::kBrickSettingsAborted);
    aborted_ = true;
    return false;
  }
  // Type 0 is the CyberMaster case, which has no clock or infrared to read. The method returns
  // true without polling, and neither radio button is checked.
  if (lang_.g.giBrickType == 0) {
    fraTime_->setEnabled(false);
    lblCurrentTime_->setText(ToQString(text::kNotAvailable));
    fraInfrared_->setEnabled(false);
    // Disabling the buttons themselves, on top of their frame, keeps them disabled even if the
    // frame is enabled again later.
    optShort_->setEnabled(false);
    optLong_->setEnabled(false);
    return true;
  }
  // An empty optional means the read failed. The access-error box is shown, but Load still returns
  // true, so the window opens with the current-time label left empty.
  if (const std::optional<int16_t> watch = lang_.brick.Poll(kWatchSource, 0)) {
    lblCurrentTime_->setText(QString::fromStdString(station::WatchLabel(*watch)));
  } else {
    Box(text::kBrickAccessErrorTitle, text::kBrickAccessError);
  }
  (station::InfraredOption(lang_.g.giInfraredPower) == 0 ? optShort_ : optLong_)->setChecked(true);
  return true;
}

// Gives an early warning while the user is typing; OnSet still runs the full check whatever
// happens here.
void FrmBrickSettings::OnMinutesLeft() {
  if (station::PowerOffTooLarge(txtMinutes_->text().toStdString())) {
    dialogs_.Message(this, text::kInvalidTimeValuesTitle, text::kPowerOffOutOfRange,
                     MessageIcon::Exclamation, MessageButtons::Ok);
  }
}

void FrmBrickSettings::OnSet() {
  // A CyberMaster has no clock or range to set (their frames are disabled): only the power-off
  // time is checked and sent.
  const bool cyberMaster = lang_.g.giBrickType == 0;
  // A fixed "0000" stands in for the disabled time box, so that box's contents never affect a
  // CyberMaster check. The tick on the short button picks the transmitter power.
  const station::BrickSettingsCheck check = station::CheckBrickSettings(
      cyberMaster ? std::string("0000") : txtNewTime_->text().toStdString(),
      txtMinutes_->text().toStdString(), optShort_->isChecked());
  // On either entry error the method returns before the link is opened, so nothing at all is sent.
  switch (check.error) {
    case station::BrickSettingsError::kTime:
      Box(text::kEntryErrorTitle, text::kInvalidNewTime);
      return;
    case station::BrickSettingsError::kPowerOff:
      Box(text::kEntryErrorTitle, text::kInvalidPowerOff);
      return;
    case station::BrickSettingsError::kNone:
      break;
  }
  BrickControl& brick = lang_.brick;
  // The link is opened again before the sends, in the same way Load opens it before reading.
  OpenBrickLink(lang_);
  const station::BrickSettingsCalls& calls = check.calls;
  // The && chain sends in order SetWatch, PBTxPower, SetPowerDownTime, and stops at the first call
  // that returns false; a CyberMaster skips the first two. Calls that succeeded before a failure
  // are not undone.
  const bool sent = (cyberMaster || (brick.SetWatch(calls.hours, calls.minutes) &&
                                     brick.PBTxPower(calls.txPower))) &&
                    brick.SetPowerDownTime(calls.powerOffMinutes);
  if (!sent) {
    Box(text::kBrickAccessErrorTitle, text::kBrickAccessError);
    return;
  }
  // Reached only when every send succeeded; on failure the window stays open with the entries as
  // typed.
  close();
}

}  // namespace tolle
