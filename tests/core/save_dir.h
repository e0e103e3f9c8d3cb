#pragma once
// The save module pointed at a fresh scratch folder for each test.

#include <gtest/gtest.h>

#include "core/json_save_load_module.h"
#include "engine/store_temp_dir.h"

struct SaveDir : ::testing::Test {
  TempDir tmp;
  lv::FileStore fs{tmp.dir};
  void SetUp() override { JsonSaveLoadModule::use(&fs); }
  void TearDown() override {
    JsonSaveLoadModule::use(nullptr);
    JsonSaveLoadModule::on_save_failed(nullptr);
  }
};
