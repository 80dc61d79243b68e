#pragma once

#include <QQuickItem>

class QQuickTextInput;

// An item holding a plain input that fills it.
class O_OLineEdit3 : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OLineEdit3(QQuickItem* parent = nullptr);

    void mouseAreaInit() {}

    QQuickTextInput* input = nullptr;
};
