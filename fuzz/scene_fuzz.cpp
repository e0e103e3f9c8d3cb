// The scene loader on any bytes as its main file: it loads or names the problem, never crashes.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/lumivar-fuzz-scene-" + std::to_string(::getpid()) + ".json";
  {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  lv::BehaviourRegistry none;
  lv::Scene scene;
  std::string err;
  if (!scene.load(path, none, err) && err.empty()) __builtin_trap();  // a failure always says why
  return 0;
}
