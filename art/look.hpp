#pragma once
// Colour choices shared by the pictures. Only palette entries 0 to 31 appear in a picture;
// 1 and 19 are the same white, and the pictures use 19.
#include <stdexcept>
#include <string>

namespace blockshift::art::colour {

constexpr int kBlack = 0;
constexpr int kWhite = 19;
constexpr int kGrey = 20;
constexpr int kDarkGrey = 21;

// Blues, lightest to darkest.
constexpr int kIce = 8, kSky = 9, kSteel = 10, kSteelDark = 11, kSlate = 12, kDeep = 13,
              kNight = 14, kAbyss = 15;

constexpr int kOlive = 2, kPink = 3, kLavender = 4, kDusk = 5, kMint = 6, kMoss = 7;
constexpr int kPurple = 16, kRose = 17, kRust = 18, kCyan = 22, kAzure = 23, kBlue = 24,
              kRed = 25, kMaroon = 26, kAmber = 27, kYellow = 28, kLime = 29, kGreen = 30,
              kForest = 31;

// The two sand colours of the hourglass and the frame colour of the keyboard selection.
constexpr int kSandAbove = kLime;
constexpr int kSandBelow = kRed;

struct Shades {
    int light, dark;
};

// The lighter and darker neighbour of each cell colour in the palette; never 0, since the
// tiles of levels 1 and 2 are sprites, in which 0 would end a row.
inline Shades shadesOf(int c) {
    switch (c) {
    case kPink: return {kWhite, kPurple};
    case kLavender: return {kIce, kDusk};
    case kDusk: return {kLavender, kAbyss};
    case kMint: return {kWhite, kMoss};
    case kMoss: return {kMint, kDarkGrey};
    case kIce: return {kWhite, kSteel};
    case kSteel: return {kIce, kSlate};
    case kSlate: return {kSteel, kNight};
    case kNight: return {kSlate, kAbyss};
    case kPurple: return {kPink, kDusk};
    case kRose: return {kPink, kMaroon};
    case kRust: return {kMaroon, kDarkGrey};
    case kWhite: return {kWhite, kGrey};
    case kGrey: return {kWhite, kDarkGrey};
    case kDarkGrey: return {kGrey, kAbyss};
    case kCyan: return {kWhite, kAzure};
    case kAzure: return {kCyan, kNight};
    case kBlue: return {kLavender, kAbyss};
    case kRed: return {kAmber, kMaroon};
    case kMaroon: return {kRed, kRust};
    case kAmber: return {kYellow, kOlive};
    case kYellow: return {kWhite, kAmber};
    case kLime: return {kMint, kGreen};
    case kGreen: return {kLime, kForest};
    case kForest: return {kGreen, kAbyss};
    default: throw std::runtime_error("no tile shades for colour " + std::to_string(c));
    }
}

} // namespace blockshift::art::colour
