// The ports view beside the COM list: which device the selected COM name stands for. The list
// offers the simulated brick and the serial and USB towers found on this computer, and follows
// towers plugged in or out while the window is open; any other device path can be typed in.
//
// The device shown is tried (opened and closed at once, no bytes sent) when it is chosen or the
// COM port changes; when it cannot be opened the label under the list says why and how to fix
// it, as the connection doctor does (station/port_doctor.h).
#pragma once

#include <QComboBox>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

#include "station/port_doctor.h"
#include "station/port_map.h"

namespace tolle {

class PortsView : public QComboBox {
  Q_OBJECT
 public:
  using DeviceScan = std::function<QStringList()>;
  using OpenCheck = std::function<station::PortDiagnosis(const std::string& device)>;

  PortsView(station::PortMap& ports, QWidget* parent = nullptr);

  // Shows the device of port 1..4.
  void ShowPort(int port);
  int Port() const { return port_; }

  // The label that says why the device shown cannot be opened (lblPortDiagnosis; hidden while
  // nothing is wrong). The owner places it.
  QLabel* DiagnosisLabel() const { return lblDiagnosis_; }

  // The devices offered: the simulated brick, then the towers found.
  static QStringList FoundDevices();

  // Where devices come and go (/dev and /dev/usb) and how the list is made; tests give their own.
  void WatchDevices(const QStringList& folders, DeviceScan scan);
  // How the device shown is tried; tests stand in for devices they cannot make.
  void SetOpenCheck(OpenCheck check) { check_ = std::move(check); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnChosen(const QString& device);
  void Refill();
  void Diagnose();

  station::PortMap& ports_;
  int port_ = 1;
  bool filling_ = false;
  QLabel* lblDiagnosis_ = nullptr;
  QFileSystemWatcher watcher_;
  QStringList watched_;
  QTimer refill_;
  DeviceScan scan_;
  OpenCheck check_;
};

}  // namespace tolle
