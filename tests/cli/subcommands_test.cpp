// The subcommand table: look-up, "did you mean", and the parser and help it drives.
#include "cli/subcommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tolle::cli {
namespace {

// Runs the command line in this process; answers the status, the output and the errors.
struct LineRun {
  int status;
  std::string out;
  std::string err;
};
// Puts the program name in front as argv[0] and points argv at the strings held in args, which
// stay alive for the call. It runs RunCommandLine with string streams as the terminal, and the two
// empty braces value-initialise the context's remaining members.
LineRun RunLine(std::vector<std::string> args) {
  args.insert(args.begin(), "tollemarcher-cli");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  std::ostringstream out;
  std::ostringstream err;
  CliContext context{out, err, {}, {}};
  const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), context);
  return {status, out.str(), err.str()};
}

// For every row, the name occurs only once in the table, FindSubcommand returns the address of
// that very row, and a run function is set. "Check" finding nothing shows the look-up is
// case-sensitive, since "check" is a row.
TEST(SubcommandTable, NamesAreUniqueAndFound) {
  std::set<std::string_view> names;
  for (const Subcommand& row : Subcommands()) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_EQ(FindSubcommand(row.name), &row);
    EXPECT_NE(row.run, nullptr) << row.name;
  }
  EXPECT_EQ(FindSubcommand("Check"), nullptr);
}

// ClosestSubcommand suggests a row for small misspellings and for a different case. It suggests
// nothing for "compile", a single letter or a run of z's, which no row is near enough to.
TEST(SubcommandTable, DidYouMean) {
  struct Case {
    const char* typed;
    const char* meant;  // "" for no suggestion
  };
  const Case cases[] = {
      {"dowload", "download"},
      {"stat", "stats"},
      {"baterry", "battery"},
      {"memap", "memmap"},
      {"Check", "check"},
      {"compile", ""},
      {"x", ""},
      {"zzzzzzzz", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // value_or("") turns "no suggestion" into the empty string the table uses for it.
    EXPECT_EQ(std::string(ClosestSubcommand(c.typed).value_or("")), c.meant);
  }
}

// Every case exits with kExitUsage, prints nothing to standard output and writes a single error
// line. The message suggests the nearest name when there is one, or lists all subcommands
// otherwise.
TEST(SubcommandTable, UnknownOrMissingSubcommandsAreOneLineUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::string list =
      "check, download, send, poll, datalog, memmap, battery, version, stats, firmware, listing, "
      "doctor";
  // In the second case "check" is taken as the value of --config-dir, so "compile" is the word
  // read as the subcommand. In the last case the option consumes "/tmp" and no subcommand is left.
  const Case cases[] = {
      {{"dowload", "a.rcp"},
       "tollemarcher-cli: unknown subcommand 'dowload'; did you mean 'download'?\n"},
      {{"--config-dir", "check", "compile", "x.rcp"},
       "tollemarcher-cli: unknown subcommand 'compile'; the subcommands are " + list + "\n"},
      {{}, "tollemarcher-cli: a subcommand is required: " + list + "\n"},
      {{"--config-dir", "/tmp"}, "tollemarcher-cli: a subcommand is required: " + list + "\n"},
  };
  for (const Case& c : cases) {
    const LineRun run = RunLine(c.args);
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
}

// The help is made from the rows: every subcommand with its help line, and each subcommand's
// own help shows the arguments its row names.
TEST(SubcommandTable, HelpComesFromTheRows) {
  // --help alone exits 0 and writes the whole help to standard output, where every row's name and
  // help line must appear.
  const LineRun all = RunLine({"--help"});
  EXPECT_EQ(all.status, 0);
  for (const Subcommand& row : Subcommands()) {
    EXPECT_NE(all.out.find(std::string(row.name)), std::string::npos) << row.name;
    EXPECT_NE(all.out.find(std::string(row.help)), std::string::npos) << row.name;
  }
  const LineRun poll = RunLine({"poll", "--help"});
  EXPECT_EQ(poll.status, 0);
  // poll's own help shows the options and arguments its row names, while --csv, which it does not
  // name, is absent.
  for (const char* part : {"--port", "--brick", "SOURCE", "NUMBER"}) {
    EXPECT_NE(poll.out.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(poll.out.find("--csv"), std::string::npos);
}

// The bash completion installed with the CLI offers exactly the table's subcommands.
TEST(SubcommandTable, BashCompletionOffersEveryRow) {
  // TOLLE_SOURCE_DIR is pasted onto the literal path, so the completion script is read from the
  // source tree. If it fails to open, offered stays empty and the comparison with the rows fails.
  std::ifstream in(TOLLE_SOURCE_DIR "/dist/completion/tollemarcher-cli");
  std::string line;
  std::set<std::string> offered;
  while (std::getline(in, line)) {
    const std::string key = "local subcommands=\"";
    const size_t at = line.find(key);
    if (at == std::string::npos) continue;
    // Takes the text between the opening quote and the line's last quote: local subcommands="check
    // send" yields "check send", split into words below.
    std::istringstream words(line.substr(at + key.size(), line.rfind('"') - at - key.size()));
    for (std::string word; words >> word;) offered.insert(word);
  }
  std::set<std::string> rows;
  for (const Subcommand& row : Subcommands()) rows.insert(std::string(row.name));
  EXPECT_EQ(offered, rows);
}

// The man page has an entry for every row.
TEST(SubcommandTable, ManPageDescribesEveryRow) {
  std::ifstream in(TOLLE_SOURCE_DIR "/dist/man/tollemarcher-cli.1");
  const std::string page{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (const Subcommand& row : Subcommands()) {
    const std::string name(row.name);
    // A row counts as described when a line starts with ".B name", or with ".BI name " or ".BR
    // name " followed by a space, which are the man macros for bold and mixed-font text.
    const bool entry = page.find("\n.B " + name) != std::string::npos ||
                       page.find("\n.BI " + name + " ") != std::string::npos ||
                       page.find("\n.BR " + name + " ") != std::string::npos;
    EXPECT_TRUE(entry) << name;
  }
}

}  // namespace
}  // namespace tolle::cli
