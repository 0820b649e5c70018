// The simulated brick's memory: taken from a brick, written as a state file's text, read back
// into another brick; text that does not read is refused whole.
#include "brick/sim/brick_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "brick/sim/sim_brick.h"
#include "sim_test_support.h"

namespace tolle::sim {
namespace {

using testing::Hex;
using testing::Host;

// A brick with something in every part of its memory: two slots of code, a subroutine, a
// datalog with records, variables, slot 2 selected.
SimBrick FilledBrick(BrickKind kind) {
  // options.kind picks the brick model. Every other option keeps its default, so the restore tests
  // can rebuild an identical empty brick from the kind alone.
  SimOptions options;
  options.kind = kind;
  SimBrick brick(options);
  Host host(brick);
  EXPECT_TRUE(brick.LoadBody(0, BodyKind::kTask, 0, Hex("14 00 02 05 00")));  // var 0 = 5
  EXPECT_TRUE(brick.LoadBody(0, BodyKind::kSub, 1, Hex("14 01 02 07 00")));
  // Only the RCX variant gets a third body, in slot 3, and a selection other than slot 0. That is
  // why the round-trip test expects 3 bodies for the RCX and 2 for the CyberMaster.
  if (kind == BrickKind::kRcx) {
    EXPECT_TRUE(brick.LoadBody(3, BodyKind::kTask, 9, Hex("14 02 02 09 00 14 03 02 0a 00")));
    host.Status({0x91, 0x02});  // select program 3
  }
  // 0xB4 0xFF read little-endian is 0xFFB4, which is -76 as a signed 16-bit value. Variable 31 is
  // the last one, since DatalogTest refuses variable 32.
  host.Ask({0x14, 0x1F, 0x02, 0xB4, 0xFF});  // var 31 = -76
  // The RCX's datalog of 10, with timer 3 and variable 31 logged.
  host.Status({0x52, 0x0A, 0x00});
  // Two logged records; Memory() reports exactly these two in datalog, with capacity 10.
  host.Ask({0x62, 0x01, 0x03});
  host.Ask({0x62, 0x00, 0x1F});
  return brick;
}

// Each kind goes Memory() to text, text to parsed memory, then parsed memory into a fresh brick.
// Every stage is compared with the first snapshot, and the memory map and datalog are compared
// with the original brick.
TEST(BrickMemoryTest, RoundTripThroughTextKeepsEveryPart) {
  for (BrickKind kind : {BrickKind::kRcx, BrickKind::kCyberMaster}) {
    SimBrick brick = FilledBrick(kind);
    const BrickMemory memory = brick.Memory();
    EXPECT_EQ(memory.variables[31], -76);
    EXPECT_EQ(memory.datalogCapacity, kind == BrickKind::kRcx ? 10 : 0);
    EXPECT_EQ(memory.datalog.size(), kind == BrickKind::kRcx ? 2u : 0u);
    EXPECT_EQ(memory.bodies.size(), kind == BrickKind::kRcx ? 3u : 2u);

    const std::string text = FormatBrickMemories({memory});
    const ParsedMemories parsed = ParseBrickMemories(text);
    // An empty problem string means the text read; on failure the whole text is printed to show
    // where.
    ASSERT_EQ(parsed.problem, "") << text;
    ASSERT_EQ(parsed.bricks.size(), 1u);
    EXPECT_EQ(parsed.bricks[0], memory);

    SimOptions options;
    options.kind = kind;
    SimBrick restored(options);
    // The restored brick is built with the same kind; a memory of another kind is refused, as the
    // refusal test shows.
    ASSERT_TRUE(restored.RestoreMemory(parsed.bricks[0]));
    EXPECT_EQ(restored.Memory(), memory);
    // The memory map is derived from the stored bodies and the datalog, so equal maps show the
    // restored layout matches, not just the contents.
    EXPECT_EQ(restored.MemoryMap(), brick.MemoryMap());
    EXPECT_EQ(restored.DatalogEntries(), brick.DatalogEntries());
    // The restored program runs.
    restored.StartTask(0);
    // For the CyberMaster, slot 0's task 0 sets variable 0 to 5. The RCX keeps its restored
    // non-zero slot, where no task 0 exists, so variable 0 stays 0; this shows the slot selection
    // survived.
    restored.AdvanceMs(50);
    EXPECT_EQ(restored.Variable(0), kind == BrickKind::kRcx ? 0 : 5);  // RCX runs slot 3
  }
}

// Several memories share one text and come back in the order given.
TEST(BrickMemoryTest, BothKindsInOneFile) {
  const std::vector<BrickMemory> both = {FilledBrick(BrickKind::kRcx).Memory(),
                                         FilledBrick(BrickKind::kCyberMaster).Memory()};
  const ParsedMemories parsed = ParseBrickMemories(FormatBrickMemories(both));
  ASSERT_EQ(parsed.problem, "");
  EXPECT_EQ(parsed.bricks, both);
}

TEST(BrickMemoryTest, ResetLosesFirmwareProgramsAndDatalog) {
  SimBrick brick = FilledBrick(BrickKind::kRcx);
  // A running task gives Reset something to stop; the running count is checked afterwards.
  brick.StartTask(9);
  brick.Reset();
  EXPECT_EQ(brick.Firmware(), FirmwareState::kNone);
  EXPECT_EQ(brick.Tasks().RunningCount(), 0);
  // After Reset, every part of the memory is back at its empty value: no bodies, no datalog,
  // variable 31 zero, slot 0.
  const BrickMemory memory = brick.Memory();
  EXPECT_TRUE(memory.bodies.empty());
  EXPECT_EQ(memory.datalogCapacity, 0);
  EXPECT_EQ(memory.variables[31], 0);
  EXPECT_EQ(memory.slot, 0);
  // Only the ROM answers now: versions without firmware.
  Host host(brick);
  const auto versions = host.Ask({0x15, 0x01, 0x03, 0x05, 0x07, 0x0B});
  ASSERT_TRUE(versions);
  EXPECT_EQ(testing::ToHex(*versions), "00 03 00 01 00 00 00 00");
}

// 7000 bytes is more than the 6144 bytes between 0xCEBA and 0xE6BA seen in the memory-map tests.
// The refusal must also leave no body half-stored.
TEST(BrickMemoryTest, RestoreRefusesMemoryThatDoesNotFitAndLeavesTheBrickEmpty) {
  BrickMemory memory;
  memory.bodies.push_back({0, BodyKind::kTask, 0, std::vector<uint8_t>(7000, 0x95)});
  // A default SimBrick is an RCX, as its 94-word memory map elsewhere shows.
  SimBrick brick;
  EXPECT_FALSE(brick.RestoreMemory(memory));
  EXPECT_TRUE(brick.Memory().bodies.empty());

  // Even an otherwise empty memory is refused when its kind differs from the brick's.
  BrickMemory otherKind;
  otherKind.kind = BrickKind::kCyberMaster;
  EXPECT_FALSE(brick.RestoreMemory(otherKind));
}

// Each case must leave bricks empty, with the problem starting with the given words, so nothing of
// a partly readable file is kept.
TEST(BrickMemoryTest, TextThatDoesNotReadIsRefusedWhole) {
  const std::string good = FormatBrickMemories({FilledBrick(BrickKind::kRcx).Memory()});
  const std::string header = good.substr(0, good.find('\n') + 1);
  struct Case {
    std::string text;
    std::string problemStart;
  };
  const std::vector<Case> cases = {
      {"", "it is not a state file"},
      {"RCX.CFG 1\nbrick RCX\nend\n", "it is not a state file"},
      {"\x89PNG\r\n\x1a\n", "it is not a state file"},
      {"Tollemarcher simulated brick state x\n", "its first line does not read"},
      {"Tollemarcher simulated brick state 2\nbrick RCX\nend\n", "it was written by a later"},
      {good.substr(0, good.size() - 4), "it ends inside a brick section"},
      {good.substr(0, good.size() / 2), "line "},
      {header + "brick Scout\nend\n", "line 2 does not read (the brick kind)"},
      {header + "firmware running\n", "line 2 does not read (a brick section)"},
      {header + "brick RCX\nslot 5\nend\n", "line 3 does not read (slot)"},
      {header + "brick CyberMaster\nslot 1\nend\n", "line 3 does not read (slot)"},
      {header + "brick RCX\nfirmware maybe\nend\n", "line 3 does not read (firmware)"},
      {header + "brick RCX\nvariables 1 2 3\nend\n", "line 3 does not read (variables)"},
      {header + "brick RCX\ntask 0 10 00\nend\n", "line 3 does not read (task)"},
      {header + "brick RCX\ntask 0 1 0g\nend\n", "line 3 does not read (task)"},
      {header + "brick RCX\ntask 0 1 012\nend\n", "line 3 does not read (task)"},
      {header + "brick RCX\ntask 0 1 00\ntask 0 1 00\nend\n", "line 4 does not read (task)"},
      {header + "brick RCX\nlog 0x00 99999\nend\n", "line 3 does not read (log)"},
      {header + "brick RCX\ndatalog 1\nlog 0 1\nlog 0 2\nend\n", "line 6 does not read (a datalog"},
      {header + "brick RCX\nend\nbrick RCX\nend\n", "line 4 does not read (a second brick"},
      {header + "brick RCX\nwhatever\nend\n", "line 3 does not read (whatever)"},
  };
  // Only the start of each message is compared; the messages go on with details the cases do not
  // fix.
  for (const Case& c : cases) {
    const ParsedMemories parsed = ParseBrickMemories(c.text);
    EXPECT_TRUE(parsed.bricks.empty()) << c.text;
    EXPECT_EQ(parsed.problem.substr(0, c.problemStart.size()), c.problemStart)
        << c.text << "\n-> " << parsed.problem;
  }
  // Blank lines and Windows line ends are no fault.
  std::string crlf;
  // Every newline becomes CR LF followed by a blank CR LF line, testing both tolerances in one
  // text.
  for (char ch : good) {
    if (ch == '\n')
      crlf += "\r\n\r\n";
    else
      crlf += ch;
  }
  EXPECT_EQ(ParseBrickMemories(crlf).problem, "");
}

// Each test gets its own folder in the system temp directory, named from the run's random seed and
// the test name. That keeps runs and tests from meeting each other's files.
class StateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("tolle_state_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted earlier run may have left before the folder is made afresh.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Binary mode writes the text byte for byte, with no newline translation.
  void Write(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
  std::filesystem::path File() const { return folder_ / "SIMBRICK.STATE"; }

  std::filesystem::path folder_;
};

// No state file is a normal first start: no bricks and no message.
TEST_F(StateFileTest, MissingFileIsNoProblem) {
  const StateFileRead read = ReadStateFile(File());
  EXPECT_TRUE(read.bricks.empty());
  EXPECT_EQ(read.message, "");
}

TEST_F(StateFileTest, GoodFileReads) {
  const BrickMemory memory = FilledBrick(BrickKind::kRcx).Memory();
  Write(FormatBrickMemories({memory}));
  const StateFileRead read = ReadStateFile(File());
  EXPECT_EQ(read.message, "");
  ASSERT_EQ(read.bricks.size(), 1u);
  EXPECT_EQ(read.bricks[0], memory);
  // A file that reads stays where it is, unlike a damaged one.
  EXPECT_TRUE(std::filesystem::exists(File()));
}

TEST_F(StateFileTest, DamagedOrForeignFileIsSetAsideWithAMessage) {
  // The damaged inputs are plain text, 2 << 20 = 2,097,152 bytes of 'x', and a good file cut to
  // its first 60 characters. Each must be moved aside with a message naming both paths.
  for (const std::string& text :
       {std::string("some notes\n"), std::string(2 << 20, 'x'),
        FormatBrickMemories({FilledBrick(BrickKind::kRcx).Memory()}).substr(0, 60)}) {
    Write(text);
    const StateFileRead read = ReadStateFile(File());
    EXPECT_TRUE(read.bricks.empty());
    EXPECT_FALSE(std::filesystem::exists(File()));
    const std::filesystem::path aside = folder_ / "SIMBRICK.STATE.damaged";
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_NE(read.message.find("could not be restored from " + File().string()), std::string::npos)
        << read.message;
    EXPECT_NE(read.message.find("set aside as " + aside.string() + " and the brick starts empty"),
              std::string::npos)
        << read.message;
    // The next run meets no file.
    EXPECT_EQ(ReadStateFile(File()).message, "");
  }
}

}  // namespace
}  // namespace tolle::sim
