// frmMain: stepping through the program on the built-in simulated brick. While the port in use
// is that brick, the editor shows its breakpoint margin and the Run/Step/Continue/Stop row
// below it; on a real brick both are hidden. What is enabled and where the program stands
// come from station::ProgramStepping, looked at on a short timer that also keeps the brick's
// clock going.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "station/transports.h"
#include "window/dialog_service.h"
#include "window/frm_main.h"
#include "window/program_editor.h"
#include "window/simbrick/stepping_texts.h"

namespace tolle {
namespace {

constexpr int kStepLookMs = 50;

}  // namespace

void FrmMain::ConnectStepping() {
  auto* row = new QHBoxLayout(stepBar_);
  row->setContentsMargins(0, 0, 0, 0);
  stepControls_.cmdRun = Button(steptext::kRun);
  stepControls_.cmdStep = Button(steptext::kStep);
  stepControls_.cmdContinue = Button(steptext::kContinue);
  stepControls_.cmdStop = Button(steptext::kStop);
  stepControls_.lblStepStatus = new QLabel(this);
  stepControls_.lblStepStatus->setObjectName(ToQString(steptext::kStatus.name));
  stepControls_.lblStepStatus->setToolTip(ToQString(steptext::kStatus.tooltip));
  for (QPushButton* button : {stepControls_.cmdRun, stepControls_.cmdStep,
                              stepControls_.cmdContinue, stepControls_.cmdStop}) {
    row->addWidget(button);
  }
  row->addWidget(stepControls_.lblStepStatus, 1);

  const auto act = [this](void (station::ProgramStepping::*command)()) {
    return [this, command] {
      station_.SimulatedBrick().Sync();
      (stepping_.*command)();
      ShowStepping();
    };
  };
  connect(stepControls_.cmdRun, &QPushButton::clicked, this, act(&station::ProgramStepping::Run));
  connect(stepControls_.cmdStep, &QPushButton::clicked, this, act(&station::ProgramStepping::Step));
  connect(stepControls_.cmdContinue, &QPushButton::clicked, this,
          act(&station::ProgramStepping::Continue));
  connect(stepControls_.cmdStop, &QPushButton::clicked, this, act(&station::ProgramStepping::Stop));
  txtProgram_->onMarginClicked = [this](int line) {
    stepping_.ToggleBreakpoint(line);
    txtProgram_->SetBreakpoints(stepping_.BreakpointLines());
  };
  connect(cmbBrickType_, &QComboBox::currentIndexChanged, this, [this] { UpdateSteppingUse(); });
  connect(&stepTick_, &QTimer::timeout, this, [this] {
    station_.SimulatedBrick().Sync();
    ShowStepping();
  });
  stepTick_.setInterval(kStepLookMs);
  UpdateSteppingUse();
}

// Stepping follows the port: on the simulated brick the margin and the row are there.
void FrmMain::UpdateSteppingUse() {
  const int index = cmbComPort_->currentIndex();
  const LinkSetup setup = LinkSetupFor(static_cast<int16_t>(index < 0 ? 0 : index),
                                       static_cast<int16_t>(cmbBrickType_->currentIndex()));
  const bool simulated = station::KindOfDevice(station_.Ports().Device(setup.comPort)) ==
                         station::DeviceKind::kSimulated;
  stepping_.Use(simulated ? &station_.SimulatedBrick().Brick(BrickKindOf(setup.kind)) : nullptr);
  txtProgram_->ShowBreakpointMargin(simulated);
  stepBar_->setVisible(simulated);
  if (simulated) {
    stepTick_.start();
  } else {
    stepTick_.stop();
    txtProgram_->SetStoppedLine(-1);
  }
  txtProgram_->SetBreakpoints(stepping_.BreakpointLines());
  ShowStepping();
}

void FrmMain::ShowStepping() {
  const station::ProgramStepping::View view = stepping_.Look();
  stepControls_.cmdRun->setEnabled(view.run);
  stepControls_.cmdStep->setEnabled(view.step);
  stepControls_.cmdContinue->setEnabled(view.cont);
  stepControls_.cmdStop->setEnabled(view.stop);
  stepControls_.lblStepStatus->setText(ToQString(view.status));
  txtProgram_->SetStoppedLine(view.stoppedLine);
}

// Only a download to the simulated brick gives maps to step with.
void FrmMain::KeepLineMaps(const std::vector<link::RcxLink::SentBody>& bodies,
                           const std::string& editorText, const std::string& sentText) {
  if (!stepping_.Available()) return;
  stepping_.SetLineMaps(
      station::EditorLineMaps(bodies, station::EditorLines(editorText, sentText)));
  ShowStepping();
}

}  // namespace tolle
