#include "window/ports_view.h"

#include <QDir>
#include <QLineEdit>

#include "window/dialog_service.h"
#include "window/texts.h"

#ifdef TOLLE_WITH_SERIAL
#include <QSerialPortInfo>
#endif

namespace tolle {

PortsView::PortsView(link::PortMap& ports, QWidget* parent) : QComboBox(parent), ports_(ports) {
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
  QStringList devices{ToQString(link::kSimDevice)};
#ifdef TOLLE_WITH_SERIAL
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    devices << info.systemLocation();
  }
#endif
  const QDir usb(QStringLiteral("/dev/usb"));
  for (const QString& name : usb.entryList({QStringLiteral("legousbtower*")}, QDir::System)) {
    devices << usb.filePath(name);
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
