/*
 * Passes both readings on to TimerText, which does the formatting; no state is kept here.
 */
#include "FocusText.h"

#include <PellandrineCore/time/TimerText.h>

namespace quorvelle {

QString FocusText::minutesSeconds(double seconds)
{
    return pellandrine::TimerText::minutesSeconds(seconds);
}

QString FocusText::elapsedText(double seconds)
{
    return pellandrine::TimerText::stopwatchElapsed(seconds);
}

} // namespace quorvelle
