#pragma once

#include <QObject>

// Placeholder of the phone build; holds nothing on the desktop.
class QtAndroids : public QObject
{
    Q_OBJECT
public:
    QtAndroids();
};
