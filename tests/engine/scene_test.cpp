/*
 * Loads scene files from JSON and checks both outcomes: the control tree and slots a good file
 * yields, and the message and empty scene a bad one leaves. A test gets the path of its main file,
 * passes it to Scene::load with the fixture's registry, then reaches controls by slot number,
 * child index or path. Two of the tests load into the same scene over and over, so a load must not
 * depend on what the one before it left.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using lv::Control;
using lv::Kind;

// Behaviours have to be registered before a load, because a name the registry does not know fails
// the whole file. The last argument is the property in which the behaviour names a control, as the
// "follow" case among the bad files shows.
struct SceneFiles : ::testing::Test {
  lvtest::TempDir dir;
  lv::BehaviourRegistry registry;
  lv::Scene scene;
  SceneFiles() {
    lvtest::register_counting(registry, "text_dis", "tt_dis");
    lvtest::register_counting(registry, "follow", "target");
  }
};

TEST_F(SceneFiles, TheDemoLoadsWithPrefabsStylesIncludesSlotsAndBehaviours) {
  std::string err;
  ASSERT_TRUE(scene.load(lvtest::demo_scene(), registry, err)) << err;
  // Prefab copies: each card is its own button with the prefab's children, then its own.
  Control* a = scene.button(1);
  // An ASSERT, since the lines below go through the pointer and a missing slot would crash the
  // test binary.
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->name, "card_a");
  EXPECT_EQ(a->kind, Kind::Button);
  EXPECT_EQ(a->image_child(0)->name, "portrait");
  EXPECT_EQ(a->last_image()->name, "dot");
  // Pointers are compared, not texts: two copies sharing one child would change together, and the
  // override on the second card would show on the first.
  EXPECT_NE(scene.button(2)->text_child(0), a->text_child(0));
  EXPECT_EQ(scene.button(2)->text_child(0)->text, "第二张") << "an override reaches inside a prefab copy";
  EXPECT_EQ(a->text_child(0)->text, "名字");
  EXPECT_FLOAT_EQ(scene.button(3)->pos.x, 330);
  // A style sets what the control does not.
  EXPECT_FLOAT_EQ(scene.text(0)->font_size, 56);
  EXPECT_TRUE(scene.text(0)->gradient.has_value());
  // The included file attached its panel under "stage", hidden, after the stage's own controls.
  Control* panel = scene.button(4);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->parent()->name, "stage");
  EXPECT_EQ(panel->parent()->children().back().get(), panel);
  EXPECT_FALSE(panel->shown());
  EXPECT_EQ(scene.button(5)->parent()->parent(), panel);
  // The template and its behaviour, aimed at the template itself.
  Control* notice = scene.text(4);
  EXPECT_TRUE(notice->is_template);
  // The lookup goes by type and gives null when the control has no such behaviour.
  auto* b = notice->behaviour<lvtest::CountingBehaviour>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->target, notice);
  EXPECT_EQ(notice->text_child(1)->name, "message");
  // A path joins control names with slashes, and must end at the same object as the way through
  // slot 2 and its first image.
  EXPECT_EQ(scene.find("stage/cards/card_b/portrait"), scene.button(2)->image_child(0));
}

// Every string in a case's expect must occur somewhere in the message, in any order. That pins the
// place, as a path into the JSON, and the key words, but leaves the rest of the wording free.
TEST_F(SceneFiles, BadFilesFailWithTheFileAndPlaceNamedAndLeaveTheSceneEmpty) {
  // Used twice by the duplicate slot case, as control 0 and as a child of control 1, so the
  // message has to name both the second place and the first.
  const std::string ok_control = R"({"kind": "button", "name": "ok", "slot": {"button": 0}})";
  struct Case {
    const char* what;
    std::string main;
    std::string other;  // "other.json", when the case needs a second file
    std::vector<std::string> expect;
  } cases[] = {
      {"unknown property", R"({"controls": [{"kind": "text", "name": "t", "colour": "#fff"}]})", "",
       {"main.json", "/controls/0/colour", "/t", "unknown property \"colour\""}},
      {"property of another kind", R"({"controls": [{"kind": "image", "name": "i", "font_size": 3}]})", "",
       {"/controls/0/font_size", "does not apply to a image"}},
      {"duplicate slot", R"({"controls": [)" + ok_control + R"(, {"kind": "container", "children": [)" + ok_control + "]}]}", "",
       {"/controls/1/children/0/slot/button", "button slot 0 is already filled at", "/controls/0/slot/button"}},
      {"missing parent", R"({"controls": [{"parent": "nowhere", "kind": "text"}]})", "",
       {"/controls/0/parent", "unknown parent \"nowhere\""}},
      {"parent of a later file", R"({"include": ["other.json"], "controls": [{"parent": "late", "kind": "text"}]})",
       R"({"controls": [{"kind": "container", "name": "late"}]})", {"unknown parent \"late\""}},
      {"unknown behaviour", R"({"controls": [{"kind": "text", "name": "t", "behaviours": ["wobble"]}]})", "",
       {"/controls/0/behaviours/0", "unknown behaviour \"wobble\""}},
      {"behaviour naming no control", R"({"controls": [{"kind": "text", "behaviours": [{"type": "follow", "target": "x"}]}]})", "",
       {"/controls/0/behaviours/0", "behaviour \"follow\": \"target\" names no control"}},
      {"bad type", R"({"controls": [{"kind": "image", "name": "i", "pos": "left"}]})", "",
       {"/controls/0/pos", "must be [x, y] or [x, y, z]"}},
      {"bad colour", R"({"controls": [{"kind": "image", "color": "#12345"}]})", "", {"/controls/0/color", "colour"}},
      {"bad kind", R"({"controls": [{"kind": "slider"}]})", "", {"/controls/0/kind", "must be one of"}},
      {"slot of the wrong kind", R"({"controls": [{"kind": "text", "slot": {"button": 3}}]})", "",
       {"a text cannot fill a button slot"}},
      {"negative slot", R"({"controls": [{"kind": "text", "slot": {"text": -1}}]})", "", {"slot numbers run from 0"}},
      {"malformed JSON", "{\"controls\": [\n  {\"kind\": \"text\",,}\n]}", "", {"main.json", "line 2"}},
      {"repeated key", R"({"controls": [{"kind": "text", "kind": "image"}]})", "", {"\"kind\" appears twice"}},
      {"include cycle", R"({"include": ["other.json"]})", R"({"include": ["main.json"]})", {"include cycle"}},
      {"missing include", R"({"include": ["gone.json"]})", "", {"gone.json", "cannot read"}},
      {"unknown prefab", R"({"controls": [{"prefab": "card"}]})", "", {"/controls/0/prefab", "unknown prefab \"card\""}},
      {"prefab cycle", R"({"prefabs": {"a": {"prefab": "a"}}, "controls": [{"prefab": "a"}]})", "",
       {"/prefabs/a/prefab", "contains itself"}},
      {"unknown style", R"({"controls": [{"kind": "text", "style": "huge"}]})", "", {"unknown style \"huge\""}},
      {"a file that is not an object", R"([1, 2])", "", {"one JSON object"}},
      {"nested parent", R"({"controls": [{"kind": "container", "children": [{"kind": "text", "parent": "x"}]}]})", "",
       {"only a top-level control"}},
      {"override of nothing", R"({"controls": [{"kind": "button", "override": {"label": {"text": "x"}}}]})", "",
       {"/controls/0/override/label", "no control \"label\" inside"}},
  };
  for (auto& c : cases) {
    const std::string main = dir.file("main.json", c.main);
    if (!c.other.empty()) dir.file("other.json", c.other);
    // Fresh for each case, so a message from an earlier one cannot satisfy this one.
    std::string err;
    EXPECT_FALSE(scene.load(main, registry, err)) << c.what;
    for (auto& e : c.expect) EXPECT_NE(err.find(e), std::string::npos) << c.what << ": " << err;
    // Some cases fail after a good control has been read, such as the duplicate slot, so both the
    // tree and the slot array are checked for leftovers.
    EXPECT_TRUE(scene.root().children().empty()) << c.what;
    EXPECT_TRUE(scene.buttons.empty()) << c.what;
    // Keeps one case's second file from being found by the next. Removing a file that is not there
    // returns false and throws nothing, so cases without one need no test here.
    std::filesystem::remove(dir / "other.json");
  }
}

// Covers what an instance may change about its prefab: its own size replaces [900, 170], and its
// children come after the prefab's. The second control then joins the finished instance by naming
// its slot as parent, which gives the order title, extra, attached.
TEST_F(SceneFiles, PrefabInstancesOverridePropertiesAndAppendChildren) {
  const std::string main = dir.file("main.json", R"({
    "styles": {"big": {"font_size": 60, "color": "#FF0000"}},
    "prefabs": {"row": {"kind": "button", "name": "row", "size": [900, 170], "children": [
      {"kind": "text", "name": "title", "style": "big", "text": "标题"}]}},
    "controls": [
      {"prefab": "row", "slot": {"button": 7}, "size": [500, 100], "children": [{"kind": "image", "name": "extra"}]},
      {"parent": {"button": 7}, "kind": "text", "name": "attached", "style": "big", "color": "#00FF00"}
    ]})");
  std::string err;
  ASSERT_TRUE(scene.load(main, registry, err)) << err;
  Control* row = scene.button(7);
  // The instance gives no name of its own, so it keeps the prefab's.
  EXPECT_EQ(row->name, "row");
  EXPECT_FLOAT_EQ(row->w, 500);
  EXPECT_FLOAT_EQ(row->h, 100);
  ASSERT_EQ(row->children().size(), 3u);
  EXPECT_EQ(row->children()[1]->name, "extra");
  EXPECT_EQ(row->children()[2]->name, "attached");
  // Green tells the two colours apart: the control's #00FF00 gives 1, while the style's #FF0000
  // would give 0.
  EXPECT_FLOAT_EQ(row->text_child(1)->color.g, 1) << "the control's own colour wins over its style";
  EXPECT_FLOAT_EQ(row->text_child(1)->font_size, 60);
  // The array reaches up to the highest slot used: filling only slot 7 makes 8 entries, and the
  // unfilled ones, such as 6, read as null.
  EXPECT_EQ(scene.buttons.size(), 8u);
  EXPECT_EQ(scene.button(6), nullptr);
}

}  // namespace

namespace {

// Valid files in forms the quick reader leaves to the full parser load all the same.
TEST_F(SceneFiles, RareButValidFormsLoadAsTheUsualOnes) {
  constexpr int kSmileSlot = 0;  // the text slot the file below fills
  // The raw string leaves the escapes for the JSON parser. They form a surrogate pair for one
  // character: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which in UTF-8 is the four bytes F0 9F 98
  // 80 expected below.
  const std::string body = R"({"controls": [{"kind": "text", "name": "t", "slot": {"text": )" +
                           std::to_string(kSmileSlot) + R"(}, "text": "\ud83d\ude00", "pos": [1, 2]}]})";
  // The second form puts a UTF-8 byte order mark before the same text.
  for (const std::string& text : {body, "\xEF\xBB\xBF" + body}) {
    std::string err;
    ASSERT_TRUE(scene.load(dir.file("main.json", text), registry, err)) << err;
    const lv::Control* smile = scene.text(kSmileSlot);
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->text, "\xF0\x9F\x98\x80");
    EXPECT_FLOAT_EQ(smile->pos.x, 1);
  }
}

}  // namespace
