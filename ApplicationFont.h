#pragma once

#include <QObject>

class O_OApplicationFont;
class QuickWindow;

// The font tool as an application root: the serial ports scanned once, the
// tool's document in a 1280 × 720 window of its own, shown.
class ApplicationFont : public QObject
{
    Q_OBJECT
public:
    explicit ApplicationFont(QObject* parent = nullptr);
    ~ApplicationFont() override;

    static QString title();

    QuickWindow* window = nullptr;
    // Null when the document did not load.
    O_OApplicationFont* page = nullptr;
};
