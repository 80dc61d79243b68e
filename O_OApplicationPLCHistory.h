#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>

class ApplicationPLCHistory;
class O_OTableBaseModel;
class O_OTableWidget;
class QDateTime;
class QQuickButton;
class QQuickComboBox;
class QQuickItem;
class QQuickRectangle;
class QQuickText;
class QSqlTableModel;

// The controller between the ink-jet history screen and its viewer: the
// screen hands it its top-bar controls, the viewer attaches itself and emits
// chart points, ink levels and hover labels through it, and the charts ask
// it for hover values. It also keeps the "PLCHistory" table of the settings
// database and a filtered model on it.
class O_OApplicationPLCHistory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickComboBox* comboBox MEMBER comboBox WRITE set_comboBox NOTIFY comboBoxChanged)
    Q_PROPERTY(QQuickButton* flush MEMBER flush WRITE set_flush NOTIFY flushChanged)
    Q_PROPERTY(QQuickButton* open MEMBER open WRITE set_open NOTIFY openChanged)
    Q_PROPERTY(QQuickText* text MEMBER text WRITE set_text NOTIFY textChanged)
    Q_PROPERTY(QQuickText* status MEMBER status WRITE set_status NOTIFY statusChanged)

public:
    static constexpr int tableRows = 20;
    static constexpr int tableColumns = 4;

    explicit O_OApplicationPLCHistory(QObject* parent = nullptr);
    ~O_OApplicationPLCHistory() override;

    QQuickItem* root = nullptr;
    QQuickComboBox* comboBox = nullptr;
    QQuickButton* flush = nullptr;
    QQuickButton* open = nullptr;
    QQuickText* text = nullptr;
    QQuickText* status = nullptr;
    O_OTableBaseModel* tableModel = nullptr;
    QSqlTableModel* sqlTableModel = nullptr;
    QMap<int, QQuickRectangle*> rects;
    // Set by the viewer right after the screen loaded; hover queries before
    // that are dropped.
    QPointer<ApplicationPLCHistory> device;

    Q_INVOKABLE void addTableWidget(O_OTableWidget* tableWidget);
    Q_INVOKABLE void addRect(int index, QQuickRectangle* rect);
    Q_INVOKABLE void checkAmbientData(double x);
    Q_INVOKABLE void checkPressureData(double x);
    Q_INVOKABLE void checkInkBoxData(double x);
    Q_INVOKABLE void checkInkBucketData(double x);
    Q_INVOKABLE void checkHumidityData(double x);

signals:
    void rootChanged();
    void comboBoxChanged();
    void flushChanged();
    void openChanged();
    void textChanged();
    void statusChanged();
    void appendPressure(const QDateTime& dateTimeMin, const QDateTime& dateTimeMax, double value);
    void appendPressureSetting(const QDateTime& dateTimeMin, const QDateTime& dateTimeMax, double value);
    void appendInkBoxTemp(const QDateTime& dateTimeMin, const QDateTime& dateTimeMax, double value);
    void appendInkBoxTempSetting(const QDateTime& dateTimeMin, const QDateTime& dateTimeMax, double value);
    void appendAmbientTemp(const QDateTime& dateTimeMin, const QDateTime& dateTimeMax, double value);
    void appendAmbientHumidity(const QDateTime& dateTimeMin, const QDateTime& dateTimeMax, double value);
    void appendInkBucketTemp(const QDateTime& dateTimeMin, const QDateTime& dateTimeMax, double value);
    void setWater(int indexT, int water);
    void showAmbientLabel(double x, double y);
    void hideAmbientLabel();
    void showPressureLabel(double x, double y);
    void hidePressureLabel();
    void showInkBoxLabel(double x, double y);
    void hideInkBoxLabel();
    void showInkBucketLabel(double x, double y);
    void hideInkBucketLabel();
    void showHumidityLabel(double x, double y);
    void hideHumidityLabel();

public slots:
    void set_root(QQuickItem* value);
    void set_comboBox(QQuickComboBox* value);
    void set_flush(QQuickButton* value);
    void set_open(QQuickButton* value);
    void set_text(QQuickText* value);
    void set_status(QQuickText* value);

private:
    void fillHistoryTable();
};
