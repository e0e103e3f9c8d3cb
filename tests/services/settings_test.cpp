// The settings file: good values are taken, anything else is reported and the default kept.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/log.h"
#include "services/desktop/desktop_ad.h"
#include "services/desktop/desktop_age.h"
#include "services/settings.h"

namespace {

// The loop's checks are EXPECT, which record a failure and carry on, so one bad row neither hides
// the rows after it nor skips the removal of the directory.
TEST(Settings, TakeGoodValuesAndReportTheRest) {
  struct Case {
    const char* file;  // null: no file
    const char* code_id;
    const char* client_id;
    bool shiming;
    int warnings;
  };
  // Text that does not parse, or parses to something other than an object, costs one warning
  // however many keys it leaves unset. Inside an object each bad key is reported by itself:
  // "12345678" is a digit short, the capitals spoil the client id and "yes" is no boolean, which
  // makes three. In the last row the number without quotes and the "!" make two, and the absent
  // shiming key adds none.
  const Case cases[] = {
      {.file = nullptr, .code_id = "900000001", .client_id = "lumivarplaceholder", .shiming = false, .warnings = 0},
      {.file = R"({"ad_code_id": "123456789", "age_client_id": "0123456789abcdefgh", "shiming": true})",
       .code_id = "123456789", .client_id = "0123456789abcdefgh", .shiming = true, .warnings = 0},
      {.file = "{not json", .code_id = "900000001", .client_id = "lumivarplaceholder", .shiming = false, .warnings = 1},
      {.file = "[1, 2]", .code_id = "900000001", .client_id = "lumivarplaceholder", .shiming = false, .warnings = 1},
      {.file = R"({"ad_code_id": "12345678", "age_client_id": "0123456789ABCDEFGH", "shiming": "yes"})",
       .code_id = "900000001", .client_id = "lumivarplaceholder", .shiming = false, .warnings = 3},
      {.file = R"({"ad_code_id": 123456789, "age_client_id": "0123456789abcdefg!"})", .code_id = "900000001",
       .client_id = "lumivarplaceholder", .shiming = false, .warnings = 2},
  };
  std::random_device rd;
  const auto dir = std::filesystem::temp_directory_path() / ("lumivar-settings-" + std::to_string(rd()));
  lv::FileStore fs(dir.string());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file ? c.file : "(no file)");
    // The directory is shared by all rows, so a row with a null file only sees no file if the one
    // before it is gone.
    fs.remove(services::kSettingsFile);
    if (c.file) fs.write(services::kSettingsFile, c.file);
    // The warning counter keeps running from row to row, so only the difference belongs to this
    // one.
    const int before = lv::log::warning_count();
    const services::Settings s = services::read_settings(services::settings_document(fs));
    EXPECT_EQ(s.ad_code_id, c.code_id);
    EXPECT_EQ(s.age_client_id, c.client_id);
    EXPECT_EQ(s.shiming, c.shiming);
    EXPECT_EQ(lv::log::warning_count() - before, c.warnings);
  }
  std::filesystem::remove_all(dir);
}

// Each field is judged alone: 0 seconds, a 1 where a boolean belongs and an age of -3 fall back to
// 15, false and 18, one warning each, while their good neighbours in the same section are kept.
TEST(Settings, StandInSectionsKeepTheirDefaultsForBadValues) {
  const auto doc = nlohmann::json::parse(R"({
    "desktop_ad": {"video_seconds": 0, "load_seconds": 0.25, "skip": true, "other_thread": 1},
    "desktop_age": {"code": 1030, "age": -3}
  })");
  const int before = lv::log::warning_count();
  const auto ad = services::desktop::read_ad_settings(doc);
  const auto age = services::desktop::read_age_settings(doc);
  EXPECT_EQ(ad.video_seconds, 15);
  EXPECT_EQ(ad.load_seconds, 0.25);
  EXPECT_TRUE(ad.skip);
  EXPECT_FALSE(ad.other_thread);
  EXPECT_EQ(age.code, 1030);
  EXPECT_EQ(age.age, 18);
  EXPECT_EQ(lv::log::warning_count() - before, 3);
}

}  // namespace
