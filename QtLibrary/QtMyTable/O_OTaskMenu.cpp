#include "O_OTaskMenu.h"

O_OTaskMenu::O_OTaskMenu(QObject* parent)
    : QObject(parent)
{
    // Numbering 67, which the program starts with: one entry per task 0 to 64.
    for (int task = 0; task < 65; ++task)
        taskDefault << 0;
    for (int axis = 0; axis < 4; ++axis)
        pulseSettings << PulseSetting();
}

int O_OTaskMenu::runStopDefault(int task) const
{
    return task >= 0 && task < taskDefault.size() ? taskDefault.at(task) & 0xFF : 0;
}
