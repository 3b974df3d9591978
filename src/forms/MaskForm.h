// The full-screen input blocker raised during transitions and staged board steps. Shows are counted: the
// blocker is up while the count is positive; a Hide without a Show takes the count below 0.
#pragma once

namespace Korvani::Plinthra {

class MaskForm {
public:
    static void Show();
    static void Hide();
    [[nodiscard]] static bool IsShow();
    [[nodiscard]] static int ShowCount();
    // A new run starts with the blocker down.
    static void ResetCount();
};

} // namespace Korvani::Plinthra
