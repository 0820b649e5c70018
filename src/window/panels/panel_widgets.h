// Small helpers the panels build their controls with: a control gets its name (the name of
// a control array's member is the array's name, "_" and its index), caption and tooltip.
#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <string_view>

#include "window/dialog_service.h"
#include "window/texts.h"

namespace tolle::panels {

// "name_index".
inline QString Indexed(std::string_view name, int index) {
  return ToQString(name) + QLatin1Char('_') + QString::number(index);
}

template <typename W>
W* Named(W* widget, const QString& name, std::string_view tooltip = {}) {
  widget->setObjectName(name);
  if (!tooltip.empty()) widget->setToolTip(ToQString(tooltip));
  return widget;
}

inline QPushButton* MakeButton(const text::ControlText& control, QWidget* parent) {
  return Named(new QPushButton(ToQString(control.caption), parent), ToQString(control.name),
               control.tooltip);
}

// Paints the widget's back in colour; an invalid colour gives back the system's own.
void PaintBack(QWidget* widget, const QColor& colour);

}  // namespace tolle::panels
