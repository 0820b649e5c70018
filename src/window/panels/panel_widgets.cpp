/*
 * Paints a widget's back in a given colour, or, for an invalid colour, gives the widget the
 * default palette and stops filling its background.
 */
#include "window/panels/panel_widgets.h"

#include <QPalette>

namespace tolle::panels {

void PaintBack(QWidget* widget, const QColor& colour) {
  if (!colour.isValid()) {
    widget->setPalette(QPalette());
    widget->setAutoFillBackground(false);
    return;
  }
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Button, colour);
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

}  // namespace tolle::panels
