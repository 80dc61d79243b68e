#pragma once
// The frame of every register panel of the monitor: a two-column table (row
// name or note, value) over one block of controller registers, polled while
// the panel is visible and enabled, with edited values written back by its
// cells. Each panel class is this frame with the constants of its kind.
//
// The panel lives on the GUI thread and the Modbus device in worker thread
// 0: every bind, clear and write is posted to the device's thread in the
// order made, and replies come back queued.

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>

struct O_OPLCRegisterKind;
class O_ODeviceModbusPlus;
class O_OQTableModel;
class O_OTableBasic;
class QTimer;

class O_OPLCRegisterPanel : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QObject* dv READ get_dv WRITE set_dv NOTIFY dvChanged)
    Q_PROPERTY(QString serialNumber READ get_serialNumber WRITE set_serialNumber NOTIFY serialNumberChanged)

public:
    static constexpr int writeTimeout16 = 1000;
    static constexpr int writeTimeout32 = 3000;
    static constexpr int writeDelayBeforeSending = 20;
    static constexpr int factoryRetryMs = 200;
    static constexpr int defaultWriteDelayMs = 2000;

    O_OPLCRegisterPanel(const O_OPLCRegisterKind& kind, QQuickItem* parent);
    // Ends the panel's bindings: a panel torn down while on screen must not
    // leave its device polling for nobody.
    ~O_OPLCRegisterPanel() override;

    // The wait between the last keystroke and the write, process-wide; tests
    // shorten it.
    static int writeDelayMs();
    static void setWriteDelayMs(int ms);
    // The poll interval of the bindings made from now on, process-wide
    // (O_OPLCRegisterKind::loopTime unless set); tests shorten it.
    static int pollIntervalMs();
    static void setPollIntervalMs(int ms);
    // The wait for a poll's answer of the bindings made from now on,
    // process-wide; 0 (the default) keeps each kind's own. Tests shorten it
    // where a silent controller must be given up on.
    static int pollTimeoutMs();
    static void setPollTimeoutMs(int ms);
    // The waits for a write's answer (one register, two registers) of the
    // writes made from now on, process-wide; tests shorten them.
    static int writeTimeout16Ms();
    static int writeTimeout32Ms();
    static void setWriteTimeoutsMs(int ms16, int ms32);
    // The device of the panel whose table view this is (the registry `dvs`
    // of the kind); null once the device or the view is gone.
    static O_ODeviceModbusPlus* deviceOfView(const O_OPLCRegisterKind& kind, const QObject* view);
    // Reads the note stored under key; empty without a settings store.
    static QString storedNote(const QString& key);

    QObject* get_dv() const { return dv; }
    QString get_serialNumber() const { return serialNumber; }
    bool isPolling() const { return polling; }

    void createModbusDv();

    const O_OPLCRegisterKind& kind;
    QPointer<QObject> dv;
    QString serialNumber;
    O_OTableBasic* view = nullptr;
    O_OQTableModel* model = nullptr;
    QPointer<O_ODeviceModbusPlus> device;

signals:
    void dvChanged();
    void serialNumberChanged();

public slots:
    void set_dv(QObject* value);
    void set_serialNumber(QString value);

public:
    Q_INVOKABLE void refreshText();

protected:
    // Hooks of panels that differ from the frame beyond their constants. The
    // base constructor places the view with its own placeView; a subclass
    // that places it otherwise does so again in its constructor.
    virtual void placeView();
    virtual void showUShorts(ushort registerAddress, const QList<ushort>& data);
    virtual void wasShown() {}
    bool isShown() const;
    void bind();
    void clearBindings(O_ODeviceModbusPlus* target);
    void showRow(int row, const QString& text);
    void attachScrollBar();

private:
    void buildViewWhenFactoryFree();
    void buildView();
    void registerView();
    void dropDevice();
    void followVisibility();
    void takeUShorts(const QString& note, ushort registerAddress, ushort num, const QList<ushort>& data);
    void takeUInts(const QString& note, ushort registerAddress, ushort num, const QList<uint>& data);
    void showControllerValue(const QString& note, ushort registerAddress);

    bool polling = false;
    QList<QMetaObject::Connection> deviceConnections;
};
