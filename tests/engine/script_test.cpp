/*
 * Tests scripts at three levels: single lines through lv::parse_script_line, whole scripts through
 * lv::run_script on a host with the demo scene, and the built game started through the shell. The
 * parser tests compare the parsed command and the message. The runner tests compare the status,
 * the files written and a string to which the click listeners append, so that order and repeats
 * show. The process tests look at the exit status and the captured output.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/script_runner.h"
#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::ScriptCommand;

// Reads the whole file through its stream buffer. A file that cannot be opened gives an empty
// string and no error, so callers check the content or its size.
std::string slurp(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A wait is parsed into ticks, 50 to the second, so both commands share one limit of 180000 ticks,
// an hour. That is why "wait 3600.009" passes, at 180000 whole ticks, while "wait 3600.02" comes
// to 180001 and is refused. A refused line must also leave the op at Nothing.
TEST(ScriptLines, ParseOrSayWhatIsWrong) {
  struct Case {
    const char* line;
    bool ok;
    ScriptCommand::Op op;
    const char* err;
  } cases[] = {
      {"", true, ScriptCommand::Op::Nothing, ""},
      {"   # a comment", true, ScriptCommand::Op::Nothing, ""},
      {"tick 3", true, ScriptCommand::Op::Tick, ""},
      {"wait 1.5", true, ScriptCommand::Op::Tick, ""},
      {"tap 540 960.5", true, ScriptCommand::Op::Tap, ""},
      {"click button 3", true, ScriptCommand::Op::Click, ""},
      {"click list_button_ditu 3 child 1", true, ScriptCommand::Op::Click, ""},
      {"shot out dir/a.png", true, ScriptCommand::Op::Shot, ""},
      {"draw", true, ScriptCommand::Op::Draw, ""},
      {"event close", true, ScriptCommand::Op::Close, ""},
      {"event shut", false, ScriptCommand::Op::Nothing, "event needs"},
      {"draw now", false, ScriptCommand::Op::Nothing, "draw takes nothing"},
      {"tick", false, ScriptCommand::Op::Nothing, "tick needs"},
      {"tick -1", false, ScriptCommand::Op::Nothing, "tick needs"},
      {"tick 2x", false, ScriptCommand::Op::Nothing, "tick needs"},
      {"wait soon", false, ScriptCommand::Op::Nothing, "wait needs"},
      {"tap 1", false, ScriptCommand::Op::Nothing, "tap needs"},
      {"tap 1 nan", false, ScriptCommand::Op::Nothing, "tap needs"},
      {"click button", false, ScriptCommand::Op::Nothing, "click needs"},
      {"click button x", false, ScriptCommand::Op::Nothing, "not an index"},
      {"click button 3 kid 1", false, ScriptCommand::Op::Nothing, "child K"},
      {"click 3 4", false, ScriptCommand::Op::Nothing, "neither a slot kind nor a list"},
      {"dump", false, ScriptCommand::Op::Nothing, "needs a file"},
      {"jump 3", false, ScriptCommand::Op::Nothing, "unknown command \"jump\""},
      // One rule for numbers and comments, and an hour at most per command.
      {"tick 3 # three ticks", true, ScriptCommand::Op::Tick, ""},
      {"shot a#1.png # kept, the name has no space before its #", true, ScriptCommand::Op::Shot, ""},
      {"wait 0x10", false, ScriptCommand::Op::Nothing, "wait needs"},
      {"tick 0x10", false, ScriptCommand::Op::Nothing, "tick needs"},
      {"wait 1e3", false, ScriptCommand::Op::Nothing, "wait needs"},
      {"wait inf", false, ScriptCommand::Op::Nothing, "wait needs"},
      {"tap -5.5 +3", false, ScriptCommand::Op::Nothing, "tap needs"},
      {"tap -5.5 3", true, ScriptCommand::Op::Tap, ""},
      {"tick 180000", true, ScriptCommand::Op::Tick, ""},
      {"tick 180001", false, ScriptCommand::Op::Nothing, "tick needs"},
      {"wait 3600", true, ScriptCommand::Op::Tick, ""},
      {"wait 604800", false, ScriptCommand::Op::Nothing, "wait needs"},
      {"wait 2222222222222222221", false, ScriptCommand::Op::Nothing, "wait needs"},
      {"wait 3600.009", true, ScriptCommand::Op::Tick, ""},
      {"wait 3600.02", false, ScriptCommand::Op::Nothing, "wait needs"},
      {"click button +3", false, ScriptCommand::Op::Nothing, "not an index"},
  };
  for (auto& c : cases) {
    // The command is new for each row, so an op left by the row before cannot pass for this one's.
    ScriptCommand cmd;
    std::string err;
    EXPECT_EQ(lv::parse_script_line(c.line, cmd, err), c.ok) << c.line;
    EXPECT_EQ(cmd.op, c.op) << c.line;
    // For good lines the expected text is empty, which find matches in any string. Only refused
    // lines have their message checked here.
    EXPECT_NE(err.find(c.err), std::string::npos) << c.line << ": " << err;
  }
  ScriptCommand cmd;
  std::string err;
  ASSERT_TRUE(lv::parse_script_line("wait 1.5", cmd, err));
  // 1.5 seconds at 50 ticks each.
  EXPECT_EQ(cmd.ticks, 75);
  ASSERT_TRUE(lv::parse_script_line("click list_button_ditu 3 child 1", cmd, err));
  // A word that is not a slot kind is taken as the name of a list. The parser cannot know whether
  // the list exists; that shows only when the script runs.
  EXPECT_TRUE(cmd.target.is_list);
  EXPECT_EQ(cmd.target.list, "list_button_ditu");
  EXPECT_EQ(cmd.target.index, 3);
  EXPECT_EQ(cmd.target.child, 1);
  ASSERT_TRUE(lv::parse_script_line("shot a#1.png # kept", cmd, err));
  // A # starts a comment only after a space, so the one inside the file name stays and the later
  // one is cut off together with the space before it.
  EXPECT_EQ(cmd.file, "a#1.png");
}

// A name stands for a number within one slot array only: "fight" is button 22 and means nothing as
// an image. Plain numbers keep working beside the names, and a list entry cannot be picked by a
// slot name.
TEST(ScriptLines, ASlotMayBeNamedByTheNamesTheGameHandsIn) {
  const lv::SlotName names[] = {{lv::SlotArray::Button, "fight", 22}, {lv::SlotArray::Text, "feed", 25}};
  struct Case {
    const char* line;
    bool ok;
    lv::SlotArray array;
    int64_t index;
    const char* err;
  } cases[] = {
      {"click button fight", true, lv::SlotArray::Button, 22, ""},
      {"click text feed child 2", true, lv::SlotArray::Text, 25, ""},
      {"click button 22", true, lv::SlotArray::Button, 22, ""},
      {"click image fight", false, lv::SlotArray::Button, 0, "nor the name of an image slot"},
      {"click button fite", false, lv::SlotArray::Button, 0, "not an index"},
      {"click list_button_ditu fight", false, lv::SlotArray::Button, 0, "not an index"},
  };
  for (const Case& c : cases) {
    ScriptCommand cmd;
    std::string err;
    EXPECT_EQ(lv::parse_script_line(c.line, cmd, err, names), c.ok) << c.line;
    EXPECT_NE(err.find(c.err), std::string::npos) << c.line << ": " << err;
    // A refused line has no target to compare; the array and index in its row are only fillers.
    if (!c.ok) continue;
    EXPECT_EQ(cmd.target.array, c.array) << c.line;
    EXPECT_EQ(cmd.target.index, c.index) << c.line;
  }
  ScriptCommand cmd;
  std::string err;
  EXPECT_FALSE(lv::parse_script_line("click button fight", cmd, err)) << "no names handed in, none known";
}

// The demo scene with a little behaviour wired by hand, as the game wires its own.
struct Demo : ::testing::Test {
  lvtest::TempDir dir;
  std::unique_ptr<lv::Host> host;
  // Holds pointers only. The scene's list refers to this vector by address, so script commands see
  // the entries it holds at the time they run.
  std::vector<Control*> notices;
  // Each listener appends its own word and a semicolon, so one comparison checks which clicks
  // arrived, how often and in what order.
  std::string clicks;

  void SetUp() override {
    lv::HostOptions opt;
    opt.scene = lvtest::demo_scene();
    opt.assets_dir = std::string(LUMIVAR_SOURCE_DIR) + "/assets";
    host = lvtest::make_host(dir, opt);
    // Has to come between making the host and loading the scene, because the demo names this
    // behaviour and an unknown one fails the load.
    lvtest::register_counting(host->behaviours(), "text_dis", "tt_dis");
    std::string err;
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-loaded
    // scene.
    ASSERT_TRUE(host->load_scene(err)) << err;
    lv::Scene& s = host->scene();
    Control* panel = s.button(4);
    // The panel starts hidden; button 0 shows it and a click on the panel hides it again. The
    // pointer is captured by value because the local variable is gone by the time a click arrives.
    s.button(0)->on_click([this, panel] {
      clicks += "open;";
      panel->group = {1, true, true};
    });
    panel->on_click([this, panel] {
      clicks += "close;";
      panel->group = {0, false, false};
    });
    // Capturing i by value gives each card its own number: the listener of button 2 appends
    // "card2;".
    for (int i = 1; i <= 3; ++i) s.button(i)->on_click([this, i] { clicks += "card" + std::to_string(i) + ";"; });
    for (int i = 0; i < 3; ++i) {
      // The template in text slot 4 is itself not shown, so copies of it are made under container
      // 1 to have notices on the screen.
      Control* n = lv::instantiate(*s.text(4), *s.container(1));
      // y grows upwards, so the copies stand at 200, 80 and -40, from the top down.
      n->pos = {0, 200.0f - 120 * i, 0};
      n->text_child(1)->text = "提示 " + std::to_string(i);
      n->on_click([this] { clicks += "notice;"; });
      notices.push_back(n);
    }
    s.lists["notices"] = &notices;
  }

  // Writes the script into the test's folder and returns the runner's status: 0 when it ran to its
  // end, 2 when a line stopped it.
  int run(const std::string& script) {
    std::string text = script;
    // Points each "OUT/" in the script at the test's folder. The search starts from the beginning
    // after every replacement, so the loop ends only if the folder's own path does not contain
    // "OUT/".
    for (size_t p; (p = text.find("OUT/")) != std::string::npos;) text.replace(p, 4, dir.path.string() + "/");
    return lv::run_script(*host, dir.file("run.script", text));
  }
};

TEST_F(Demo, TheDemoScriptTapsDumpsAndShoots) {
  ASSERT_EQ(run(slurp(std::string(LUMIVAR_SOURCE_DIR) + "/tests/engine/demo.script")), 0);
  // Covered card 1 went to the panel. Notice 2 is a text over card 2 and lets the tap through to
  // it. Button child 0 of card 1 is card 1 itself. The last tap focuses the input field.
  EXPECT_EQ(clicks, "open;close;card2;card2;card1;");
  EXPECT_EQ(host->focused(), host->scene().find("name_input"));
  EXPECT_EQ(host->ticks(), 27u);
  for (const char* png : {"start.png", "panel.png", "end.png"}) {
    // A PNG of the whole canvas: the signature, then the header's width and height.
    const std::string bytes = slurp(dir / png);
    // The width and height fill bytes 16 to 23, after the 8-byte signature and the 4-byte length
    // and 4-byte type of the first chunk. A shorter file would be read past its end.
    ASSERT_GT(bytes.size(), 24u) << png;
    // Byte 0 of the signature is not a letter, so the readable part starts at 1.
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // PNG stores numbers with the high byte first. The casts stop a byte of 0x80 or more from
    // being sign-extended where char is signed: 1920 is 00 00 07 80, that is 7 * 256 + 128, and
    // its last byte would otherwise count as -128.
    auto be32 = [&](size_t at) {
      return (static_cast<uint8_t>(bytes[at]) << 24) | (static_cast<uint8_t>(bytes[at + 1]) << 16) |
             (static_cast<uint8_t>(bytes[at + 2]) << 8) | static_cast<uint8_t>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 1080u);
    EXPECT_EQ(be32(20), 1920u);
  }
  // The ordered type keeps keys as they stand in the file, which the check of the key order below
  // depends on; the plain json type would sort them.
  const auto view = nlohmann::ordered_json::parse(slurp(dir / "view.json"));
  // Gives the dump's entry for one slot, or a null value if there is none. Looking up a key in
  // that null gives null again, so a missing entry fails the comparison and does not crash.
  auto find = [&](const std::string& kind, int n) -> nlohmann::ordered_json {
    for (auto& e : view)
      if (e["kind"] == kind && e.contains("slot") && e["slot"] == n) return e;
    return nullptr;
  };
  EXPECT_EQ(find("button", 4)["shown"], false);
  EXPECT_EQ(find("button", 1)["texts"], nlohmann::json({"名字", "<color=#FFB700>★★★</color>"}));
  EXPECT_EQ(find("button", 1)["images"], nlohmann::json({"juese/0", ""}));
  EXPECT_EQ(find("text", 4)["shown"], false) << "a template is not shown";
  EXPECT_EQ(find("text", 4)["texts"], nlohmann::json({"", "提示"}));
  EXPECT_EQ(find("image", 1)["images"], nlohmann::json({""}));
  std::vector<std::string> keys;
  const auto first = find("button", 0);
  for (auto& [k, v] : first.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"kind", "slot", "shown", "texts", "images"}));
  // Entries of a list carry the list's name and an index. The counter doubles as the expected
  // index, so they must come in list order, and the final count shows that none is missing.
  int entries = 0;
  for (auto& e : view)
    if (e.contains("list")) {
      EXPECT_EQ(e["list"], "notices");
      EXPECT_EQ(e["index"], entries);
      EXPECT_EQ(e["shown"], true);
      // Text 0 is the notice's own and text 1 its message child, which SetUp filled with a
      // different number for each copy.
      EXPECT_EQ(e["texts"][1], "提示 " + std::to_string(entries));
      ++entries;
    }
  EXPECT_EQ(entries, 3);
}

TEST_F(Demo, ClicksOnHiddenOrCoveredControlsDoNotReachThem) {
  // Button 5 lies inside the panel, hidden at first, so the first click reaches nothing. Button 0
  // then opens the panel, which covers card 3 and takes the click meant for it, closing again. The
  // last click finds button 5 hidden once more. A click that reaches nothing is no error, hence
  // status 0.
  ASSERT_EQ(run("click button 5\nclick button 0\nclick button 3\nclick button 5\n"), 0);
  EXPECT_EQ(clicks, "open;close;") << "the inner button has no listener; the first click found nothing shown";
}

// Each script ends with a dump, and the missing after.json proves that the run stopped before it.
// Comments and blank lines count when a line is named, which makes the bad line of the second
// script its third. The notices run from 0 to 2, so index 3 is out of range.
TEST_F(Demo, ABadLineStopsTheRunWithStatusTwoAndNothingAfterItRuns) {
  struct Case {
    const char* script;
    int bad_line;
  } cases[] = {
      {"tick 1\nflap 3\ndump OUT/after.json\n", 2},
      {"# fine\n\nclick button 300\ndump OUT/after.json\n", 3},
      {"click text 3 child 0\ndump OUT/after.json\n", 1},
      {"click nolist 0\ndump OUT/after.json\n", 1},
      {"tick 1\ntick 1\nclick notices 3\ndump OUT/after.json\n", 3},
      {"shot OUT/missing/folder/x.png\ndump OUT/after.json\n", 1},
  };
  std::vector<uint32_t> px;
  std::string err;
  ASSERT_TRUE(host->snapshot(px, err)) << "drawn once, so the demo's missing picture has warned already";
  for (auto& c : cases) {
    // The count is shared by the whole process, so only its growth during this run is compared.
    const int warnings = lv::log::warning_count();
    EXPECT_EQ(run(c.script), 2) << c.script;
    EXPECT_FALSE(std::filesystem::exists(dir / "after.json")) << c.script;
    EXPECT_EQ(lv::log::warning_count(), warnings + 1) << "one line, naming line " << c.bad_line;
  }
  EXPECT_EQ(lv::run_script(*host, dir / "no-such.script"), 2);
}

TEST_F(Demo, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and the c of "click" is one. The lines end in \r\n, and the \r must not become part
  // of the index or the file name.
  ASSERT_EQ(run("\xEF\xBB\xBF" "click button 0\r\ndump OUT/after.json\r\n"), 0);
  EXPECT_EQ(clicks, "open;");
}

TEST(Executable, BadArgumentsAndBadScenesExitWithAMessage) {
  // The environment variable, when set, replaces the path built into the test.
  const std::string bin = std::getenv("LUMIVAR_BIN") ? std::getenv("LUMIVAR_BIN") : LUMIVAR_GAME_BIN;
  ASSERT_TRUE(std::filesystem::exists(bin)) << "no game binary at " << bin;
  lvtest::TempDir dir;
  const std::string bad = dir.file("bad.json", R"({"controls": [{"kind": "text", "colour": 1}]})");
  // Sends both output streams to one file, which every run empties first, so a check sees the
  // words of the last run only.
  const std::string quiet = " >" + (dir / "out.txt") + " 2>&1";
  auto run = [&](const std::string& args) {
    // std::system returns a wait status, not the exit code, so it has to be unpacked. Anything but
    // a normal exit becomes -1, which matches no expected value.
    const int st = std::system((bin + " " + args + quiet).c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  };
  // Bad arguments exit with 2, while a scene that does not load exits with 1.
  EXPECT_EQ(run("--frobnicate"), 2);
  EXPECT_NE(slurp(dir / "out.txt").find("usage: lumivar"), std::string::npos);
  EXPECT_EQ(run("--seed twelve"), 2);
  EXPECT_EQ(run("--script"), 2);
  EXPECT_EQ(run("--headless --data-dir " + (dir / "data") + " --scene " + bad), 1);
  EXPECT_NE(slurp(dir / "out.txt").find("unknown property \"colour\""), std::string::npos);
}

TEST(Executable, WhatWouldMakeARunFailIsNamedAndExitsNonZero) {
  const std::string bin = std::getenv("LUMIVAR_BIN") ? std::getenv("LUMIVAR_BIN") : LUMIVAR_GAME_BIN;
  lvtest::TempDir dir;
  const std::string data = dir / "data";
  const std::string fine = dir.file("fine.script", "tick 1\n");
  const std::string a_file = dir.file("plain.txt", "x");
  // The paths rely on Linux: /dev/full opens but fails every write as if the disk were full, /proc
  // is a folder that takes no new files, and a name of 5000 letters is longer than a file system
  // allows.
  const struct {
    std::string args, says;
  } cases[] = {
      {"--script " + dir.path.string() + " --data-dir " + data, "is not a file"},
      {"--script " + (dir / "none.script") + " --data-dir " + data, "cannot read the script"},
      {"--script " + fine + " --data-dir " + a_file, "not a folder"},
      {"--script " + fine + " --data-dir /dev/null", "not a folder"},
      {"--script " + fine + " --data-dir " + dir.path.string() + "/" + std::string(5000, 'd'), "data directory"},
      {"--script " + fine + " --data-dir /proc", "cannot write in it"},
      {"--script " + dir.file("full.script", "shot /dev/full\ntick 1\n") + " --data-dir " + data, "line 1"},
      {"--script " + dir.file("dump.script", "dump /dev/full\n") + " --data-dir " + data, "line 1"},
  };
  for (const auto& c : cases) {
    const std::string out = dir / "out.txt";
    const int st = std::system((bin + " --headless " + c.args + " >" + out + " 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) != 0) << c.args;
    const std::string said = slurp(out);
    // The message shows only the first 400 characters of the output, to keep a failure readable.
    EXPECT_NE(said.find(c.says), std::string::npos) << c.args << ":\n" << said.substr(0, 400);
  }
}

// A second game on a folder in play (the first holds its lock) exits 2 naming the lock, before it
// reads or writes a file there: the first game's files stay byte for byte.
TEST(Executable, ASecondGameOnAFolderInPlayExitsTwoAndTouchesNothing) {
  const std::string bin = std::getenv("LUMIVAR_BIN") ? std::getenv("LUMIVAR_BIN") : LUMIVAR_GAME_BIN;
  lvtest::TempDir dir;
  const std::string data = dir / "data";
  const std::string out = dir / "out.txt";
  const std::string first = dir.file("first.script", "tick 5\nclick button starter_1\ntick 60\n");
  // Played to its end first, so that the folder holds the files of a real game for the later
  // comparison.
  ASSERT_EQ(std::system((bin + " --headless --data-dir " + data + " --script " + first + " >" + out + " 2>&1").c_str()), 0);
  // Joins every file's name and content into one string, so an added, removed or changed file
  // makes the two strings differ.
  auto folder = [&] {
    std::string all;
    for (const auto& e : std::filesystem::directory_iterator(data)) all += e.path().filename().string() + ":" + slurp(e.path().string()) + "\n";
    return all;
  };
  lv::DataLock in_play;  // as the first game holds it while it runs
  std::string err;
  ASSERT_EQ(in_play.take(data, err), lv::DataLock::Result::Taken) << err;
  // Taken after the lock, so whatever taking it does to the folder is already part of the picture.
  const std::string before = folder();
  // These clicks are meant for a running game. The second one has to stop before it gets to them.
  const std::string buy = dir.file("buy.script", "click list_button_shangdian 1\ntick 100\nclick button 110\ntick 100\n");
  const int st = std::system((bin + " --headless --data-dir " + data + " --script " + buy + " >" + out + " 2>&1").c_str());
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2) << st;
  EXPECT_NE(slurp(out).find("lumivar.lock"), std::string::npos) << slurp(out);
  EXPECT_EQ(folder(), before);
}

}  // namespace
