#pragma once

#include <QQuickItem>

class QQuickRectangle;

// The text area's background: the band behind the cursor's line.
class O_OCodeEditorBackground : public QQuickItem
{
    Q_OBJECT
public:
    explicit O_OCodeEditorBackground(QQuickItem* parent = nullptr);

    void drawCurrentLine(double y, double height);

    QQuickRectangle* band = nullptr;
};
