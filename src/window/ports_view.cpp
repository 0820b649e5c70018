#include "window/ports_view.h"

#include <QLineEdit>

#include "brick/serial/serial_tower.h"
#include "station/transports.h"
#include "window/dialog_service.h"
#include "window/texts.h"

namespace tolle {

PortsView::PortsView(station::PortMap& ports, QWidget* parent) : QComboBox(parent), ports_(ports) {
  setObjectName(QStringLiteral("cmbPortDevice"));
  setToolTip(ToQString(text::kPortsTooltip));
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  setSizeAdjustPolicy(QComboBox::AdjustToContents);
  addItems(FoundDevices());
  connect(this, &QComboBox::textActivated, this, &PortsView::OnChosen);
  connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { OnChosen(lineEdit()->text()); });
  ShowPort(1);
}

QStringList PortsView::FoundDevices() {
  QStringList devices;
  for (const std::string& device : station::FoundDevices(serial::FoundSerialPorts())) {
    devices << QString::fromStdString(device);
  }
  return devices;
}

void PortsView::ShowPort(int port) {
  port_ = port;
  filling_ = true;
  const QString device = QString::fromStdString(ports_.Device(port));
  if (findText(device) < 0) addItem(device);
  setCurrentText(device);
  filling_ = false;
}

void PortsView::OnChosen(const QString& device) {
  if (filling_) return;
  if (!ports_.SetDevice(port_, device.trimmed().toStdString())) {
    ShowPort(port_);  // an unusable name: show what the port still uses
  }
}

}  // namespace tolle
