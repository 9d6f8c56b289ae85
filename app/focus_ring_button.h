#pragma once

#include <QPushButton>

// A push button that shows its keyboard focus as a ring of two colours along its edge: outside,
// the text colour of what surrounds the button, which stands out against the surroundings as
// their own text does; inside, the button's text colour, which stands out against the button.
// Styles draw focus faintly, and a skin's own button colours can hide it altogether.
class FocusRingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // Each of the two rings is this wide, in pixels.
    static constexpr int RingWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};
