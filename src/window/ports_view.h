// The ports view beside the COM list: which device the selected COM name stands for. The list
// offers the simulated brick and the serial and USB towers found on this computer; any other
// device path can be typed in.
#pragma once

#include <QComboBox>
#include <QString>
#include <QStringList>

#include "station/port_map.h"

namespace tolle {

class PortsView : public QComboBox {
  Q_OBJECT
 public:
  PortsView(station::PortMap& ports, QWidget* parent = nullptr);

  // Shows the device of port 1..4.
  void ShowPort(int port);
  int Port() const { return port_; }

  // The devices offered: the simulated brick, then the towers found.
  static QStringList FoundDevices();

 private:
  void OnChosen(const QString& device);

  station::PortMap& ports_;
  int port_ = 1;
  bool filling_ = false;
};

}  // namespace tolle
