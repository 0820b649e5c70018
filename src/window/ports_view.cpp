/*
 * Keeps an editable combo box in step with the device that a PortMap holds for the selected COM
 * port, and shows a label that explains why that device cannot be opened. A QFileSystemWatcher on
 * the watched folders restarts a single-shot timer, so a burst of device changes leads to one
 * Refill after the last one. Refill rebuilds the list, keeps the text shown and diagnoses again.
 * Choosing or typing a device stores it in the PortMap through OnChosen, and filling_ keeps the
 * list's own changes from being taken as choices.
 */
#include "window/ports_view.h"

#include <QDir>
#include <QLineEdit>
#include <QResizeEvent>

#include "brick/serial/serial_tower.h"
#include "station/transports.h"
#include "window/dialog_service.h"
#include "window/texts.h"

namespace tolle {
namespace {

// Plugging a tower in makes several nodes in a row; the list is made once they are there.
constexpr int kSettleMs = 300;

// Tries a device the way an RCX link would open it, using facts about this system that are
// gathered on the first call and kept for later calls.
station::PortDiagnosis CheckOnSystem(const std::string& device) {
  static const station::DeviceFacts facts = station::DeviceFacts::System();
  return station::CheckOpen(
      device,
      [](const std::string& name) {
        return station::TransportFor(name, BrickKind::kRcx, serial::MakeSerialTower);
      },
      facts);
}

}  // namespace

PortsView::PortsView(station::PortMap& ports, QWidget* parent)
    : QComboBox(parent), ports_(ports), check_(CheckOnSystem) {
  setObjectName(QStringLiteral("cmbPortDevice"));
  setToolTip(ToQString(text::kPortsTooltip));
  setEditable(true);
  // Typed text is not added to the list; OnChosen takes it from the line edit when editing
  // finishes.
  setInsertPolicy(QComboBox::NoInsert);
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  lblDiagnosis_ = new QLabel(parent);
  lblDiagnosis_->setObjectName(QStringLiteral("lblPortDiagnosis"));
  lblDiagnosis_->setWordWrap(true);
  lblDiagnosis_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblDiagnosis_->hide();
  // The filter sets the label's height whenever the label is resized; see eventFilter.
  lblDiagnosis_->installEventFilter(this);
  addItems(FoundDevices());
  refill_.setSingleShot(true);
  refill_.setInterval(kSettleMs);
  connect(&refill_, &QTimer::timeout, this, &PortsView::Refill);
  // Each folder change restarts the 300 ms timer, so five nodes made 100 ms apart give one Refill,
  // 300 ms after the last.
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &refill_, qOverload<>(&QTimer::start));
  connect(this, &QComboBox::textActivated, this, &PortsView::OnChosen);
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { OnChosen(lineEdit()->text()); });
  WatchDevices({QStringLiteral("/dev"), QStringLiteral("/dev/usb")}, &PortsView::FoundDevices);
  // Port 1 is shown until the owner picks another.
  ShowPort(1);
}

QStringList PortsView::FoundDevices() {
  QStringList devices;
  for (const std::string& device : station::FoundDevices(serial::FoundSerialPorts())) {
    devices << QString::fromStdString(device);
  }
  return devices;
}

// A wrapped label gets the height of its lines only when asked for it, as the layouts above it
// size the window from minimum heights: asked again whenever its width changes.
bool PortsView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblDiagnosis_ && event->type() == QEvent::Resize) {
    const int width = static_cast<QResizeEvent*>(event)->size().width();
    lblDiagnosis_->setMinimumHeight(lblDiagnosis_->heightForWidth(width));
  }
  return QComboBox::eventFilter(watched, event);
}

void PortsView::WatchDevices(const QStringList& folders, DeviceScan scan) {
  // The old folders are dropped here; Refill then watches the new ones that exist.
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  watched_ = folders;
  scan_ = std::move(scan);
  Refill();
}

void PortsView::Refill() {
  // A folder that appears later (/dev/usb with the first tower) is watched from then on.
  for (const QString& folder : watched_) {
    if (!watcher_.directories().contains(folder) && QDir(folder).exists()) {
      watcher_.addPath(folder);
    }
  }
  const QStringList devices = scan_ ? scan_() : FoundDevices();
  const QString shown = currentText();
  // While filling_ is set, OnChosen ignores signals raised by rebuilding the list.
  filling_ = true;
  clear();
  addItems(devices);
  // A device that was typed, or is no longer found, stays in the list so the text shown does not
  // change.
  if (findText(shown) < 0) addItem(shown);
  setCurrentText(shown);
  filling_ = false;
  Diagnose();
}

void PortsView::ShowPort(int port) {
  port_ = port;
  filling_ = true;
  const QString device = QString::fromStdString(ports_.Device(port));
  if (findText(device) < 0) addItem(device);
  setCurrentText(device);
  filling_ = false;
  Diagnose();
}

void PortsView::OnChosen(const QString& device) {
  if (filling_) return;
  // Surrounding spaces are removed before the PortMap decides whether the name is usable.
  if (!ports_.SetDevice(port_, device.trimmed().toStdString())) {
    ShowPort(port_);  // an unusable name: show what the port still uses
    return;
  }
  Diagnose();
}

void PortsView::Diagnose() {
  const std::string device = ports_.Device(port_);
  // No check is made, and the label is hidden, when there is no check, no device, or the device is
  // the simulated brick.
  if (!check_ || device.empty() ||
      station::KindOfDevice(device) == station::DeviceKind::kSimulated) {
    lblDiagnosis_->clear();
    lblDiagnosis_->hide();
    return;
  }
  const station::PortDiagnosis diagnosis = check_(device);
  if (diagnosis.open == station::OpenVerdict::kOpened) {
    lblDiagnosis_->clear();
    lblDiagnosis_->hide();
    return;
  }
  lblDiagnosis_->setText(QString::fromStdString(station::DescribeDiagnosis(diagnosis)));
  // A label that is already shown gets no new Resize when only its text changes, so its height is
  // set here.
  if (lblDiagnosis_->isVisible()) {
    lblDiagnosis_->setMinimumHeight(lblDiagnosis_->heightForWidth(lblDiagnosis_->width()));
  }
  lblDiagnosis_->show();
}

}  // namespace tolle
