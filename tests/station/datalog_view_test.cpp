// What the datalog window shows: the list lines, the plot's series and the CSV file.
#include "station/datalog_view.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tolle::station {
namespace {

TEST(DatalogViewTest, ListLine) {
  // The item index is printed as given, then type, number and value as signed numbers; -32768
  // shows that the int16 lower bound prints whole.
  EXPECT_EQ(DatalogLine(5, {3, 1, 250}), "Item: 5  Type: 3  No. 1  Value: 250");
  EXPECT_EQ(DatalogLine(0, {255, 0, 4}), "Item: 0  Type: 255  No. 0  Value: 4");
  EXPECT_EQ(DatalogLine(32766, {9, 2, -32768}), "Item: 32766  Type: 9  No. 2  Value: -32768");
}

TEST(DatalogViewTest, OneSeriesPerTypeAndNumberWithoutTheSizeEntry) {
  // Type 255 is the size entry and forms no series. Every other entry joins the series for its
  // type and number, and each point pairs the entry's item index with its value.
  const std::vector<DatalogEntry> log = {{255, 0, 6},  {9, 1, 40}, {0, 3, -2}, {9, 1, 41},
                                         {14, 0, 930}, {0, 3, 7},  {7, 2, 1}};
  const std::vector<DatalogSeries> series = DatalogSeriesOf(log);
  ASSERT_EQ(series.size(), 4U);
  // Series come in order of type here: 0 is named Variable, 9 Sensor and 14 Watch, and any other
  // type is named "Type t No. n".
  EXPECT_EQ(series[0].name, "Variable 3");
  EXPECT_EQ(series[0].points, (std::vector<std::pair<int, int16_t>>{{2, -2}, {5, 7}}));
  EXPECT_EQ(series[1].name, "Type 7 No. 2");
  EXPECT_EQ(series[2].name, "Sensor 1");
  EXPECT_EQ(series[2].points, (std::vector<std::pair<int, int16_t>>{{1, 40}, {3, 41}}));
  EXPECT_EQ(series[3].name, "Watch");
  EXPECT_TRUE(DatalogSeriesOf({{255, 0, 1}}).empty());
}

TEST(DatalogViewTest, CsvFileBytes) {
  testing::TempFolder folder;
  const std::string file = folder.File("log.csv");
  // The size entry becomes a CSV row too, as item 0. An empty log leaves only the header.
  ASSERT_TRUE(WriteCsv(file, DatalogCsv({{255, 0, 3}, {0, 1, -300}, {14, 0, 930}}), nullptr));
  EXPECT_EQ(testing::TempFolder::Read(file),
            "item,type,number,value\n0,255,0,3\n1,0,1,-300\n2,14,0,930\n");
  ASSERT_TRUE(WriteCsv(file, DatalogCsv({}), nullptr));
  EXPECT_EQ(testing::TempFolder::Read(file), "item,type,number,value\n");
}

}  // namespace
}  // namespace tolle::station
