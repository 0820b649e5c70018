// Conformance with NQC: straight-line statements must assemble to the very bytes NQC compiled
// (data/straight/*.nqc and .body); the flow programs of data/flow/ must assemble (their
// behaviour is compared on the simulated brick), and where NQC lays a construct out the same
// way, their bytes must agree too.
#include <gtest/gtest.h>

#include <functional>

#include "brick/protocol/assembler.h"
#include "brick/protocol/disassembler.h"
#include "brick/protocol/flow_programs.h"
#include "brick/protocol/hex.h"
#include "brick/protocol/nqc_body_file.h"

namespace tolle::protocol {
namespace {

using testing::NqcProgram;
using testing::ReadNqcBodyFile;
using testing::ToHex;

// Builds the path of NQC's compiled output, <TOLLE_PROTOCOL_TEST_DATA>/<folder>/<name>.body, which
// ReadNqcBodyFile parses.
std::string DataPath(std::string_view folder, std::string_view name) {
  return std::string(TOLLE_PROTOCOL_TEST_DATA) + "/" + std::string(folder) + "/" +
         std::string(name) + ".body";
}

// statements gives the equivalent of the file's statements, which are added after NQC's start of
// the main task.
struct StraightCase {
  const char* name;  // data/straight/<name>.nqc
  std::function<void(Assembler&)> statements;
};

// Statement methods answer an empty string on success. Because ASSERT_EQ returns from the void
// lambda, a failed statement ends that case.
#define OK(statement) ASSERT_EQ(statement, "")

// Each name must match a file in data/straight. The cm_ cases come from files whose brick kind the
// assembler takes over, so their encodings follow that brick rather than the RCX.
const StraightCase kStraight[] = {
    {"setvar_const", [](Assembler& a) { OK(a.Add(a.encoder().SetVar(0, 2, 1000))); }},
    {"setvar_negative", [](Assembler& a) { OK(a.Add(a.encoder().SetVar(0, 2, -300))); }},
    {"setvar_variable", [](Assembler& a) { OK(a.Add(a.encoder().SetVar(0, 0, 1))); }},
    {"sumvar", [](Assembler& a) { OK(a.Add(a.encoder().SumVar(0, 2, 300))); }},
    {"subvar_variable", [](Assembler& a) { OK(a.Add(a.encoder().SubVar(0, 0, 1))); }},
    {"mulvar", [](Assembler& a) { OK(a.Add(a.encoder().MulVar(0, 2, 3))); }},
    {"divvar", [](Assembler& a) { OK(a.Add(a.encoder().DivVar(0, 2, 2))); }},
    {"andvar", [](Assembler& a) { OK(a.Add(a.encoder().AndVar(0, 2, 15))); }},
    {"orvar", [](Assembler& a) { OK(a.Add(a.encoder().OrVar(0, 2, 16))); }},
    {"absvar", [](Assembler& a) { OK(a.Add(a.encoder().AbsVar(0, 0, 1))); }},
    {"sgnvar", [](Assembler& a) { OK(a.Add(a.encoder().SgnVar(0, 0, 1))); }},
    {"setvar_random", [](Assembler& a) { OK(a.Add(a.encoder().SetVar(0, 4, 10))); }},
    {"timers",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SetVar(0, 1, 2)));
       OK(a.Add(a.encoder().ClearTimer(1)));
     }},
    {"sensor_type", [](Assembler& a) { OK(a.Add(a.encoder().SetSensorType(0, 3))); }},
    {"sensor_mode_slope",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SetSensorMode(1, 4, 3)));
       OK(a.Add(a.encoder().SetSensorMode(0, 1, 0)));
     }},
    {"clear_sensor", [](Assembler& a) { OK(a.Add(a.encoder().ClearSensorValue(2))); }},
    {"read_sensors",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SetVar(0, 9, 0)));
       OK(a.Add(a.encoder().SetVar(0, 12, 1)));
       OK(a.Add(a.encoder().SetVar(0, 13, 2)));
       OK(a.Add(a.encoder().SetVar(0, 10, 0)));
       OK(a.Add(a.encoder().SetVar(0, 11, 1)));
     }},
    {"outputs",
     [](Assembler& a) {
       OK(a.Add(a.encoder().On("02")));
       OK(a.Add(a.encoder().Off("1")));
       OK(a.Add(a.encoder().Float("0")));
     }},
    {"directions",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SetFwd("0")));
       OK(a.Add(a.encoder().SetRwd("1")));
       OK(a.Add(a.encoder().AlterDir("2")));
     }},
    {"power_const", [](Assembler& a) { OK(a.Add(a.encoder().SetPower("1", 2, 3))); }},
    {"power_variable", [](Assembler& a) { OK(a.Add(a.encoder().SetPower("01", 0, 0))); }},
    {"power_random", [](Assembler& a) { OK(a.Add(a.encoder().SetPower("2", 4, 5))); }},
    {"system_sound", [](Assembler& a) { OK(a.Add(a.encoder().PlaySystemSound(3))); }},
    {"tone", [](Assembler& a) { OK(a.Add(a.encoder().PlayTone(440, 50))); }},
    {"display",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SelectDisplay(2, 2)));
       OK(a.Add(a.encoder().SelectDisplay(0, 0)));
     }},
    {"datalog_create", [](Assembler& a) { OK(a.Add(a.encoder().SetDataLog(100))); }},
    {"datalog_add",
     [](Assembler& a) {
       OK(a.Add(a.encoder().DatalogNext(0, 0)));
       OK(a.Add(a.encoder().DatalogNext(1, 1)));
       OK(a.Add(a.encoder().DatalogNext(9, 2)));
       OK(a.Add(a.encoder().DatalogNext(14, 0)));
     }},
    {"message_send",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SendPBMessage(2, 7)));
       OK(a.Add(a.encoder().SendPBMessage(0, 0)));
     }},
    {"message_clear_read",
     [](Assembler& a) {
       OK(a.Add(a.encoder().ClearPBMessage()));
       OK(a.Add(a.encoder().SetVar(0, 15, 0)));
     }},
    {"watch",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SetWatch(12, 34)));
       OK(a.Add(a.encoder().SetVar(0, 14, 0)));
     }},
    // The station's 0 is long range (NQC's TX_POWER_HI), 1 short range.
    {"tx_power",
     [](Assembler& a) {
       OK(a.Add(a.encoder().PBTxPower(0)));
       OK(a.Add(a.encoder().PBTxPower(1)));
     }},
    {"sleep_time", [](Assembler& a) { OK(a.Add(a.encoder().SetPowerDownTime(10))); }},
    {"motor_status", [](Assembler& a) { OK(a.Add(a.encoder().SetVar(0, 3, 1))); }},
    {"waits",
     [](Assembler& a) {
       OK(a.Add(a.encoder().Wait(2, 100)));
       OK(a.Add(a.encoder().Wait(0, 0)));
       OK(a.Add(a.encoder().Wait(4, 50)));
     }},
    {"tasks",
     [](Assembler& a) {
       OK(a.Add(a.encoder().StartTask(1)));
       OK(a.Add(a.encoder().StopTask(1)));
       OK(a.Add(a.encoder().StopAllTasks()));
     }},
    {"cm_drive",
     [](Assembler& a) {
       OK(a.Add(a.encoder().Drive(3, -3)));
       OK(a.Add(a.encoder().Drive(0, 7)));
       OK(a.Add(a.encoder().Drive(-7, 0)));
     }},
    {"cm_onwait", [](Assembler& a) { OK(a.Add(a.encoder().OnWait("0", 5, 100))); }},
    {"cm_onwait_different",
     [](Assembler& a) { OK(a.Add(a.encoder().OnWaitDifferent("01", 1, 2, 3, 50))); }},
    {"cm_tacho",
     [](Assembler& a) {
       OK(a.Add(a.encoder().ClearTachoCounter("01")));
       OK(a.Add(a.encoder().SetVar(0, 5, 0)));
       OK(a.Add(a.encoder().SetVar(0, 6, 1)));
     }},
    {"cm_current_agc",
     [](Assembler& a) {
       OK(a.Add(a.encoder().SetVar(0, 7, 2)));
       OK(a.Add(a.encoder().SetVar(0, 16, 0)));
     }},
    {"cm_outputs",
     [](Assembler& a) {
       OK(a.Add(a.encoder().On("01")));
       OK(a.Add(a.encoder().SetPower("0", 2, 5)));
       OK(a.Add(a.encoder().AlterDir("1")));
       OK(a.Add(a.encoder().SumVar(0, 2, 2)));
     }},
};

