#pragma once

#include "O_OUiDropArea.h"

#include <QPointer>

class O_OLvglEngine;

// The LVGL designer's canvas: it shows the engine's current page filling it,
// pastes drops of LVGL page text at the drop point and hands rubber bands
// and presses on empty canvas to the engine.
class O_OLvglDropArea : public O_OUiDropArea
{
    Q_OBJECT
public:
    // Without an engine the canvas binds to the designer window's engine once
    // the event loop runs (the window is still being built).
    explicit O_OLvglDropArea(QQuickItem* parent = nullptr, O_OLvglEngine* engine = nullptr);

    void setEngine(O_OLvglEngine* engine);
    void pageChanged();

    QPointer<O_OLvglEngine> engine;

public:
    void pasteWithJson(const QPointF& position, const QByteArray& data) override;
    void select() override;
    void clearSelect() override;
};
