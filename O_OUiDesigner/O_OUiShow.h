#pragma once

#include <QQuickWindow>

class QQuickItem;
class QQuickText;

// A window that runs one designed text; a new text replaces the old scene.
class O_OUiShow : public QQuickWindow
{
    Q_OBJECT
public:
    explicit O_OUiShow(QWindow* parent = nullptr);

    void createItem(const QByteArray& text);
    void clearItem();

    QQuickItem* item = nullptr;
    // Says so when a text does not build; hidden otherwise.
    QQuickText* notice = nullptr;
};
