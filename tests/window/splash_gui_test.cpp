// The application icon is built into the program: the window icon in every size, and the
// splash shows it.
#include <QIcon>
#include <QLabel>
#include <QTest>

#include "window/frm_splash.h"

namespace tolle {

class SplashIconTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void TheIconComesInItsSizesAndTheSplashShowsIt() {
    const QIcon icon = ApplicationIcon();
    QCOMPARE(icon.availableSizes(), (QList<QSize>{{32, 32}, {64, 64}, {128, 128}, {256, 256}}));
    QVERIFY(!icon.pixmap(32, 32).isNull());
    FrmSplash splash;
    splash.show();
    auto* logo = splash.findChild<QLabel*>(QStringLiteral("imgLogo"));
    QVERIFY(logo != nullptr);
    QCOMPARE(logo->pixmap().size(), QSize(128, 128));
  }
};

}  // namespace tolle

QTEST_MAIN(tolle::SplashIconTest)
#include "splash_gui_test.moc"
