#pragma once
// The device that chooses the image tool's picture: it writes selection
// bytes (05 for slot 1, 02, 03, 04, 01 for slot 5) on a serial line at
// 9600 baud, all at once or split over two writes. Lives in the thread
// that makes it.

#include <QByteArray>
#include <QObject>

class QSerialPort;

class ImageScreenSim : public QObject
{
    Q_OBJECT
public:
    static constexpr qint32 baudRate = 9600;

    explicit ImageScreenSim(QObject* parent = nullptr);

    bool open(const QString& path);
    QString errorString() const;

    void send(const QByteArray& bytes);
    // The first `at` bytes now, the rest `gapMs` later.
    void sendSplit(const QByteArray& bytes, int at, int gapMs);

private:
    QSerialPort* m_port = nullptr;
};
