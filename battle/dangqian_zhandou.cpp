// The one current battle and the battle screen's controls. Both live as long as the process: a
// battle outlasts the screen that started it, and settlement reads it after it ends.

#include "battle/zhandou.h"

zhandou& dangqian_zhandou() {
  static zhandou z;
  return z;
}

zhandou_shitu& zhandou_kongjian() {
  static zhandou_shitu v;
  return v;
}
