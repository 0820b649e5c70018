// The statistics window frmTransStatistics: one of the link's two retransmission tables, twelve
// rows in two columns, and "Refresh every second", which reads the table again from the link's
// own counters (nothing is sent to the brick).
#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "shared/brick_control.h"

class QCheckBox;
class QLabel;

namespace tolle {

class FrmTransStatistics : public QWidget {
  Q_OBJECT
 public:
  // Reads a table anew: the short-term one when asked with true. Nothing when it cannot be read.
  using Source = std::function<std::optional<RetransmitStats>(bool shortTerm)>;

  explicit FrmTransStatistics(Source source, QWidget* parent = nullptr);

  // Fills the caption and the rows from the table; does not show the window.
  void LoadStatistics(const RetransmitStats& stats, bool shortTerm);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void OnRefresh();

  Source source_;
  bool shortTerm_ = true;
  std::array<QLabel*, 12> lblDim1_{};
  std::array<QLabel*, 12> lblDim2_{};
  QCheckBox* chkRefresh_ = nullptr;
  QTimer tmrRefresh_;
};

}  // namespace tolle
