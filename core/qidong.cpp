#include "catalogue/globe.h"
#include "shell/zhuye.h"

void zhuye::Start() {
  host.keep_screen_awake();
  host.run_in_background();
  bangding_anniu();
  globe::bat_image = image(0);
  chushihua();
  reload_chishu();
}

void zhuye::chushihua() {
  globe::jineng_name = text(23);
  globe::huihe_txt = text(24);
  globe::rizhi_txt = text(43);
  globe::chushihua_zhuangtai();
  globe::chushihua_wupin();
  globe::chushihua_juese();
  globe::chushihua_ditu();
  globe::chushihua_jineng();
  globe::chushihua_chengjiu();
  chushihua_kongjian();
}
