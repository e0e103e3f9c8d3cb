#pragma once
// The display texts of one hero's four skills; indexed by hero id in globe::jineng_gouzao_sz.

#include <string>
#include <vector>

struct jineng_gouzao {
  std::vector<std::string> jineng1{};  // tier texts 0, 1, 2 of each skill
  std::vector<std::string> jineng2{};
  std::vector<std::string> jineng3{};
  std::vector<std::string> jineng4{};
  std::vector<std::string> jineng_name{};  // names of skills 1 to 4
};
