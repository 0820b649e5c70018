/*
 * Runs the brick debug console window, with every decision left to console_. The constructor
 * builds the controls and wires them up. Open opens the console with the current link set-up and
 * shows the window. OnSend sends the combo's text and records the result and history. OnTextEdited
 * shows the syntax tip for what is typed. The sending_ flag spans each send, because events keep
 * running while it waits. The tip lookup and closing the window both check that flag and stand
 * aside until the send returns.
 */
#include "window/data/frm_rcx_debug.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "station/data_tool_texts.h"
#include "window/dialog_service.h"

namespace tolle {
namespace {

namespace t = station::text;

// Every label made here gets an object name, so it can be told apart by name. Its text goes
// through ToQString, so it is read as UTF-8.
QLabel* Named(QWidget* parent, const char* name, std::string_view text) {
  auto* label = new QLabel(ToQString(text), parent);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

}  // namespace

// Qt::Window makes this a top-level window even when it has a parent. lblResult_ and
// lblCommandTip_ start empty.
FrmRCXDebug::FrmRCXDebug(Language& lang, std::function<LinkSetup()> linkSetup,
                         std::function<void()> back, QWidget* parent)
    : QWidget(parent, Qt::Window),
      console_(lang),
      linkSetup_(std::move(linkSetup)),
      back_(std::move(back)),
      cmbCommand_(new QComboBox(this)),
      cmdSend_(new QPushButton(ToQString(t::kDebugSend), this)),
      lblResult_(Named(this, "lblResult", "")),
      lblCommandTip_(Named(this, "lblCommandTip", "")) {
  setObjectName(QStringLiteral("frmRCXDebug"));
  setWindowTitle(ToQString(t::kDebugCaption));
  cmbCommand_->setObjectName(QStringLiteral("cmbCommand"));
  cmbCommand_->setEditable(true);
  // Pressing Enter adds nothing to the list on its own. Only OnSend inserts a line, and only after
  // a send that reached the brick.
  cmbCommand_->setInsertPolicy(QComboBox::NoInsert);
  // What is typed is what is sent: no entry of the list is filled in behind the typing.
  cmbCommand_->setCompleter(nullptr);
  cmbCommand_->setMinimumWidth(360);
  cmdSend_->setObjectName(QStringLiteral("cmdSend"));
  cmdSend_->setToolTip(ToQString(t::kDebugSendTip));
  auto* cmdExit = new QPushButton(ToQString(t::kDebugBack), this);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  cmdExit->setToolTip(ToQString(t::kDebugBackTip));
  lblResult_->setFrameShape(QFrame::Panel);
  lblResult_->setFrameShadow(QFrame::Sunken);
  lblResult_->setMinimumWidth(80);
  lblCommandTip_->setStyleSheet(QStringLiteral("color: navy;"));
  // The tip stays hidden until OnTextEdited finds one for the typed text.
  lblCommandTip_->hide();
  QLabel* label1 = Named(this, "Label1", t::kDebugLive);
  label1->setWordWrap(true);
  label1->setStyleSheet(QStringLiteral("color: darkred;"));
  QLabel* label4 = Named(this, "Label4", t::kDebugWarning);

  auto* grid = new QGridLayout;
  grid->addWidget(Named(this, "Label2", t::kDebugCommandLabel), 0, 0);
  grid->addWidget(cmbCommand_, 0, 1);
  grid->addWidget(cmdSend_, 0, 2);
  grid->addWidget(lblCommandTip_, 1, 1, 1, 2);
  grid->addWidget(Named(this, "Label3", t::kDebugResultLabel), 2, 0, 1, 1);
  grid->addWidget(lblResult_, 2, 1, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label1);
  layout->addLayout(grid);
  layout->addWidget(label4);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdExit);
  layout->addLayout(bottom);

  connect(cmdSend_, &QPushButton::clicked, this, &FrmRCXDebug::OnSend);
  // Enter in the edit and the Send button take the same path, so both pass the sending_ guard.
  connect(cmbCommand_->lineEdit(), &QLineEdit::returnPressed, this, &FrmRCXDebug::OnSend);
  connect(cmbCommand_, &QComboBox::editTextChanged, this, &FrmRCXDebug::OnTextEdited);
  connect(cmdExit, &QPushButton::clicked, this, &FrmRCXDebug::OnBack);
}

void FrmRCXDebug::Open() {
  // linkSetup_ is read each time the console is opened, so it follows the settings as they stand
  // then. After OnBack has closed the console, the next Open reopens it.
  if (!console_.IsOpen()) console_.Open(linkSetup_());
  show();
  raise();
  activateWindow();
  cmbCommand_->setFocus();
}

void FrmRCXDebug::OnSend() {
  // A second press while the first send waits on the brick would find the link busy.
  if (sending_) return;
  sending_ = true;
  cmdSend_->setEnabled(false);
  // The flag and the button are restored before the outcome is looked at, so both return paths
  // leave Send usable again.
  const station::SendOutcome outcome = console_.Send(cmbCommand_->currentText().toStdString());
  cmdSend_->setEnabled(true);
  sending_ = false;
  // With no command or no brick, the result, the history and the typed text all stay as they were.
  if (outcome == station::SendOutcome::kNoCommand || outcome == station::SendOutcome::kNoBrick) {
    return;
  }
  lblResult_->setText(ToQString(console_.LastResult()));
  // The line just sent is the front of the history. Inserting it at index 0 keeps the combo newest
  // first.
  cmbCommand_->insertItem(0, ToQString(console_.History().front()));
  // Clearing the text fires editTextChanged, so OnTextEdited runs with an empty line now that
  // sending_ is false. The hide that follows removes any tip it showed.
  cmbCommand_->setEditText(QString());
  lblCommandTip_->hide();
  cmbCommand_->setFocus();
}

void FrmRCXDebug::OnTextEdited(const QString& text) {
  // The lookup runs through the dispatcher, which a send in progress is using.
  if (sending_) return;
  // When no tip is found, the label is emptied and hidden.
  const std::optional<std::string> tip = console_.CommandTip(text.toStdString());
  lblCommandTip_->setText(tip ? ToQString(*tip) : QString());
  lblCommandTip_->setVisible(tip.has_value());
}

// The window is hidden, not closed, so closeEvent does not run. The console is closed and back_ is
// called here instead.
void FrmRCXDebug::OnBack() {
  hide();
  console_.Close();
  if (back_) back_();
}

void FrmRCXDebug::closeEvent(QCloseEvent* event) {
  // The send in progress finishes with the console's modes; the window closes after it.
  if (sending_) {
    // The close is refused while a send is running, so the window stays open and must be closed
    // again afterwards.
    event->ignore();
    return;
  }
  // Closing from the title bar closes the console and returns to the main window, just as OnBack
  // does.
  console_.Close();
  if (back_) back_();
  QWidget::closeEvent(event);
}

}  // namespace tolle
