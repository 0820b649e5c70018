// Stepping through the editor's program on the built-in simulated brick: a click in the
// margin sets a breakpoint, Run stops there with the line marked, Step moves to the next line,
// Continue comes round to the breakpoint again, the Simulated Brick window shows the variables,
// Stop halts; on a real brick's port the margin and the controls are gone.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>

#include "window/frm_main.h"
#include "window/program_editor.h"
#include "window/scripted_dialogs.h"
#include "window/simbrick/frm_sim_brick.h"

namespace tolle {
namespace {

using testing::ScriptedDialogs;

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no widget named %s", name);
  return child;
}

// 0-based lines: 2 is the loop's first line, 3 its second.
constexpr const char* kCounting =
    "BeginOfTask(0)\n"
    "Loop(2,3)\n"
    "SumVar(1,2,1)\n"
    "SumVar(2,2,5)\n"
    "EndLoop()\n"
    "EndOfTask()\n";
constexpr int kFirst = 2, kSecond = 3;

class SteppingGuiTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void breakpointStepContinueAndStop() {
    QTemporaryDir folder;
    std::ofstream(folder.filePath(QStringLiteral("RCX.CFG")).toStdString(), std::ios::binary)
        << "0,1,0,0,0,0,\"\",\"\",\"\",\"\",\"\",\"\"\r\n";  // COM1, an RCX
    ScriptedDialogs dialogs;
    FrmMain window(Paths(folder.path().toStdString()), dialogs);
    window.show();
    auto* editor = Find<ProgramEditor>(window, "txtProgram");
    auto* run = Find<QPushButton>(window, "cmdRun");
    auto* step = Find<QPushButton>(window, "cmdStep");
    auto* cont = Find<QPushButton>(window, "cmdContinue");
    auto* stop = Find<QPushButton>(window, "cmdStop");
    auto* status = Find<QLabel>(window, "lblStepStatus");
    QVERIFY(editor->BreakpointMarginShown());
    QVERIFY(run->isVisible());
    QVERIFY(!run->isEnabled());  // nothing downloaded yet
    QCOMPARE(run->toolTip().isEmpty(), false);

    editor->setPlainText(QString::fromLatin1(kCounting));
    QTest::mouseClick(Find<QPushButton>(window, "cmdDownloadProgram"), Qt::LeftButton);
    QVERIFY(dialogs.asked.empty());
    QTRY_VERIFY(run->isEnabled());
    QVERIFY(step->isEnabled());
    QVERIFY(!cont->isEnabled());

    QWidget* margin = editor->Margin();
    QTest::mouseClick(margin, Qt::LeftButton, {}, QPoint(5, editor->LineTop(kFirst) + 3));
    QTest::mouseClick(run, Qt::LeftButton);
    QTRY_COMPARE(editor->StoppedLine(), kFirst);
    QCOMPARE(status->text(), QStringLiteral("Stopped at line 3 in task 0"));
    QVERIFY(cont->isEnabled());
    QVERIFY(stop->isEnabled());

    QTest::mouseClick(Find<QPushButton>(window, "cmdSimBrick"), Qt::LeftButton);
    auto* view = window.findChild<FrmSimBrick*>(QStringLiteral("frmSimBrick"));
    QVERIFY(view != nullptr);
    QTRY_COMPARE(Find<QLabel>(*view, "lblVar1")->text(), QStringLiteral("1: 0"));

    QTest::mouseClick(step, Qt::LeftButton);
    QTRY_COMPARE(editor->StoppedLine(), kSecond);
    QTRY_COMPARE(Find<QLabel>(*view, "lblVar1")->text(), QStringLiteral("1: 1"));
    QCOMPARE(Find<QLabel>(*view, "lblVar2")->text(), QStringLiteral("2: 0"));

    QTest::mouseClick(cont, Qt::LeftButton);
    QTRY_COMPARE(Find<QLabel>(*view, "lblVar2")->text(), QStringLiteral("2: 5"));
    QTRY_COMPARE(editor->StoppedLine(), kFirst);
    QCOMPARE(Find<QLabel>(*view, "lblVar1")->text(), QStringLiteral("1: 1"));

    QTest::mouseClick(stop, Qt::LeftButton);
    QCOMPARE(editor->StoppedLine(), -1);
    QVERIFY(!stop->isEnabled());
    QVERIFY(!cont->isEnabled());

    // A real brick's port: no margin, no stepping controls.
    Find<QComboBox>(window, "cmbComPort")->setCurrentIndex(1);
    QVERIFY(!editor->BreakpointMarginShown());
    QVERIFY(!run->isVisible());
    Find<QComboBox>(window, "cmbComPort")->setCurrentIndex(0);
    QVERIFY(editor->BreakpointMarginShown());
    QVERIFY(run->isVisible());
  }
};

}  // namespace
}  // namespace tolle

QTEST_MAIN(tolle::SteppingGuiTest)
#include "stepping_gui_test.moc"