class Straight : public ::testing::TestWithParam<StraightCase> {};

TEST_P(Straight, SameBytesAsNqc) {
  const StraightCase& c = GetParam();
  // An empty error means the file parsed. Find(true, 0) looks up task 0, the main task; a false
  // first argument selects subroutines, as in the flow tests below.
  NqcProgram nqc = ReadNqcBodyFile(DataPath("straight", c.name));
  ASSERT_EQ(nqc.error, "");
  const testing::NqcBody* main = nqc.Find(true, 0);
  ASSERT_NE(main, nullptr);

  // The brick kind comes from the NQC file, so the same test covers every brick the data files
  // were compiled for.
  Assembler a(nqc.brick);
  a.Begin(Assembler::BodyKind::kTask, 0);
  // NQC starts every main task by setting all outputs to full power, forward.
  OK(a.Add(a.encoder().SetPower("012", 2, 7)));
  OK(a.Add(a.encoder().SetFwd("012")));
  c.statements(a);
  Assembler::Result r = a.Finish();
  ASSERT_TRUE(r.ok()) << r.error;
  // Comparing hex strings gives a readable diff. On a mismatch, NQC's body is also printed as a
  // disassembly.
  EXPECT_EQ(ToHex(r.code), ToHex(main->code)) << Disassemble(main->code, nqc.brick);
}

