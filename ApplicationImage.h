#pragma once

#include <QObject>

class O_OApplicationImage;
class QuickWindow;

// The image tool as an application root: the serial ports scanned once, the
// tool's document in a 1280 × 720 window of its own, shown.
class ApplicationImage : public QObject
{
    Q_OBJECT
public:
    // The program's name and the tool's, in the program's language.
    static QString windowTitle();

    explicit ApplicationImage(QObject* parent = nullptr);
    ~ApplicationImage() override;

    QuickWindow* window = nullptr;
    // Null when the document did not load.
    O_OApplicationImage* page = nullptr;
};
