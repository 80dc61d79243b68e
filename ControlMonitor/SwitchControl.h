#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

class O_ODevicePLC_Modbus;
class QQuickItem;
class QQuickItemDelegate;
class QQuickRectangle;
class QQuickText;

// Controller of a grid of 32 switch-output cells built by a document: the
// document hands it its root item and grid layout and registers every cell
// (rectangle, label, item delegate) with addItem(). The controller shapes the
// grid (4 columns, 8 rows), styles and labels the cells Y00, Y01, ... in the
// order they register, and, bound to an older PLC device, writes a cell's
// coil on a click: the opposite of the state the cell shows, which follows
// the device's answer.
//
// The grid is a Quick Layouts GridLayout, whose class has no header in Qt 5:
// it is held as an item and shaped through its meta-object.
class SwitchControl : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickItem* gridLayout MEMBER gridLayout WRITE set_gridLayout NOTIFY gridLayoutChanged)

public:
    static constexpr int columns = 4;
    static constexpr int rows = 8;

    struct Button {
        QPointer<QQuickRectangle> rectangle;
        QPointer<QQuickText> text;
        QPointer<QQuickItemDelegate> itemDelegate;
        // The coil state the cell shows: the last one the device confirmed.
        bool on = false;
    };

    explicit SwitchControl(QObject* parent = nullptr);
    ~SwitchControl() override;

    // Binds the cells' clicks to `device` (null: to none); the binding ends
    // when the device is destroyed.
    void connectDevice(O_ODevicePLC_Modbus* device);
    O_ODevicePLC_Modbus* device() const;
    // The next cell's number: how many cells registered.
    int count() const { return next; }
    const QMap<int, Button>& buttons() const { return cells; }
    // The label of cell n: "Y0" + n below 10, else "Y" + n.
    static QString label(int n);
    // Writes the opposite of cell n's shown state to the bound device; false
    // (nothing written) without a device or without such a cell.
    bool toggle(int n);

    QQuickItem* root = nullptr;
    QQuickItem* gridLayout = nullptr;

signals:
    void rootChanged();
    void gridLayoutChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_gridLayout(QQuickItem* value);

public:
    // Registers one cell; a null pointer registers nothing and is logged.
    Q_INVOKABLE void addItem(QQuickRectangle* rectangle, QQuickText* text, QQuickItemDelegate* itemDelegate);

private:
    void connectCell(int n);
    void showState(int n, bool on);

    QPointer<O_ODevicePLC_Modbus> boundDevice;
    int next = 0;
    QMap<int, Button> cells;
};
