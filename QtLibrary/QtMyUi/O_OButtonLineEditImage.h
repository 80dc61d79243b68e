#pragma once

#include <QQuickItem>

class O_OTextInput;
class QQuickColorImage;

// A picture filling the button with a one-line editor over it.
class O_OButtonLineEditImage : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OButtonLineEditImage(QQuickItem* parent = nullptr);

    QObject* background = nullptr;
    QQuickColorImage* image = nullptr;
    O_OTextInput* edit = nullptr;
};
