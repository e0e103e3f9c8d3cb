#pragma once
// The seven files of the save format, one row per record type. A save or load names only the
// record; its file follows from the type through this table, so a record can never be written
// to another record's file, and a type without a row is not a record and does not compile.

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>

#include "core/records.h"
#include "engine/json_io.h"

namespace record_files {

template <class T>
struct Row {
  const char* file;
  // A file holding more JSON values than this is refused before it is built: far above what
  // play writes (31 maps of a dozen nodes; one stack per item; ten offers), while the lists
  // that grow with play (plots, heroines, emblems) take the reader's general cap.
  size_t max_values = lv::json::kMaxValues;
};

// In the order the full reset deletes them.
inline constexpr std::tuple kTable{
    Row<MyData>{.file = "save.json", .max_values = 100000},
    Row<wupin_data>{.file = "wupin.json", .max_values = 100000},
    Row<nongtian_data>{.file = "nongtian.json"},
    Row<time_data>{.file = "time.json", .max_values = 100000},
    Row<juese_data>{.file = "juese.json"},
    Row<zhuangbei_data>{.file = "zhuangbei.json"},
    Row<shangdian_data>{.file = "shangdian.json", .max_values = 100000},
};

template <class T, class Table>
inline constexpr int kRows = 0;
template <class T, class... R>
inline constexpr int kRows<T, std::tuple<R...>> = (0 + ... + std::is_same_v<Row<T>, R>);

}  // namespace record_files

// A record type with exactly one file.
template <class T>
concept SavedRecord = record_files::kRows<T, std::remove_cv_t<decltype(record_files::kTable)>> == 1;

// The file record type T is saved in.
template <SavedRecord T>
constexpr const char* record_file() {
  return std::get<record_files::Row<T>>(record_files::kTable).file;
}

// The most JSON values record type T's file may hold.
template <SavedRecord T>
constexpr size_t record_max_values() {
  return std::get<record_files::Row<T>>(record_files::kTable).max_values;
}

// Every save file, in table order.
inline constexpr auto kRecordFiles =
    std::apply([](auto... row) { return std::array<const char*, sizeof...(row)>{row.file...}; }, record_files::kTable);
