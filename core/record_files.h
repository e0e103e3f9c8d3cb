#pragma once
// The seven files of the save format, one row per record type. A save or load names only the
// record; its file follows from the type through this table, so a record can never be written
// to another record's file, and a type without a row is not a record and does not compile.

#include <array>
#include <tuple>
#include <type_traits>

#include "core/records.h"

namespace record_files {

template <class T>
struct Row {
  const char* file;
};

// In the order the full reset deletes them.
inline constexpr std::tuple kTable{
    Row<MyData>{"save.json"},
    Row<wupin_data>{"wupin.json"},
    Row<nongtian_data>{"nongtian.json"},
    Row<time_data>{"time.json"},
    Row<juese_data>{"juese.json"},
    Row<zhuangbei_data>{"zhuangbei.json"},
    Row<shangdian_data>{"shangdian.json"},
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

// Every save file, in table order.
inline constexpr auto kRecordFiles =
    std::apply([](auto... row) { return std::array<const char*, sizeof...(row)>{row.file...}; }, record_files::kTable);
