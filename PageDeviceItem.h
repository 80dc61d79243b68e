#pragma once

#include <QObject>

class QJsonObject;
class QQuickItemDelegate;
class QQuickItemViewAttached;
class QQuickListView;
class QQuickRectangle;
class QQuickText;

// Controller of one device card ("PageDeviceItemQml.qml"), the delegate of
// the device-centre list: it reads its record from the registry by its row,
// sizes the card to one eighth of the list, shows the device's page on a
// click and offers removal in a context menu. GUI thread only.
class PageDeviceItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* delegateModel MEMBER delegateModel WRITE set_delegateModel NOTIFY delegateModelChanged)
    Q_PROPERTY(QQuickItemDelegate* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickRectangle* headPortrait MEMBER headPortrait WRITE set_headPortrait NOTIFY headPortraitChanged)
    Q_PROPERTY(QQuickText* signalIntensity MEMBER signalIntensity WRITE set_signalIntensity NOTIFY signalIntensityChanged)
    Q_PROPERTY(QQuickText* comName MEMBER comName WRITE set_comName NOTIFY comNameChanged)
    Q_PROPERTY(QQuickText* postscript MEMBER postscript WRITE set_postscript NOTIFY postscriptChanged)

public:
    explicit PageDeviceItem(QObject* parent = nullptr);

    QQuickListView* listView = nullptr;
    QQuickItemViewAttached* attached = nullptr;
    QObject* delegateModel = nullptr;
    QObject* delegateModelItem = nullptr;
    QQuickItemDelegate* root = nullptr;
    QQuickRectangle* headPortrait = nullptr;
    QQuickText* signalIntensity = nullptr;
    QQuickText* comName = nullptr;
    QQuickText* postscript = nullptr;

    // The connection text of a record: serial settings, IMEI or WiFi direct.
    static QString connectionText(const QJsonObject& record);

    void connectRoot();
    void refresh();
    void rootPressed();

public slots:
    void set_delegateModel(QObject* value);
    void set_root(QQuickItemDelegate* value);
    void set_headPortrait(QQuickRectangle* value);
    void set_signalIntensity(QQuickText* value);
    void set_comName(QQuickText* value);
    void set_postscript(QQuickText* value);

signals:
    void delegateModelChanged();
    void rootChanged();
    void headPortraitChanged();
    void signalIntensityChanged();
    void comNameChanged();
    void postscriptChanged();

private:
    int row() const;
    void sizeToList();
    void buildMenu();
};
