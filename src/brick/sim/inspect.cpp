/*
 * Serves a text console that looks into a SimBrick and adjusts it. Inspect splits the command into
 * words and matches the first word; for most commands it also checks the word count and the
 * argument ranges. It then returns a report built by one of the formatters, or calls a setter and
 * returns "ok". A command that matches nothing is echoed back as unknown, followed by the help
 * text.
 */
#include "brick/sim/inspect.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace tolle::sim {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (j > i) words.push_back(line.substr(i, j - i));
    i = j;
  }
  return words;
}

bool Number(std::string_view text, int& out) {
  // Decimal only, with an optional minus sign; the whole word must be used, so "12x" and "0x10"
  // both fail.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::string Hex4(int value) {
  char buffer[8];
  // Masks to 16 bits first, so -1 prints as FFFF and the result always has four digits.
  std::snprintf(buffer, sizeof buffer, "%04X", value & 0xFFFF);
  return buffer;
}

std::string Variables(const SimBrick& b) {
  std::ostringstream out;
  for (int v = 0; v < BrickState::kVariables; ++v)
    out << "var " << v << " = " << b.Variable(v) << '\n';
  return out.str();
}

std::string Motors(const SimBrick& b) {
  // Indexed by the MotorMode value, in the enum's order: float, off, on.
  static constexpr const char* kModes[] = {"float", "off", "on"};
  std::ostringstream out;
  for (int m = 0; m < BrickState::kOutputs; ++m) {
    const Motor& motor = b.State().motors[static_cast<size_t>(m)];
    // Outputs are labelled A to C.
    out << "motor " << static_cast<char>('A' + m) << ": " << kModes[static_cast<int>(motor.mode)]
        << (motor.forward ? " forward" : " reverse") << " power " << int{motor.power} << " status "
        << int{motor.Status()} << '\n';
  }
  return out.str();
}

std::string Sensors(const SimBrick& b) {
  std::ostringstream out;
  for (int s = 0; s < BrickState::kSensors; ++s) {
    const Sensor& sensor = b.State().sensors[static_cast<size_t>(s)];
    // Sensors are shown numbered 1 to 3, the same numbers the raw and rotate commands take.
    out << "sensor " << s + 1 << ": type " << sensor.Type() << " mode "
        << static_cast<int>(sensor.Mode()) << " slope " << sensor.Slope() << " raw " << sensor.Raw()
        << " value " << sensor.Value() << '\n';
  }
  return out.str();
}

std::string Timers(const SimBrick& b) {
  std::ostringstream out;
  for (int t = 0; t < BrickState::kTimers; ++t) {
    out << "timer " << t << " = " << b.State().TimerValue(t) << '\n';
  }
  return out.str();
}

std::string Misc(const SimBrick& b) {
  const BrickState& s = b.State();
  const int watch = s.WatchMinutes();
  std::ostringstream out;
  // The watch minutes are zero-padded, so 605 prints as 10:05; the display number is marked only
  // when it names a variable.
  out << "clock ms = " << s.nowMicros / 1000 << '\n'
      << "program slot = " << s.currentSlot << '\n'
      << "message = " << int{s.message} << '\n'
      << "watch = " << watch / 60 << ':' << (watch % 60 < 10 ? "0" : "") << watch % 60 << '\n'
      << "display = " << s.displayNumber << (s.displaySource == kSrcVariable ? " (variable)" : "")
      << '\n'
      << "ir power = " << (s.irPower == 0 ? "short" : "long") << '\n'
      << "power down minutes = " << int{s.powerDownMinutes} << '\n'
      << "powered = " << (s.poweredOn ? "on" : "off") << '\n'
      << "firmware = " << (b.FirmwareRunning() ? "running" : "absent") << '\n'
      << "battery mV = " << s.batteryMillivolts << '\n';
  return out.str();
}

std::string Tasks(const SimBrick& b) {
  std::ostringstream out;
  out << "running tasks:";
  for (int t = 0; t < Vm::kMaxTasks; ++t) {
    if (b.Tasks().Running(t)) out << ' ' << t;
  }
  out << '\n';
  return out.str();
}

std::string Programs(const SimBrick& b) {
  const ProgramStore& p = b.State().programs;
  std::ostringstream out;
  for (int slot = 0; slot < p.Limits().slots; ++slot) {
    // Within a slot, subroutines are listed before tasks.
    for (BodyKind kind : {BodyKind::kSub, BodyKind::kTask}) {
      const int count = kind == BodyKind::kSub ? p.Limits().subsPerSlot : p.Limits().tasksPerSlot;
      for (int n = 0; n < count; ++n) {
        if (!p.Defined(slot, kind, n)) continue;
        out << "slot " << slot << (kind == BodyKind::kSub ? " sub " : " task ") << n << ": "
            << p.Body(slot, kind, n).size() << " bytes at " << Hex4(p.Address(slot, kind, n))
            << '\n';
      }
    }
  }
  const std::string text = out.str();
  // When no slot has a defined body, the reply is "no programs".
  return text.empty() ? "no programs\n" : text;
}

