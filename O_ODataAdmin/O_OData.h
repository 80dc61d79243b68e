#pragma once

#include <QObject>
#include <QString>

class O_ODeviceModel;

// The older data object: the models of the older screens. The models belong
// to whoever made them.
class O_OData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(O_ODeviceModel* deviceModel READ deviceModel WRITE set_deviceModel NOTIFY deviceModelChanged)
public:
    explicit O_OData(QObject* parent = nullptr);

    O_ODeviceModel* deviceModel() const { return m_deviceModel; }
    // The text with the time in front, as the older message view shows it.
    void popUpMsg(const QString& text);

signals:
    void showMessage(QString message);
    void popUpMessage(QString message);
    void deviceModelChanged();

public slots:
    void set_deviceModel(O_ODeviceModel* value);

private:
    O_ODeviceModel* m_deviceModel = nullptr;
};
