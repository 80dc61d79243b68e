#pragma once

#include <QObject>

// Base of the designer engines; it holds nothing of its own.
class O_OUiEngine : public QObject
{
    Q_OBJECT
public:
    explicit O_OUiEngine(QObject* parent = nullptr);
};