std::string MemoryMap(const SimBrick& b) {
  std::ostringstream out;
  const auto words = b.MemoryMap();
  for (size_t i = 0; i < words.size(); ++i) {
    // Ten words per line, and the last line ends with a newline even when it is short; an empty
    // map gives an empty string.
    out << Hex4(words[i]) << ((i % 10 == 9 || i + 1 == words.size()) ? '\n' : ' ');
  }
  return out.str();
}

std::string DatalogText(const SimBrick& b) {
  std::ostringstream out;
  const auto entries = b.DatalogEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    // Entries are numbered from 0 in the order DatalogEntries returns them.
    out << "entry " << i << ": type " << int{entries[i].type} << " value " << entries[i].value
        << '\n';
  }
  return out.str();
}

std::string Sounds(const SimBrick& b) {
  std::ostringstream out;
  for (const SoundEvent& e : b.State().sounds) {
    out << "at " << e.timeMs << " ms: ";
    if (e.kind == SoundEvent::Kind::kTone) {
      out << "tone " << e.frequency << " Hz for " << int{e.duration} << "/100 s\n";
    } else {
      out << "system sound " << int{e.sound} << '\n';
    }
  }
  const std::string text = out.str();
  return text.empty() ? "no sounds\n" : text;
}

constexpr std::string_view kHelp =
    "commands: vars | var N | motors | sensors | timers | state | tasks | programs | memmap |\n"
    "          datalog | sounds | dump | raw SENSOR VALUE (sensor 1-3) | rotate SENSOR STEPS |\n"
    "          battery MILLIVOLTS | poweron | help\n";

}  // namespace

std::string Inspect(SimBrick& brick, std::string_view command) {
  const auto w = Words(command);
  if (w.empty()) return "";
  const std::string_view name = w[0];
  int a = 0;
  int b = 0;
  // vars and var check their word count, while the report commands from motors to dump ignore any
  // extra words.
  if (name == "vars" && w.size() == 1) return Variables(brick);
  // A variable number outside 0..31 falls through to the unknown-command reply.
  if (name == "var" && w.size() == 2 && Number(w[1], a) && a >= 0 && a < BrickState::kVariables) {
    std::string out = std::to_string(brick.Variable(a));
    out += '\n';
    return out;
  }
  if (name == "motors") return Motors(brick);
  if (name == "sensors") return Sensors(brick);
  if (name == "timers") return Timers(brick);
  if (name == "state") return Misc(brick);
  if (name == "tasks") return Tasks(brick);
  if (name == "programs") return Programs(brick);
  if (name == "memmap") return MemoryMap(brick);
  if (name == "datalog") return DatalogText(brick);
  if (name == "sounds") return Sounds(brick);
  // dump joins most of the reports but leaves out memmap and datalog.
  if (name == "dump") {
    return Misc(brick) + Tasks(brick) + Programs(brick) + Variables(brick) + Timers(brick) +
           Motors(brick) + Sensors(brick) + Sounds(brick);
  }
  // Sensor numbers 1 to 3 become indexes 0 to 2; the value is passed on without a range check.
  if (name == "raw" && w.size() == 3 && Number(w[1], a) && Number(w[2], b) && a >= 1 && a <= 3) {
    brick.SetSensorRaw(a - 1, b);
    return "ok\n";
  }
  if (name == "rotate" && w.size() == 3 && Number(w[1], a) && Number(w[2], b) && a >= 1 && a <= 3) {
    brick.RotateSensor(a - 1, b);
    return "ok\n";
  }
  // The millivolts must fit in 16 bits, 0 to 65535.
  if (name == "battery" && w.size() == 2 && Number(w[1], a) && a >= 0 && a <= 0xFFFF) {
    brick.SetBatteryMillivolts(static_cast<uint16_t>(a));
    return "ok\n";
  }
  if (name == "poweron") {
    brick.PowerOn();
    return "ok\n";
  }
  if (name == "help") return std::string(kHelp);
  // The reply quotes the whole command as typed, not just its first word.
  std::string out = "unknown command: ";
  out.append(command);
  out += '\n';
  out.append(kHelp);
  return out;
}

}  // namespace tolle::sim
