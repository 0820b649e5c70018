/*
 * Checks the CSV writer. A single field is wrapped in quotes only when it holds a comma, a quote
 * or a line break, and any quote inside it is doubled. A table is written as its header line and
 * then one line per row, each ending in a newline. Writing to a file gives exactly those bytes, or
 * returns false with a reason.
 */
#include "station/csv_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tolle::station {
namespace {

TEST(CsvTable, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Case {
    const char* name;
    std::string field;
    std::string written;
  } cases[] = {
      {"plain", "Variable 3", "Variable 3"},
      {"empty", "", ""},
      {"comma", "a,b", "\"a,b\""},
      {"quote", "say \"hi\"", "\"say \"\"hi\"\"\""},
      {"line break", "two\nlines", "\"two\nlines\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.field), c.written) << c.name;
}

TEST(CsvTable, WritesHeaderThenRowsToTheFile) {
  CsvTable table{{"item", "type", "number", "value"},
                 {{"1", "0", "3", "-7"}, {"2", "1", "0", "12"}}};
  EXPECT_EQ(CsvText(table), "item,type,number,value\n1,0,3,-7\n2,1,0,12\n");
  auto file = std::filesystem::temp_directory_path() / "tolle_csv_table_test.csv";
  std::string why;
  ASSERT_TRUE(WriteCsv(file, table, &why)) << why;
  std::ifstream in(file, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  EXPECT_EQ(read.str(), CsvText(table));
  std::filesystem::remove(file);
  // A folder that does not exist makes the write fail, and the reason string is filled in.
  EXPECT_FALSE(WriteCsv("/nonexistent-folder/x.csv", table, &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace tolle::station
