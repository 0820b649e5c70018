// Reading a program from what a user names on the command line: files, pipes, devices and
// standard input, each read to its end and none beyond the program size limit.
#include "cli/read_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "cli_fixture.h"
#include "shared/text_file.h"

namespace tolle::cli {
namespace {

// A pipe whose write end is fed by a thread, named by its /dev/fd path (as the shell's
// process substitution names one). A reader that stops early makes the writer's next write
// fail instead of raising SIGPIPE.
class FedPipe {
 public:
  explicit FedPipe(std::string content) {
    signal_ = std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(pipe(fds_), 0);
    writer_ = std::thread([this, content = std::move(content)] {
      size_t done = 0;
      while (done < content.size()) {
        const ssize_t n = write(fds_[1], content.data() + done, content.size() - done);
        if (n <= 0) break;  // the reader stopped
        done += static_cast<size_t>(n);
      }
      close(fds_[1]);
    });
  }
  ~FedPipe() {
    close(fds_[0]);  // a reader that stopped early unblocks the writer
    writer_.join();
    std::signal(SIGPIPE, signal_);
  }
  std::string Path() const { return "/dev/fd/" + std::to_string(fds_[0]); }

 private:
  int fds_[2] = {-1, -1};
  std::thread writer_;
  void (*signal_)(int) = SIG_DFL;
};

TEST(ReadProgram, PipesAreReadToTheirEnd) {
  std::string reason;
  FedPipe small("Bogus()\r\n");
  EXPECT_EQ(ReadProgram(small.Path(), reason), "Bogus()\r\n") << reason;

  // More than a pipe holds at once, so the reader has to wait for the writer.
  const std::string large(300'000, 'x');
  FedPipe big(large);
  const std::optional<std::string> read = ReadProgram(big.Path(), reason);
  ASSERT_TRUE(read) << reason;
  EXPECT_EQ(read->size(), large.size());
  EXPECT_TRUE(*read == large);
}

TEST(ReadProgram, EndlessInputStopsAtTheLimit) {
  std::string reason;
  EXPECT_FALSE(ReadProgram("/dev/zero", reason).has_value());
  EXPECT_EQ(reason, "cannot read /dev/zero: it is larger than 4 MB, the most a program may hold");

  FedPipe endless(std::string(kMaxTextBytes + 1, 'x'));
  EXPECT_FALSE(ReadProgram(endless.Path(), reason).has_value());

  // Standard input ("-") has the same bound.
  std::istringstream tooLong(std::string(kMaxTextBytes + 1, 'x'));
  std::streambuf* const saved = std::cin.rdbuf(tooLong.rdbuf());
  EXPECT_FALSE(ReadProgram("-", reason).has_value());
  EXPECT_EQ(reason,
            "cannot read standard input: it is larger than 4 MB, the most a program may hold");
  std::istringstream exact(std::string(kMaxTextBytes, 'x'));
  std::cin.rdbuf(exact.rdbuf());
  const std::optional<std::string> full = ReadProgram("-", reason);
  EXPECT_EQ(full ? full->size() : 0, kMaxTextBytes) << reason;
  std::cin.rdbuf(saved);
}

class ReadProgramCliTest : public testing::CliTest {};

// The program comes through a named pipe, as `check <(printf ...)` hands it over.
TEST_F(ReadProgramCliTest, CheckReadsAPipe) {
  const std::string fifo = (dir_ / "program.fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << "Bogus()\r\n"; });
  const testing::CliRun run = Cli("check --brick rcx '" + fifo + "'");
  writer.join();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.rfind("Bogus() is an invalid command!", 0), 0u) << run.out;
}

TEST_F(ReadProgramCliTest, AnEndlessDeviceIsAUsageError) {
  const testing::CliRun run = Cli("check --brick rcx /dev/zero");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "tollemarcher-cli: cannot read /dev/zero: it is larger than 4 MB, the most a program "
            "may hold\n");
}

}  // namespace
}  // namespace tolle::cli
