/*
 * Builds a small results window holding one frame with the value read by Poll. The frame stays
 * hidden until ShowPoll reveals it, writes the number and fixes the window's size.
 */
#include "window/data/frm_data_results.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "station/data_tool_texts.h"
#include "window/dialog_service.h"

namespace tolle {

FrmDataResults::FrmDataResults(QWidget* parent)
    : QWidget(parent, Qt::Window), fraPoll_(new QFrame(this)), lblPollResult_(new QLabel(this)) {
  setObjectName(QStringLiteral("frmDataResults"));
  setWindowTitle(ToQString(station::text::kDataResultsCaption));
  fraPoll_->setObjectName(QStringLiteral("fraPoll"));
  fraPoll_->setFrameShape(QFrame::StyledPanel);
  lblPollResult_->setObjectName(QStringLiteral("lblPollResult"));
  lblPollResult_->setMinimumWidth(60);
  lblPollResult_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* row = new QHBoxLayout(fraPoll_);
  row->addWidget(new QLabel(ToQString(station::text::kPollResultLabel), fraPoll_));
  row->addWidget(lblPollResult_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraPoll_);
  // Hidden until the first ShowPoll, so an unused window shows no empty value.
  fraPoll_->hide();
}

void FrmDataResults::ShowPoll(int16_t value) {
  fraPoll_->show();
  lblPollResult_->setText(QString::number(value));
  // The size is recomputed on each call: the size hint, widened to at least 220 pixels. For
  // example, a hint of 150×40 becomes a fixed 220×40.
  setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
}

}  // namespace tolle
