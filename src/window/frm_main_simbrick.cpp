// frmMain: the "Simulated Brick" button beside the port controls and the window it opens.
// The button is enabled while the port in use is the built-in simulated brick.
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

#include "shared/brick_kind.h"
#include "station/transports.h"
#include "window/frm_main.h"
#include "window/ports_view.h"
#include "window/simbrick/frm_sim_brick.h"
#include "window/simbrick/sim_brick_texts.h"

namespace tolle {

void FrmMain::ConnectSimBrick() {
  cmdSimBrick_ = Button(simtext::kOpenButton);
  if (auto* grid = qobject_cast<QGridLayout*>(cmbComPort_->parentWidget()->layout())) {
    grid->addWidget(cmdSimBrick_, 1, 1);
  }
  auto update = [this] { UpdateSimBrickButton(); };
  connect(cmbComPort_, &QComboBox::currentIndexChanged, this, update);
  connect(portsView_, &QComboBox::currentIndexChanged, this, update);
  connect(cmdSimBrick_, &QPushButton::clicked, this, [this] {
    if (!frmSimBrick_) {
      frmSimBrick_ = new FrmSimBrick(
          station_.SimulatedBrick(),
          [this] { return BrickKindOf(station_.CurrentLinkSetup().kind); }, dialogs_, this);
      frmSimBrick_->setAttribute(Qt::WA_DeleteOnClose);
    }
    frmSimBrick_->show();
    frmSimBrick_->raise();
  });
  UpdateSimBrickButton();
  ConnectStepping();
}

void FrmMain::UpdateSimBrickButton() {
  const int index = cmbComPort_->currentIndex();
  const int16_t port = LinkSetupFor(static_cast<int16_t>(index < 0 ? 0 : index), 0).comPort;
  cmdSimBrick_->setEnabled(station::KindOfDevice(station_.Ports().Device(port)) ==
                           station::DeviceKind::kSimulated);
  if (stepControls_.cmdRun != nullptr) UpdateSteppingUse();  // once the controls are made
}

}  // namespace tolle
