#pragma once

#include <QtQuick/QQuickWindow>

class QQuickColorImage;

// A frameless, always-on-top window showing one picture stretched over it.
class SplashImage : public QQuickWindow
{
    Q_OBJECT
public:
    explicit SplashImage(QWindow* parent = nullptr);

    void setImage(const QString& url);

    QQuickColorImage* image = nullptr;
};