INSTANTIATE_TEST_SUITE_P(Nqc, Straight, ::testing::ValuesIn(kStraight),
                         [](const auto& info) { return std::string(info.param.name); });

class Flow : public ::testing::TestWithParam<testing::FlowProgram> {};

// Only layout-free facts are checked here. The number of bodies must match NQC's, each assembled
// body must carry no error, and NQC must have a body of the same kind and number.
TEST_P(Flow, AssemblesEveryBodyNqcHas) {
  const testing::FlowProgram& program = GetParam();
  NqcProgram nqc = ReadNqcBodyFile(DataPath("flow", program.name));
  ASSERT_EQ(nqc.error, "");
  EXPECT_NE(nqc.sets, "");
  std::vector<testing::AssembledBody> bodies = program.build();
  ASSERT_EQ(bodies.size(), nqc.bodies.size());
  for (const testing::AssembledBody& body : bodies) {
    EXPECT_EQ(body.error, "");
    EXPECT_NE(nqc.Find(body.kind == Assembler::BodyKind::kTask, body.number), nullptr);
  }
}

// One test runs per flow program, named after it.
INSTANTIATE_TEST_SUITE_P(Nqc, Flow, ::testing::ValuesIn(testing::FlowPrograms()),
                         [](const auto& info) { return std::string(info.param.name); });

// NQC lays out If/Else and subroutine calls as we do (short forms where they fit),
// so these programs come out byte for byte the same, apart from NQC's start of the main task.
TEST(Flow, SameLayoutAsNqcWhereNqcUsesOurShapes) {
  // Only these two programs are compared byte for byte. For each one, the list of flow programs is
  // searched by name.
  for (std::string_view name : {"if_else", "gosub"}) {
    NqcProgram nqc = ReadNqcBodyFile(DataPath("flow", name));
    for (const testing::FlowProgram& program : testing::FlowPrograms()) {
      if (program.name != name) continue;
      for (const testing::AssembledBody& body : program.build()) {
        bool task = body.kind == Assembler::BodyKind::kTask;
        const testing::NqcBody* theirs = nqc.Find(task, body.number);
        ASSERT_NE(theirs, nullptr) << name;
        std::vector<uint8_t> expected = theirs->code;
        // The first 6 bytes of NQC's main task are its start, which the flow programs do not emit.
        // That part is removed from a copy before comparing, and other bodies are compared whole.
        if (task && body.number == 0) expected.erase(expected.begin(), expected.begin() + 6);
        EXPECT_EQ(ToHex(body.code), ToHex(expected)) << name;
      }
    }
  }
}

}  // namespace
}  // namespace tolle::protocol
