// A broader NQC program (data/semantics.nqc, compiled once into data/semantics.body) run on
// the simulated brick: NQC's own code for %, abs, sign, &&, ||, do-while, until, a second task
// counting against a timer, sensors, sounds and outputs.
#include <gtest/gtest.h>

#include "brick/protocol/nqc_body_file.h"
#include "sim_test_support.h"

namespace tolle::sim {
namespace {

TEST(NqcProgramTest, SemanticsProgramLeavesWhatNqcMeans) {
  const auto program =
      protocol::testing::ReadNqcBodyFile(std::string(TOLLE_SIM_TEST_DATA) + "/semantics.body");
  ASSERT_TRUE(program.error.empty()) << program.error;
  SimBrick brick;
  for (const auto& body : program.bodies) {
    ASSERT_TRUE(
        brick.LoadBody(0, body.task ? BodyKind::kTask : BodyKind::kSub, body.number, body.code));
  }
  EXPECT_EQ(brick.State().programs.CodeBytes(), 218);
  brick.StartTask(0);
  brick.AdvanceMs(5000);
  EXPECT_EQ(brick.Tasks().RunningCount(), 0);

  struct Expected {
    const char* name;
    int variable;
    int16_t value;
  };
  const Expected expected[] = {
      {"a", 0, 100},
      {"b", 1, -7},
      {"c = a / b", 2, -14},
      {"d = a % 7", 3, 2},
      {"e = abs(b) * 3", 4, 21},
      {"f = sign(b) + 5", 5, 4},
      {"g = a & 15 | 48", 6, 52},
      {"h from &&", 7, 1},
      {"k from ||", 8, 10},
      {"m after do-while and until", 9, 20},
  };
  for (const auto& e : expected) EXPECT_EQ(brick.Variable(e.variable), e.value) << e.name;
  // The helper task added one every 1/10 s until timer 1 reached 5 ticks.
  EXPECT_GE(brick.Variable(11), 5);
  EXPECT_LE(brick.Variable(11), 6);
  EXPECT_EQ(brick.Variable(10), brick.Variable(11));

  EXPECT_EQ(brick.State().motors[0].Status(), 0x07);
  EXPECT_EQ(brick.State().motors[1].Status(), 0x80 | 0x08 | 3);
  EXPECT_EQ(brick.State().motors[2].Status(), 0x07);
  EXPECT_EQ(brick.State().sensors[1].Type(), 1);
  EXPECT_EQ(brick.State().sensors[1].ModeCode(), 0x20);
  EXPECT_EQ(brick.State().sensors[2].ModeCode(), 0xA0);
  ASSERT_EQ(brick.State().sounds.size(), 2u);
  EXPECT_EQ(brick.State().sounds[0].sound, 3);
  EXPECT_EQ(brick.State().sounds[1].frequency, 262);
  EXPECT_EQ(brick.State().sounds[1].duration, 20);
}

}  // namespace
}  // namespace tolle::sim
