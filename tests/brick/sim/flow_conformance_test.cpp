// Flow constructs, NQC against our assembler: each program of the protocol's flow data set
// exists as NQC-compiled bodies and as the same program written through the assembler. Both
// run on a simulated brick and must leave the variables the program's note names with the
// values it names.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "brick/protocol/flow_programs.h"
#include "brick/protocol/nqc_body_file.h"
#include "brick/sim/sim_brick.h"

namespace tolle::sim {
namespace {

namespace pt = protocol::testing;

// "var 0 t = 5, var 1 d = 30" -> {0: 5, 1: 30}
std::map<int, int16_t> ParseSets(const std::string& note) {
  std::map<int, int16_t> out;
  std::istringstream items(note);
  std::string item;
  while (std::getline(items, item, ',')) {
    std::istringstream words(item);
    std::string var, name, equals;
    int number = 0;
    int value = 0;
    if (words >> var >> number >> name >> equals >> value)
      out[number] = static_cast<int16_t>(value);
  }
  return out;
}

// Runs task 0 until every task has ended (at most a simulated minute).
void RunToEnd(SimBrick& brick) {
  brick.StartTask(0);
  for (int i = 0; i < 600 && brick.Tasks().RunningCount() > 0; ++i) brick.AdvanceMs(100);
}

class FlowConformanceTest : public ::testing::TestWithParam<pt::FlowProgram> {};

TEST_P(FlowConformanceTest, NqcAndAssembledBodiesLeaveTheSameVariables) {
  const pt::FlowProgram& program = GetParam();
  const std::string path =
      std::string(TOLLE_PROTOCOL_TEST_DATA) + "/flow/" + std::string(program.name) + ".body";
  const pt::NqcProgram nqc = pt::ReadNqcBodyFile(path);
  ASSERT_TRUE(nqc.error.empty()) << nqc.error;
  const auto expected = ParseSets(nqc.sets);
  ASSERT_FALSE(expected.empty()) << "no sets note in " << path;

  SimBrick fromNqc({.kind = nqc.brick});
  for (const pt::NqcBody& body : nqc.bodies) {
    ASSERT_TRUE(
        fromNqc.LoadBody(0, body.task ? BodyKind::kTask : BodyKind::kSub, body.number, body.code));
  }
  RunToEnd(fromNqc);

  SimBrick assembled({.kind = nqc.brick});
  for (const pt::AssembledBody& body : program.build()) {
    ASSERT_TRUE(body.error.empty()) << body.error;
    const bool task = body.kind == protocol::Assembler::BodyKind::kTask;
    ASSERT_TRUE(
        assembled.LoadBody(0, task ? BodyKind::kTask : BodyKind::kSub, body.number, body.code));
  }
  RunToEnd(assembled);

  EXPECT_EQ(fromNqc.Tasks().RunningCount(), 0);
  EXPECT_EQ(assembled.Tasks().RunningCount(), 0);
  for (const auto& [variable, value] : expected) {
    EXPECT_EQ(fromNqc.Variable(variable), value) << "NQC body, var " << variable;
    EXPECT_EQ(assembled.Variable(variable), value) << "assembled body, var " << variable;
  }
  for (int v = 0; v < BrickState::kVariables; ++v) {
    EXPECT_EQ(assembled.Variable(v), fromNqc.Variable(v)) << "var " << v;
  }
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowConformanceTest, ::testing::ValuesIn(pt::FlowPrograms()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tolle::sim
