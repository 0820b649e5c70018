// The ports view: it says why the device shown cannot be opened and how to fix it, and its
// list follows towers plugged in and out while the window is open.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "station/port_map.h"
#include "window/ports_view.h"

namespace tolle {
namespace {

// The list as a folder makes it: the simulated brick, then every node in the folder.
PortsView::DeviceScan ScanOf(const QString& folder) {
  return [folder] {
    QStringList devices{QStringLiteral("sim")};
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
      devices << folder + QLatin1Char('/') + name;
    }
    return devices;
  };
}

}  // namespace

class PortsViewTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void SaysHowToFixAPortThatCannotBeOpened() {
    QWidget window;
    station::PortMap ports;
    auto* view = new PortsView(ports, &window);
    view->SetOpenCheck([](const std::string& device) {
      station::PortDiagnosis d;
      d.device = device;
      d.kind = station::KindOfDevice(device);
      d.open =
          device == "/dev/ttyS0" ? station::OpenVerdict::kNoAccess : station::OpenVerdict::kOpened;
      d.why = "Permission denied";
      d.fix = station::OpenFix(d, station::DeviceFacts{});
      return d;
    });
    QLabel* label = window.findChild<QLabel*>(QStringLiteral("lblPortDiagnosis"));
    QVERIFY(label != nullptr);
    window.show();
    view->ShowPort(1);  // the simulated brick: nothing to say
    QVERIFY(label->isHidden());
    view->ShowPort(2);  // /dev/ttyS0
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(),
             QStringLiteral("/dev/ttyS0 (serial port): no permission (Permission denied); to fix: "
                            "join the group dialout (sudo usermod -aG dialout $USER), then log "
                            "out and in again"));
    view->ShowPort(3);  // opens
    QVERIFY(label->isHidden());
  }

  void AMissingDeviceTypedInIsSaidToBeMissing() {
    QWidget window;
    station::PortMap ports;
    auto* view = new PortsView(ports, &window);
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("ttyGone"));
    window.show();
    view->ShowPort(2);
    view->setCurrentText(gone);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(QString::fromStdString(ports.Device(2)), gone);
    QLabel* label = window.findChild<QLabel*>(QStringLiteral("lblPortDiagnosis"));
    QTRY_VERIFY(label->isVisible());
    QVERIFY2(label->text().startsWith(gone + QStringLiteral(" (serial port): missing")),
             qPrintable(label->text()));
    QVERIFY(label->text().endsWith(
        QStringLiteral("to fix: plug the tower in, or choose another port")));
  }

  void FollowsTowersPluggedInAndOut() {
    QWidget window;
    station::PortMap ports;
    auto* view = new PortsView(ports, &window);
    view->SetOpenCheck({});
    QTemporaryDir dev;
    view->WatchDevices({dev.path()}, ScanOf(dev.path()));
    const QString tower = dev.filePath(QStringLiteral("legousbtower0"));
    QCOMPARE(view->findText(tower), -1);
    QFile(tower).open(QIODevice::WriteOnly);  // plugged in
    QTRY_VERIFY(view->findText(tower) >= 0);
    QCOMPARE(view->currentText(), QStringLiteral("sim"));  // the device shown stays
    QFile::remove(tower);                                  // and out again
    QTRY_COMPARE(view->findText(tower), -1);
  }
};

}  // namespace tolle

QTEST_MAIN(tolle::PortsViewTest)
#include "ports_view_gui_test.moc"
