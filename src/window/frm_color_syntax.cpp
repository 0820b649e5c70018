/*
 * Shows the syntax colours as clickable labels, each drawn in its own text colour over the chosen
 * background colour. A release of the mouse button on a label opens the colour dialog and repaints
 * all labels. Changes stay in colors_ until OK, which turns each colour into decimal text, passes
 * the list to onAccepted and closes the window. Cancel simply closes it, and WA_DeleteOnClose then
 * deletes it.
 */
#include "window/frm_color_syntax.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "window/dialog_service.h"
#include "window/qt_colors.h"
#include "window/texts.h"

namespace tolle {

FrmColorSyntax::FrmColorSyntax(const StationSettings& settings, DialogService& dialogs,
                               QWidget* parent)
    : QWidget(parent, Qt::Window), dialogs_(dialogs) {
  setObjectName(QStringLiteral("frmColorSyntax"));
  setWindowTitle(ToQString(text::kColorSyntaxCaption));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new QGridLayout(this);
  auto* hint = new QLabel(ToQString(text::kColorSyntaxHint), this);
  grid->addWidget(hint, 0, 0, 1, 2);
  // Labels are placed two per row starting at row 1. With six colours they fill rows 1 to 3, and
  // the buttons take row 4.
  for (int i = 0; i < kColorCount; ++i) {
    colors_[static_cast<size_t>(i)] = ShownColor(settings, static_cast<ColorIndex>(i));
    const text::ControlText& label = text::kColorLabels[i];
    auto* widget = new QLabel(ToQString(label.caption), this);
    widget->setObjectName(ToQString(label.name));
    widget->setAutoFillBackground(true);
    widget->setMargin(6);
    widget->setCursor(Qt::PointingHandCursor);
    // Clicks are caught by this window's event filter, because a QLabel has no clicked signal.
    widget->installEventFilter(this);
    labels_[static_cast<size_t>(i)] = widget;
    grid->addWidget(widget, 1 + i / 2, i % 2);
  }
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(ToQString(text::kOk), this);
  ok->setObjectName(QStringLiteral("cmdOk"));
  auto* cancel = new QPushButton(ToQString(text::kCancel), this);
  cancel->setObjectName(QStringLiteral("cmdCancel"));
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, 4, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, &FrmColorSyntax::Accept);
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  Paint();
}

// All labels share the background colour. The background label draws its text in the text colour
// instead of its own, which would be invisible against itself.
void FrmColorSyntax::Paint() {
  const QColor background = colors_[kColorBackground];
  for (int i = 0; i < kColorCount; ++i) {
    QPalette palette = labels_[static_cast<size_t>(i)]->palette();
    palette.setColor(QPalette::Window, background);
    const int textIndex = i == kColorBackground ? kColorText : i;
    palette.setColor(QPalette::WindowText, colors_[static_cast<size_t>(textIndex)]);
    labels_[static_cast<size_t>(i)]->setPalette(palette);
  }
}

void FrmColorSyntax::ChooseColor(int index) {
  // An empty optional means the dialog was cancelled, and the colour stays as it was.
  const auto chosen = dialogs_.Color(this, colors_[static_cast<size_t>(index)]);
  if (!chosen) return;
  colors_[static_cast<size_t>(index)] = *chosen;
  Paint();
}

bool FrmColorSyntax::eventFilter(QObject* watched, QEvent* event) {
  // Only the release is handled, so one click opens one dialog. Returning true stops the label
  // from seeing the event.
  if (event->type() == QEvent::MouseButtonRelease) {
    for (int i = 0; i < kColorCount; ++i) {
      if (watched == labels_[static_cast<size_t>(i)]) {
        ChooseColor(i);
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FrmColorSyntax::Accept() {
  std::array<std::string, kColorCount> entries;
  // Each colour becomes the decimal form of its ToValue integer.
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = std::to_string(ToValue(colors_[i]));
  if (onAccepted) onAccepted(entries);
  close();
}

}  // namespace tolle
