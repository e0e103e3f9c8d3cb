#pragma once
// Log, warning and error lines: to stderr and, once a data directory is known, to "lumivar.log" in it.

#include <string>

namespace lv::log {

void open_file(const std::string& path);  // appends from now on; previous content is kept
// Info lines go to the file alone (warnings and errors still reach stderr).
void set_quiet(bool on);
void info(const std::string& line);
void warn(const std::string& line);
void error(const std::string& line);
// Lines logged so far at warning level or above (tests use it to check that bad input is reported).
int warning_count();
int error_count();         // lines logged at error level so far
std::string last_error();  // the latest of them, or empty

}  // namespace lv::log
