/*
 * Checks calendar times: writing and parsing the fixed text form, dropping the time of day, and
 * moving a manual clock across midnight.
 */
#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/DateTime.h"

namespace ws {
namespace {

TEST(DateTimeTest, InvariantFormRoundTrips) {
  const DateTime d = DateTime::FromCivil(2026, 3, 7, 9, 5, 2);
  EXPECT_EQ(d.ToInvariantString(), "03/07/2026 09:05:02");
  EXPECT_EQ(DateTime::ParseInvariant("03/07/2026 09:05:02"), d);
}

TEST(DateTimeTest, ParseRejectsOtherForms) {
  // Covers missing zero padding, another field order, an impossible day, month 13, hour 24 and a
  // stray letter.
  for (const char* bad : {"", "3/7/2026 9:05:02", "2026-03-07 09:05:02", "02/30/2026 00:00:00",
                          "13/01/2026 00:00:00", "01/01/2026 24:00:00", "01/01/2026 00:00:0x"})
    EXPECT_FALSE(DateTime::ParseInvariant(bad)) << bad;
  EXPECT_EQ(DateTime::ParseIso("2026-12-22 23:59:59"), DateTime::FromCivil(2026, 12, 22, 23, 59, 59));
}

TEST(DateTimeTest, DateDropsTheTimeOfDay) {
  const DateTime d = DateTime::FromCivil(2024, 2, 29, 23, 59, 59);
  EXPECT_EQ(d.Date(), DateTime::FromCivil(2024, 2, 29));
  EXPECT_EQ(d.AddSeconds(1).Date(), DateTime::FromCivil(2024, 3, 1));
  // Times before 1970 must round down to their own day; rounding toward zero from that epoch would
  // give 1 January 1970.
  EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 12).Date(), DateTime::FromCivil(1969, 12, 31));
}

TEST(DateTimeTest, ManualClockMovesTheCalendar) {
  ManualClock clock(DateTime::FromCivil(2026, 1, 1, 23, 59, 0));
  clock.Advance(61);
  EXPECT_EQ(clock.Now(), DateTime::FromCivil(2026, 1, 2, 0, 0, 1));
  EXPECT_DOUBLE_EQ(clock.RealtimeSinceStartup(), 61);
}

}  // namespace
}  // namespace ws
