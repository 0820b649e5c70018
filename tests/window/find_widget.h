// Finding a window's control by its name (objectName) in a GUI test: a missing one ends the
// test at once with its name, rather than failing later on a null pointer.
#pragma once

#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace tolle::testing {

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no widget named %s", name);
  return child;
}

}  // namespace tolle::testing
