// The rules of the tag settings dialogs: the stored form code, the margins as typed, the colour
// list choices. A colour list without a selection stores 0 (black), never -1, which would be
// read as an index into the colour table.
#include "output/tagsettings.h"

#include <gtest/gtest.h>

namespace {

TEST(TagSettings, TypeCodeOfFormCaptionsAndRuledLines) {
  const struct {
    int form;
    bool captions, ruled;
    int type;
  } cases[] = {{0, false, false, 0}, {1, true, false, 11}, {2, true, true, 112}, {2, false, true, 102}};
  for (const auto& c : cases) {
    EXPECT_EQ(ComposeTagType(c.form, c.captions, c.ruled), c.type);
    const CTagPrintSetting s{c.type, 0, 0, 0};
    EXPECT_EQ(s.Form(), c.form);
    EXPECT_EQ(s.Captions(), c.captions);
    EXPECT_EQ(s.RuledLines(), c.ruled);
  }
}

TEST(TagSettings, MarginAsTyped) {
  const struct {
    const char* text;
    int margin;
  } cases[] = {{"-5", 0}, {"12ab", 12}, {"", 0}, {"  150", 150}, {"+7", 7}, {"ab12", 0},
               {"32767", 32767}, {"40000", 32767}, {"99999999999999999999", 32767}, {"０", 0}};
  for (const auto& c : cases) EXPECT_EQ(ParseMarginText(c.text), c.margin) << c.text;
}

TEST(TagSettings, ColourChoices) {
  for (int i = 0; i < kTagColorChoices; ++i) {
    EXPECT_EQ(ColorChoiceOfIndex(i), i);
    EXPECT_EQ(ColorIndexOfChoice(i), i);
  }
  for (int index : {-1, 7, 9, 100}) EXPECT_EQ(ColorChoiceOfIndex(index), -1) << index;
  EXPECT_EQ(ColorIndexOfChoice(-1), 0) << "no selection stores black";
  EXPECT_STREQ(kTagColorNames[4], "水色");
}

}  // namespace
