// The splash window shown before the main window: it gives way after 4000 ms, on a key press
// or on a click.
#pragma once

#include <QTimer>
#include <QWidget>

class QIcon;

namespace tolle {

// The application icon in its sizes (the window icon; the splash shows it large).
QIcon ApplicationIcon();

class FrmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit FrmSplash(QWidget* parent = nullptr);

 Q_SIGNALS:
  // The splash is done; it has closed itself.
  void Finished();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void Hide();
  QTimer tmrHide_;
  bool done_ = false;
};

}  // namespace tolle
