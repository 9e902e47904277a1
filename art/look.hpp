#pragma once
// Colour choices shared by the pictures. Only palette entries 0 to 31 appear in a picture;
// 1 and 19 are the same white, and the pictures use 19.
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

} // namespace blockshift::art::colour
