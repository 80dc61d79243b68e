#pragma once

#include <QObject>
#include <QString>

// The tool bar of the Lua tab. The device controller mirrors the link and the
// download state into it from worker thread 0 through calls queued to the
// GUI thread.
class O_OAir724ToolBar : public QObject
{
    Q_OBJECT
public:
    explicit O_OAir724ToolBar(QObject* parent = nullptr);

    // The port shown on the close-port button; gray while closed.
    void setSerialPort(bool open, const QString& portName);
    // Shows `downloading` on the download button; the caller sets the flag
    // first and emits downloadingChanged() afterwards.
    void setDownloading();

    bool downloading = false;

signals:
    void downloadingChanged();
};
