/*
 * Builds the memory-map window and fills it from a brick's map. The constructor builds two tab
 * widgets once, RCX pages sized from kRcxMemMap and a CyberMaster page sized from
 * kCyberMasterMemMap, and shows only the RCX one. LoadMemMap leaves the interpretation to
 * station::ViewMemMap. It then shows exactly one of the tab widgets, writes all ten value labels
 * and sets the memory bar. Close only hides the window, so the same widgets are reused for the
 * next load.
 */
#include "window/data/frm_mem_map.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "station/data_tool_texts.h"
#include "station/memory_map.h"
#include "window/dialog_service.h"

namespace tolle {
namespace {

namespace t = station::text;

// The fixed-pitch font keeps the address text lined up under its column headings. Top-left
// alignment stops short text from being centred in its cell.
QLabel* Fixed(QWidget* parent, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// One number per program slot, one per line: rows 3 gives "0\n1\n2", and rows 0 gives an empty
// string.
QString RowHeadings(size_t rows) {
  QStringList lines;
  for (size_t r = 0; r < rows; ++r) lines << QString::number(r);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace

// Members are initialised in their declaration order, which this list follows. Figure is a member
// function but needs only the QWidget base, which is already built. label1_ shows the "none
// returned" text until a load.
FrmMemMap::FrmMemMap(QWidget* parent)
    : QWidget(parent, Qt::Window),
      label1_(new QLabel(ToQString(t::kNoneReturned), this)),
      ssRCXTab_(new QTabWidget(this)),
      ssCyberTab_(new QTabWidget(this)),
      lblSub1_(Fixed(this)),
      lblJob1_(Fixed(this)),
      lblLog_(Figure("lblLog")),
      lblCurrentLog_(Figure("lblCurrentLog")),
      lblMemUsed_(Figure("lblMemUsed")),
      lblMemTop_(Figure("lblMemTop")),
      lblSub2_(Fixed(this)),
      lblJob2_(Fixed(this)),
      cyberUsed_(Figure("CyberUsed")),
      cyberTop_(Figure("CyberTop")),
      pbrMemory_(new QProgressBar(this)) {
  setObjectName(QStringLiteral("frmMemMap"));
  setWindowTitle(ToQString(t::kMemMapCaption));
  label1_->setObjectName(QStringLiteral("Label1"));
  lblSub1_->setObjectName(QStringLiteral("lblSub1"));
  lblJob1_->setObjectName(QStringLiteral("lblJob1"));
  lblSub2_->setObjectName(QStringLiteral("lblSub2"));
  lblJob2_->setObjectName(QStringLiteral("lblJob2"));
  ssRCXTab_->setObjectName(QStringLiteral("ssRCXTab"));
  ssCyberTab_->setObjectName(QStringLiteral("ssCyberTab"));
  pbrMemory_->setObjectName(QStringLiteral("pbrMemory"));
  // The unknown state is a 0-to-1 range at 0 with the unknown text, the same fallback LoadMemMap
  // uses.
  pbrMemory_->setRange(0, 1);
  pbrMemory_->setValue(0);
  pbrMemory_->setFormat(ToQString(t::kMemoryBarUnknown));

  const MemMapLayout& rcx = kRcxMemMap;
  // The row count is count divided by perSlot, in integers: for example a count of 40 with 8 per
  // slot gives 5 rows. perSlot must not be 0.
  ssRCXTab_->addTab(RangePage(lblSub1_, rcx.subs.perSlot, rcx.subs.count / rcx.subs.perSlot),
                    ToQString(t::kSubTab));
  ssRCXTab_->addTab(RangePage(lblJob1_, rcx.jobs.perSlot, rcx.jobs.count / rcx.jobs.perSlot),
                    ToQString(t::kJobTab));
  auto* other = new QWidget(this);
  auto* otherForm = new QFormLayout(other);
  otherForm->addRow(ToQString(t::kLogLabel), lblLog_);
  otherForm->addRow(ToQString(t::kCurrentLogLabel), lblCurrentLog_);
  otherForm->addRow(ToQString(t::kMemUsedLabel), lblMemUsed_);
  otherForm->addRow(ToQString(t::kMemTopLabel), lblMemTop_);
  ssRCXTab_->addTab(other, ToQString(t::kOtherInfoTab));

  const MemMapLayout& cyber = kCyberMasterMemMap;
  auto* cyberPage = new QWidget(this);
  auto* cyberForm = new QFormLayout(cyberPage);
  // The CyberMaster ranges get a single row, so RangePage adds no row headings for them.
  cyberForm->addRow(ToQString(t::kSubTab), RangePage(lblSub2_, cyber.subs.perSlot, 1));
  cyberForm->addRow(ToQString(t::kJobTab), RangePage(lblJob2_, cyber.jobs.perSlot, 1));
  cyberForm->addRow(ToQString(t::kMemUsedLabel), cyberUsed_);
  cyberForm->addRow(ToQString(t::kMemTopLabel), cyberTop_);
  ssCyberTab_->addTab(cyberPage, ToQString(t::kCyberTab));
  // Hidden until a load reports a map that is not an RCX one.
  ssCyberTab_->hide();

  auto* cmdExit = new QPushButton(ToQString(t::kClose), this);
  cmdExit->setObjectName(QStringLiteral("cmdExit"));
  cmdExit->setToolTip(ToQString(t::kCloseTip));
  // Hiding rather than closing keeps the window and its contents for the next LoadMemMap.
  connect(cmdExit, &QPushButton::clicked, this, &QWidget::hide);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(ToQString(t::kErrorCodeLabel), this));
  top->addWidget(label1_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(ssRCXTab_, 1);
  layout->addWidget(ssCyberTab_, 1);
  layout->addWidget(pbrMemory_);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdExit);
  layout->addLayout(bottom);
}

QLabel* FrmMemMap::Figure(const char* name) {
  auto* label = new QLabel(this);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// A range under its column headings, beside its row headings (one row per program slot).
QWidget* FrmMemMap::RangePage(QLabel* range, size_t columns, size_t rows) {
  auto* page = new QWidget(this);
  auto* grid = new QGridLayout(page);
  // The column headings sit at row 0, column 1, above the range at row 1, column 1; the row
  // headings, when present, fill row 1, column 0.
  grid->addWidget(Fixed(page, ToQString(station::MemMapHeadings(columns))), 0, 1);
  if (rows > 1) grid->addWidget(Fixed(page, RowHeadings(rows)), 1, 0);
  grid->addWidget(range, 1, 1);
  // The empty row 2 and column 2 take up the spare space, so the headings and the range stay
  // packed at the top left.
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(2, 1);
  return page;
}

void FrmMemMap::LoadMemMap(const std::vector<int16_t>& map, BrickKind kind) {
  // All parsing of the raw map, including which kind of brick it comes from, happens in
  // ViewMemMap; the window only copies strings out.
  const station::MemMapView view = station::ViewMemMap(map, kind);
  label1_->setText(ToQString(view.errorCode));
  ssRCXTab_->setVisible(view.rcx);
  ssCyberTab_->setVisible(!view.rcx);
  // All ten labels are written on each load, those of the hidden tab widget too, so switching
  // kinds never leaves old text behind.
  for (auto [label, text] :
       {std::pair{lblSub1_, &view.sub1}, std::pair{lblJob1_, &view.job1},
        std::pair{lblLog_, &view.log}, std::pair{lblCurrentLog_, &view.currentLog},
        std::pair{lblMemUsed_, &view.memUsed}, std::pair{lblMemTop_, &view.memTop},
        std::pair{lblSub2_, &view.sub2}, std::pair{lblJob2_, &view.job2},
        std::pair{cyberUsed_, &view.cyberUsed}, std::pair{cyberTop_, &view.cyberTop}}) {
    label->setText(ToQString(*text));
  }
  // The bar is drawn only when both figures exist. The format's arguments are used, top and a
  // whole-number percent: for example 1500 of 6000 gives 25.
  if (view.barUsed && view.barTop) {
    pbrMemory_->setRange(0, *view.barTop);
    pbrMemory_->setValue(*view.barUsed);
    pbrMemory_->setFormat(ToQString(t::kMemoryBarFormat)
                              .arg(*view.barUsed)
                              .arg(*view.barTop)
                              .arg(*view.barUsed * 100 / *view.barTop));
  } else {
    // Resets to the constructor's unknown state, so a load without figures clears the previous
    // bar.
    pbrMemory_->setRange(0, 1);
    pbrMemory_->setValue(0);
    pbrMemory_->setFormat(ToQString(t::kMemoryBarUnknown));
  }
}

}  // namespace tolle
