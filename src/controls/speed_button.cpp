#include "controls/speed_button.h"

namespace calc {

SpeedButton::SpeedButton(QWidget *parent) : QPushButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setDefault(false);
}

} // namespace calc
