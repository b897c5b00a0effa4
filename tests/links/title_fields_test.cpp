// The links' fields in the window title: the start-up's marks, the link notice and
// the log field, each in its columns, keeping the others.
#include "links/title_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "links/agw_tcp_link.h"
#include "links/aprs_is_link.h"
#include "links/radio_bringup.h"
#include "links/tx_setup.h"

namespace zeblon::links {
namespace {

TEST(TitleFields, TitleMarksAtTheirColumns) {
  const std::string t = TitleWithMarks("ZEBLON", 1, 5, "9600", "300", 1);
  ASSERT_GE(t.size(), 80u);
  EXPECT_EQ(t.substr(60, 11), "Digi X-mode");
  EXPECT_EQ(t.substr(75, 5), "IGate");
  EXPECT_EQ(TitleWithMarks("ZEBLON", 1, 5, "NONE", "300", 0).substr(60), "Digi active");
  EXPECT_EQ(TitleWithMarks("ZEBLON", 1, 4, "NONE", "300", 1), "ZEBLON");  // no digi, no IGate without radio
  EXPECT_EQ(TitleWithMarks("ZEBLON", 1, 0, "NONE", "300", 1).substr(60), std::string(15, ' ') + "IGate");
}

TEST(TitleFields, LinkNoticeBetweenTheNameAndTheIGateField) {
  EXPECT_EQ(EngineNotReachedText("localhost", 8000), "PACKET ENGINE NOT REACHED AT localhost:8000, RETRYING");
  const std::string notice = EngineNotReachedTitle();
  const std::string marked = TitleWithMarks("ZEBLON", 0, 0, "NONE", "300", 1);
  const std::string t = WithLinkNotice(marked, notice);
  EXPECT_EQ(t.substr(0, 8 + notice.size()), "ZEBLON  " + notice);
  EXPECT_EQ(t.substr(75, 5), "IGate");  // the IGate field stays
  EXPECT_EQ(WithLinkNotice(t, ""), marked);
  EXPECT_EQ(WithLinkNotice("ZEBLON", ""), "ZEBLON");
  // A longer notice ends before the digipeater field.
  const std::string cut = WithLinkNotice(marked, std::string(80, 'X'));
  EXPECT_EQ(cut.substr(8, 52), std::string(52, 'X'));
  EXPECT_EQ(cut.substr(60), std::string(15, ' ') + "IGate");
}

// Every field writes only its own columns: whatever order the link notice, the
// digipeater mark (the start-up's, or the blank one of the TX setup's OK), the
// IGate field and the log field come in, each shows whole.
TEST(TitleFields, NoFieldOverwritesAnother) {
  struct Field {
    int column;
    std::string text;
    std::function<std::string(const std::string&)> write;
  };
  const std::string notReached = EngineNotReachedTitle();
  const std::string digiOff = DigiTitleMark(0, 0, "NONE", "1200");
  ASSERT_EQ(digiOff, std::string(11, ' '));
  for (const std::string& notice : {notReached, std::string(kAgwLinkLost)}) {
    for (const std::string& digi : {std::string("Digi active"), digiOff}) {
      std::vector<Field> fields = {
          {9, notice, [&](const std::string& t) { return WithLinkNotice(t, notice); }},
          {61, digi, [&](const std::string& t) { return PlaceTitleMark(t, 61, digi); }},
          {76, "IGate connected", [](const std::string& t) { return WithIGateTitleField(t, true, true); }},
          {92, "DISK FULL", [](const std::string& t) { return WithLogWriteTitleField(t, true, true); }},
      };
      std::vector<int> order = {0, 1, 2, 3};
      do {
        std::string title = "ZEBLON";
        for (int i : order) title = fields[static_cast<std::size_t>(i)].write(title);
        title.resize(110, ' ');
        for (const Field& f : fields)
          EXPECT_EQ(title.substr(static_cast<std::size_t>(f.column - 1), f.text.size()), f.text) << title;
        EXPECT_EQ(title.substr(0, 8), "ZEBLON  ");
      } while (std::next_permutation(order.begin(), order.end()));
    }
  }
  EXPECT_EQ(notReached, "PACKET ENGINE NOT REACHED, RETRYING");
}

TEST(TitleFields, LogWriteTitleField) {
  const std::string igate = TitleWithMarks("ZEBLON", 0, 0, "NONE", "300", 1);
  const std::string full = WithLogWriteTitleField(igate, true, true);
  EXPECT_EQ(full.substr(91), "DISK FULL");
  EXPECT_EQ(full.substr(75, 5), "IGate");
  EXPECT_EQ(WithLogWriteTitleField(igate, true, false).substr(91), "LOGS NOT WRITTEN");
  // The link notice and the log field keep each other.
  const std::string both = WithLinkNotice(full, EngineNotReachedTitle());
  EXPECT_EQ(both.substr(91), "DISK FULL");
  EXPECT_EQ(WithLinkNotice(WithLogWriteTitleField(both, false, true), ""), igate);
  EXPECT_EQ(WithLogWriteTitleField(full, false, true), igate);
  EXPECT_EQ(WithLogWriteTitleField(WithLogWriteTitleField("ZEBLON", true, true), false, true), "ZEBLON");
}

}  // namespace
}  // namespace zeblon::links
