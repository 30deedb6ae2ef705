// Numbers every layer of the program shares: the layer count, the arc
// senses, the import scale, pi, and the short turns the drawing and import
// code works with.
#pragma once

namespace vorplex {

inline constexpr int kMaxLayer = 50;  // layers 1..50 are used

// Arc sense of the builders, the arc helpers and the Gerber reader (the
// numbers of G02 and G03).
enum ArcDirection : int { kArcClockwise = 2, kArcCounterClockwise = 3 };

// Coordinates are imported in file units with 1..6 decimals and kept as
// thousandths of an inch (a mil): the factor from one to the other for each
// decimal count (6 for any count outside 1..5).
inline constexpr double ImportScaleOf(int decimals) {
  switch (decimals) {
    case 1: return 100.0;
    case 2: return 10.0;
    case 3: return 1.0;
    case 4: return 0.1;
    case 5: return 0.01;
    default: return 0.001;
  }
}

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kHalfPi = kPi / 2;
inline constexpr double kTwoPi = 2 * kPi;

// Turns to four or five decimals, cut or rounded.  They are not pi: the
// outlines, flashes and arcs made with them depend on these exact values.
inline constexpr double kQuarterTurnCut = 1.5707;        // a quarter turn cut
inline constexpr double kQuarterTurnRounded = 1.5708;    // a quarter turn rounded
inline constexpr double kHalfTurnRounded = 3.1416;       // half a turn rounded
inline constexpr double kThreeQuartersRounded = 4.7124;  // three quarters of a turn rounded
inline constexpr double kFullTurnRounded = 6.2832;       // a full turn rounded: arc sweeps and step counts
inline constexpr double kWrapHalfTurn = 3.1414;          // angle differences past this wrap round ...
inline constexpr double kWrapFullTurn = 6.2828;          // ... by this
inline constexpr double kEighthTurnRounded = 0.7854;     // an eighth of a turn rounded: octagon corners
inline constexpr double kSixteenthTurnRounded = 0.3927;  // a sixteenth of a turn rounded: the first corner
inline constexpr double kDegreeCut = 0.01745;            // a degree cut: degree settings and rotations

}  // namespace vorplex
