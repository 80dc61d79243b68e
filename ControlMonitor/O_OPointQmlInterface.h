#pragma once

#include <QObject>
#include <QString>

// One point of a control-monitor grid (an output, an input or a task): its
// on/off status and the two texts its cell shows, off and on. The grids'
// cells talk to it; the setting models write the texts and the protocol
// handler writes the status, each through the announcing writers below.
class O_OPointQmlInterface : public QObject
{
    Q_OBJECT
    // Written from QML these only store: the cell follows the signals, which
    // only the announcing writers emit.
    Q_PROPERTY(bool status READ getStatus WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(QString annotation0 READ getAnnotation0 WRITE setAnnotation0 NOTIFY annotation0Changed)
    Q_PROPERTY(QString annotation1 READ getAnnotation1 WRITE setAnnotation1 NOTIFY annotation1Changed)
public:
    // The states a point shows a text for, as the setting models number their rows.
    enum State { Off = 0, On = 1 };

    explicit O_OPointQmlInterface(QObject* parent = nullptr);

    // The text of the shown state; the point's own name when that is empty.
    Q_INVOKABLE QString getAnnotation() const;
    // The point's own name ("Y05", "X12", "Task20").
    virtual QString defaultText() const = 0;

    // The setting models' writer: stores the text of one state and announces it.
    void changeAnnotation(int state, const QString& text);
    // The protocol handler's writer: stores the status and announces it, then
    // the text that goes with it.
    void changeStatus(bool status);

    bool getStatus() const { return status; }
    void setStatus(bool value) { status = value; }
    QString getAnnotation0() const { return annotation0; }
    void setAnnotation0(const QString& value) { annotation0 = value; }
    QString getAnnotation1() const { return annotation1; }
    void setAnnotation1(const QString& value) { annotation1 = value; }

    int index = 0;
    bool status = false;
    QString annotation0;
    QString annotation1;

signals:
    void annotationChanged();
    void statusChanged(bool status);
    void annotation0Changed(const QString& annotation0);
    void annotation1Changed(const QString& annotation1);

protected:
    // index := value and both texts := the point's own name, announced.
    void setIndexAndName(int value);
    // Builds the Modbus write for the point and hands it to the current
    // link, from the event loop after the click: the status is read then,
    // and nothing is sent when the point has gone meanwhile.
    // The frame is function + address + ("0000" while on, else onValue): a
    // click always asks for the opposite of the shown state.
    void postWrite(int kind, const QString& function, int address, const QString& onValue, int point);
};
