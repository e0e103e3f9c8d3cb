// The town tab's page switch: farm, achievements, inscriptions and altar, one page at a time.

#include "catalogue/globe.h"
#include "shell/zhuye.h"

void zhuye::chengzhen_dis(int32_t sz) {
  if (sz < 0 || sz >= static_cast<int32_t>(list_image_chengzhen_sz.size())) return;
  for (size_t k = 0; k < list_image_chengzhen_sz.size(); ++k)
    panel_image_dis(list_image_chengzhen_sz[k], static_cast<int32_t>(k) == sz ? 1 : 0);
  if (sz == 0) tian_dis();
  if (sz == 1) chengjiu_dis();
  if (sz == 2) mingwen_dis();
  if (sz == 3) {
    globe::jitan_xz_sz.clear();
    jitan_dis();
  }
}
