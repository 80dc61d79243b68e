#pragma once

#include "O_OUiDropArea.h"

class O_OQmlEngine;

// The QML designer's canvas: it shows the engine's edited item and hands
// drops, rubber bands and background presses to the engine.
class O_OQmlDropArea : public O_OUiDropArea
{
    Q_OBJECT
public:
    explicit O_OQmlDropArea(O_OQmlEngine* engine, QQuickItem* parent = nullptr);

    O_OQmlEngine* engine = nullptr;

public:
    void pasteWithJson(const QPointF& position, const QByteArray& data) override;
    void select() override;
    void clearSelect() override;
};
