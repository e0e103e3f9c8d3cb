#pragma once
// Repairs, on load, values of a save record that would index outside a table or a list.
// Each function moves a bad value to the nearest valid one and returns one warning line per
// repair (empty when the record was sound); the caller logs them.

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/wupin_id.h"
#include "core/records.h"

// The sizes the records index into. The loaders pass the catalogues' real counts; the
// defaults are the game's own tables.
struct TableSizes {
  int32_t maps = 31;              // map catalogue
  int32_t items = wupin_id::count; // item catalogue
  int32_t heroes = 15;            // hero catalogue
  int32_t map_nodes = 40;         // node buttons of the map view
  int32_t plot_kinds = 2;         // farm yields: gold, experience
  int32_t top_inscription = 16;   // last row of the inscription bonus table
  int32_t top_star = 12;          // last row of the star tables
  int32_t emblem_grades = 5;      // emblem quality names
  int32_t emblem_sockets = 4;
  int32_t emblem_skill_codes = 40;  // tier 0..3 times 10 plus skill 0..9
  int32_t shop_offers = 10;
  int32_t top_summon_level = 1073741823;  // the next level's cost, 2L + 2 fragments, still fits
};

// The sizes of the catalogues as built (the loaders' and the backups' view of the tables).
TableSizes table_sizes();

std::vector<std::string> repair(MyData& d, const TableSizes& t);
std::vector<std::string> repair(wupin_data& d, const TableSizes& t);
std::vector<std::string> repair(nongtian_data& d, const TableSizes& t);
std::vector<std::string> repair(juese_data& d, const TableSizes& t);
std::vector<std::string> repair(time_data& d, const TableSizes& t);
std::vector<std::string> repair(zhuangbei_data& d, const TableSizes& t);
std::vector<std::string> repair(shangdian_data& d, const TableSizes& t);

// Emblems socketed on a hero id no hero ever had (none when `heroes` is null) come loose, or a
// hero created later would find them on. A hero used up keeps hers: the chooser shows them
// without an owner and any heroine may take them over.
std::vector<std::string> repair_owners(zhuangbei_data& d, const juese_data* heroes);
