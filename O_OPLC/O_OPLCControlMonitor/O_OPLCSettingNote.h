#pragma once
// The notes view of the register monitor: a two-column table in which the
// user names each entry of one panel kind (entry name, note). Notes are kept
// in the settings store under serial number + key prefix + entry name and
// read back by the panels in place of the entry names.

#include <QQuickItem>
#include <QString>

class O_OQTableModel;
class O_OTableBasic;

class O_OPLCSettingNote : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QString serialNumber READ get_serialNumber WRITE set_serialNumber NOTIFY serialNumberChanged)

public:
    explicit O_OPLCSettingNote(QQuickItem* parent = nullptr);

    QString get_serialNumber() const { return serialNumber; }
    // The notes view of a table view made by one (its cells know only the view).
    static O_OPLCSettingNote* ofView(const QObject* view);

    O_OTableBasic* view = nullptr;
    O_OQTableModel* model = nullptr;
    QString entryPrefix;
    QString keyPrefix;
    QString serialNumber;

signals:
    void serialNumberChanged();
    void hasChanged();

public slots:
    void set_serialNumber(QString value);

public:
    Q_INVOKABLE void setObject(QString who);

private:
    void buildViewWhenFactoryFree();
    void buildView();
};
