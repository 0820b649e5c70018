// The main window's panel buttons: each opens its window once and shows it again later; the
// test panel hides the main window until Back. Direct control here uses the computer's own
// gamepad support (none is plugged in), so the test also shows that it starts and ends cleanly.
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/fake_brick.h"
#include "window/frm_main.h"
#include "window/panels/frm_direct_control.h"
#include "window/panels/frm_music_maker.h"
#include "window/panels/frm_rcx_test.h"
#include "window/scripted_dialogs.h"

namespace tolle {

class PanelsMainTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void buttonsOpenThePanels() {
    QTemporaryDir folder;
    testing::ScriptedDialogs dialogs;
    testing::FakeBrick brick;
    FrmMain main(Paths(folder.path().toStdString()), dialogs, &brick);
    main.show();
    const auto click = [&main](const char* name) {
      auto* button = main.findChild<QPushButton*>(QString::fromLatin1(name));
      QVERIFY(button != nullptr);
      QVERIFY(button->isEnabled());
      button->click();
    };

    click("cmdTestPanel");
    auto* test = main.findChild<FrmRCXTest*>(QStringLiteral("frmRCXTest"));
    QVERIFY(test != nullptr);
    QVERIFY(test->isVisible());
    QVERIFY(!main.isVisible());
    test->findChild<QPushButton*>(QStringLiteral("cmdBack"))->click();
    QVERIFY(main.isVisible());
    QVERIFY(!test->isVisible());
    click("cmdTestPanel");
    QCOMPARE(main.findChildren<FrmRCXTest*>().size(), 1);  // the same window again

    test->close();  // from the window manager: as Back
    QVERIFY(main.isVisible());
    click("cmdDirect");
    auto* direct = main.findChild<FrmDirectControl*>(QStringLiteral("frmDirectControl"));
    QVERIFY(direct != nullptr && direct->isVisible());
    QVERIFY(main.isVisible());
    click("cmdMusic");
    auto* music = main.findChild<FrmMusicMaker*>(QStringLiteral("frmMusicMaker"));
    QVERIFY(music != nullptr && music->isVisible());
    direct->close();
    click("cmdDirect");
    QVERIFY(direct->isVisible());
    QCOMPARE(main.findChildren<FrmDirectControl*>().size(), 1);
  }
};

}  // namespace tolle

QTEST_MAIN(tolle::PanelsMainTest)
#include "panels_main_gui_test.moc"
