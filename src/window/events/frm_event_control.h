// frmEventControl "Brick Event Control": the four events, the event timing and Start/Stop.
// The window reads its controls into an EventPanelInput and hands Start, Stop, Max and its
// closing to the station's EventControl; it only shows the answer (locked while running).
#pragma once

#include <QWidget>
#include <array>

#include "station/event_control.h"
#include "window/events/event_panel_texts.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tolle {

class DialogService;

class FrmEventControl : public QWidget {
  Q_OBJECT
 public:
  // brickType: giBrickType (0 CyberMaster, 1 RCX) when the panel opens.
  FrmEventControl(station::EventControl& control, DialogService& dialogs, int16_t brickType,
                  QWidget* parent = nullptr);
  ~FrmEventControl() override;

  // Shows the watch's line (called by the station when it changes).
  void ShowStatus();
  // The controls as they stand, as Start reads them.
  station::EventPanelInput Input() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  struct OutputGroup {
    std::array<QRadioButton*, 2> view{};
    std::array<QRadioButton*, 4> file{};
    QLabel* chosen = nullptr;
  };

  void BuildControls();
  QGroupBox* Frame(const char* name, std::string_view title);
  QPushButton* Button(const text::ControlText& control);
  QLineEdit* DigitBox(const text::ControlText& control, int maxLength);
  QCheckBox* Check(const text::ControlText& control);
  QLabel* Label(const char* name, std::string_view caption);
  QRadioButton* Option(QButtonGroup* group, const QString& name, std::string_view caption,
                       std::string_view tooltip = {});
  OutputGroup Outputs(QWidget* frame, const char* viewName, const char* fileName,
                      const char* labelName);

  void OnStart();
  void OnMax();
  void ChooseFile(const text::events::FileChoice& choice, std::string& setting, QLabel* label);
  void ChooseProgram();
  void Help(std::string_view title, std::string_view text);
  void Lock();
  void Unlock();

  station::EventControl& control_;
  DialogService& dialogs_;
  int16_t brickType_;

  QLineEdit* txtEventTime_ = nullptr;
  QPushButton* cmdStart_ = nullptr;
  QCheckBox* chkPoll_ = nullptr;
  QCheckBox* chkMemMap_ = nullptr;
  QCheckBox* chkDatalog_ = nullptr;
  QCheckBox* chkExecute_ = nullptr;
  QLineEdit* txtSource_ = nullptr;
  QLineEdit* txtNumber_ = nullptr;
  QLineEdit* txtSize_ = nullptr;
  QLineEdit* txtWhen_ = nullptr;
  QLabel* lblMax_ = nullptr;
  QLabel* lblExe_ = nullptr;
  QLabel* lblEventStatus_ = nullptr;
  OutputGroup poll_;
  OutputGroup memMap_;
  OutputGroup datalog_;
  std::array<QRadioButton*, 2> logOption_{};
  std::array<QRadioButton*, 3> when_{};
};

}  // namespace tolle
