// The controls card: every line fits the card in the game's font, and the card comes and goes
// over the game's picture without ever changing what the game drew.
#include <gtest/gtest.h>

#include <set>

#include "hosts/common/help_card.hpp"

namespace blockshift::platform {
namespace {

TEST(HelpCard, EveryLineFitsInTheGamesFont) {
    for (int page = 0; page < HelpCard::kPages; ++page) {
        const auto lines = helpPage(page);
        const int lastRow =
            kHelpFirstLine + kHelpLinePitch * (static_cast<int>(lines.size()) - 1) + 8;
        EXPECT_LT(lastRow, kHelpBottom) << "page " << page;
        for (const HelpLine& line : lines) {
            const int key = helpTextWidth(line.key), text = helpTextWidth(line.text);
            ASSERT_GE(key, 0) << "'" << line.key << "' has a character the font lacks";
            ASSERT_GE(text, 0) << "'" << line.text << "' has a character the font lacks";
            if (!line.key.empty() && !line.text.empty()) {
                // Further apart than the 8-pixel space between a key's words.
                EXPECT_LE(kHelpKeyX + key, kHelpTextX - 10) << line.key;
                EXPECT_LE(kHelpTextX + text, kHelpRight) << line.text;
            } else {
                EXPECT_LE(kHelpKeyX + key + text, kHelpRight) << line.key << line.text;
            }
        }
    }
}

FrameBuffer picture(std::uint8_t seed) {
    FrameBuffer f{};
    for (std::size_t i = 0; i < f.size(); ++i)
        f[i] = static_cast<std::uint8_t>((i * 7 + seed) % 57);
    return f;
}

// The host's side: its copy of the screen kept up to date through the card, as a present does.
struct Host {
    FrameHistory history;
    DacPalette dac{};
    FrameBuffer shown{};
    HelpCard card;
    void present(const FrameBuffer& game) { card.apply(history.compare(game, dac), game, shown); }
};

TEST(HelpCard, ComesAndGoesOverThePictureTheGameDrew) {
    Host host;
    const FrameBuffer first = picture(0);
    host.present(first);
    ASSERT_EQ(host.shown, first);

    std::set<int> pages;
    for (int turn = 0; turn < HelpCard::kPages; ++turn) {
        host.card.turn(host.shown);
        ASSERT_TRUE(host.card.visible());
        pages.insert(host.card.page());
        EXPECT_NE(host.shown, first) << "page " << host.card.page() << " shows";
    }
    EXPECT_EQ(pages.size(), std::size_t{HelpCard::kPages}) << "every turn shows another page";
    host.card.turn(host.shown);
    EXPECT_FALSE(host.card.visible()) << "the last turn closes it";
    EXPECT_EQ(host.shown, first);
}

TEST(HelpCard, WhatTheGameDrawsMeanwhileIsThereWhenItCloses) {
    Host host;
    host.present(picture(0));
    host.card.turn(host.shown);
    const FrameBuffer withCard = host.shown;

    FrameBuffer later = picture(0);
    later[screenOffset(0, 0)] = 50;     // outside the card
    later[screenOffset(160, 100)] = 50; // under it
    host.present(later);
    EXPECT_EQ(host.shown[screenOffset(0, 0)], 50) << "the picture around the card goes on";
    EXPECT_EQ(host.shown[screenOffset(160, 100)], withCard[screenOffset(160, 100)])
        << "the card stays over the picture";

    host.card.close(host.shown);
    EXPECT_FALSE(host.card.visible());
    EXPECT_EQ(host.shown, later);
    host.card.close(host.shown); // closing a closed card changes nothing
    EXPECT_EQ(host.shown, later);
}

TEST(HelpCard, UsesOnlyTheGamesColours) {
    Host host;
    host.present(FrameBuffer{});
    host.card.turn(host.shown);
    std::set<int> colours(host.shown.begin(), host.shown.end());
    EXPECT_EQ(colours, (std::set<int>{0, 1, 22, 23, 28}));
}

} // namespace
} // namespace blockshift::platform
