// The "RCX Datalog" window frmDatalog: the datalog one entry per line in lstDatalog, a plot of
// the values by entry with one line per logged source, and "Export CSV..." of the entries.
//
// The window belongs to the main window and is made on first use (Of); each LoadData replaces
// what it shows.
#pragma once

#include <QWidget>
#include <vector>

#include "shared/brick_control.h"

class QChart;
class QChartView;
class QListWidget;
class QPushButton;

namespace tolle {

class DialogService;

class FrmDatalog : public QWidget {
  Q_OBJECT
 public:
  FrmDatalog(QWidget& owner, DialogService& dialogs);

  // The owner's datalog window, made the first time it is asked for.
  static FrmDatalog& Of(QWidget& owner, DialogService& dialogs);

  // Shows the entries 0 to giDatalogLast, which is the last index of vData.
  void LoadData(const std::vector<DatalogEntry>& vData);

  const std::vector<DatalogEntry>& Entries() const { return entries_; }

 private:
  void ShowPlot();
  void OnExportCsv();

  DialogService& dialogs_;
  std::vector<DatalogEntry> entries_;
  QListWidget* lstDatalog_;
  QChart* chart_;
  QChartView* chtDatalog_;
  QPushButton* cmdExportCsv_;
};

}  // namespace tolle
