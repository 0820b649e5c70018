/*
 * Connects the Qt-free interface of serial_tower.h to Qt: towers are SerialTransport objects,
 * ports come from QSerialPortInfo, jobs run on QThreads, and restoring lines on signals is handed
 * to RestoreLinesOnSignals. SerialRuntime creates a QCoreApplication only when none exists, and
 * deletes only the one it made.
 */
#include "brick/serial/serial_tower.h"

#include <QCoreApplication>
#include <QSerialPortInfo>
#include <QThread>
#include <memory>

#include "brick/serial/line_settings.h"
#include "brick/serial/serial_transport.h"

namespace tolle::serial {

std::unique_ptr<link::Transport> MakeSerialTower(const std::string& device) {
  return std::make_unique<SerialTransport>(device);
}

std::vector<std::string> FoundSerialPorts() {
  std::vector<std::string> ports;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    ports.push_back(info.systemLocation().toStdString());
  }
  return ports;
}

void RunOnSerialThreads(std::vector<std::function<void()>>& jobs) {
  std::vector<std::unique_ptr<QThread>> threads;
  for (auto& job : jobs) {
    // QThread::create wraps each job; all threads start before any is waited on, and unique_ptr
    // keeps each alive until its wait has returned.
    threads.emplace_back(QThread::create(job));
    threads.back()->start();
  }
  for (auto& thread : threads) thread->wait();
}

void PutLinesBackOnSignals() {
  RestoreLinesOnSignals();
}

SerialRuntime::SerialRuntime(int& argc, char** argv) {
  // application_ stays null when an application already exists, so the destructor deletes null and
  // leaves the program's own application alone.
  if (QCoreApplication::instance() == nullptr) application_ = new QCoreApplication(argc, argv);
}

SerialRuntime::~SerialRuntime() {
  delete static_cast<QCoreApplication*>(application_);
}

}  // namespace tolle::serial
