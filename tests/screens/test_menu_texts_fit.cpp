// The main menu's own words in the built game's font and text table: every
// hover line fits the parchment it is written on, and the parchment is where
// the help line believes it is in the menu frame's picture; every button's
// caption fits the picture it is written on.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/ResourceCatalogue.h"
#include "content/TResManager.h"
#include "content/TextTable.h"
#include "content/Xml.h"
#include "gui/GuiDocument.h"
#include "core/TGraphicsState.h"
#include "game/BuiltGameStart.h"
#include "gui/DrawWrappedText.h"
#include "core/TGraphicsState.h"
#include "screens/THelpText.h"
#include "support/ToolTest.h"

namespace {

class MenuTextsOfTheBuiltGame : public builtgame::LevelSuite<::testing::Test> {};

TEST_F(MenuTextsOfTheBuiltGame, EveryHoverLineFitsTheParchment) {
    ASSERT_TRUE(FONT_HELP_B);
    // The buttons' hover lines and the greeting shown before any hover.
    for (int n : {1, 2, 3, 4, 5, 6, 56}) {
        ASSERT_LT(size_t(n), TextTable.size());
        SCOPED_TRACE("text " + std::to_string(n) + ": " + TextTable[size_t(n)]);
        ASSERT_FALSE(TextTable[size_t(n)].empty());
        THelpText help;
        help.Resize(310, 290, 187, 300);
        help.text = TextTable[size_t(n)];
        const int top = help.TextTop();
        SetFont(FONT_HELP_B);
        const int height = DrawWrappedText(0, 0, help.text, help._width, 1, 0);
        EXPECT_GE(top, THelpText::PLATE_TOP);
        EXPECT_LE(top + height, THelpText::PLATE_BOTTOM);
    }
}

TEST_F(MenuTextsOfTheBuiltGame, TheParchmentIsWhereTheHelpLineWritesOnIt) {
    // The help line sits 125 pixels below the top of the frame, which is
    // drawn centred on the 800-pixel menu; the parchment is light, the wood
    // around it dark.
    const PicturePtr frame = GameFolderPicture(builtgame::RuntimeFolder(), "media/gfx/menu/frame.png");
    ASSERT_TRUE(frame);
    const int column = frame->Width() / 2;
    auto light = [&](int helpY) {
        const uint32_t p = frame->ReadPixel(column, helpY + 125);
        const int r = int(p >> 16 & 255), g = int(p >> 8 & 255), b = int(p & 255);
        return r + g + b > 3 * 150;
    };
    for (int y = THelpText::PLATE_TOP + 3; y <= THelpText::PLATE_BOTTOM - 3; ++y)
        EXPECT_TRUE(light(y)) << "parchment expected " << y << " pixels below the help line's top";
    EXPECT_FALSE(light(THelpText::PLATE_TOP - 4)) << "the parchment starts higher than the help line thinks";
    EXPECT_FALSE(light(THelpText::PLATE_BOTTOM + 4)) << "the parchment ends lower than the help line thinks";
}

// A caption wider than its button's picture is cut off at both ends on
// screen ("hange stretc"). Every button of the layout with a caption, in
// the buttons' font, with a margin for the picture's rim on either side.
TEST_F(MenuTextsOfTheBuiltGame, EveryButtonsCaptionFitsItsPicture) {
    ASSERT_TRUE(GuiDocument);
    ASSERT_TRUE(FONT_MENU);
    constexpr int kRim = 8;
    int checked = 0;
    for (sdXMLnode* n = GuiDocument->firstchild; n; n = XmlNextSibling(n)) {
        if (n->Tag != "button") continue;
        const int text = XmlAttrInt(n, "text", 0);
        const std::string picture = XmlAttrString(n, "image", "");
        if (text <= 0 || picture.empty()) continue;
        const ImagePtr image = ResManager->GetImage(picture);
        ASSERT_TRUE(image) << picture;
        ASSERT_LT(size_t(text), TextTable.size());
        const std::string caption = TextTable[size_t(text)];
        const int width = TextWidthWithFont(caption, FONT_MENU);
        EXPECT_LE(width + 2 * kRim, image->width)
            << XmlAttrString(n, "window_id", "") << "/" << XmlAttrString(n, "id", "") << ": \"" << caption << "\" is "
            << width << " pixels wide on a " << image->width << "-pixel " << picture;
        ++checked;
    }
    EXPECT_GT(checked, 20) << "the layout's buttons were not found";
}

}  // namespace
