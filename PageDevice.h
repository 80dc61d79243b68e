#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QColor;
class QQuickDialog;
class QQuickListView;
class QQuickPage;

// Controller of the device-centre page ("PageDeviceQml.qml"): it keeps the
// card list in step with the registry's records, selects the newest device
// and shows its page, colours and labels the cards for the registry, and
// makes the add-device dialog once the page has been placed. GUI thread only.
class PageDevice : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QString> names MEMBER names WRITE set_names NOTIFY namesChanged)
    Q_PROPERTY(QQuickPage* root MEMBER root WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(QQuickListView* listView MEMBER listView WRITE set_listView NOTIFY listViewChanged)

public:
    // The delay between a colour request and the look-up of its card, by
    // default; setColourDelayMs changes it for requests made afterwards.
    static constexpr int colourDelayMs = 200;
    static void setColourDelayMs(int ms) { colourDelay = qMax(0, ms); }
    // How often the dialog's creation asks again while the factory is busy.
    static constexpr int retryMs = 200;

    explicit PageDevice(QObject* parent = nullptr);

    QList<QString> names;
    QQuickPage* root = nullptr;
    QQuickListView* listView = nullptr;
    QQuickDialog* dialog = nullptr;

    void setHeadPortraitColor(int index, const QColor& color);
    void setSignalIntensity(int index, const QString& text);
    // The card reads its texts again (its record, the controller on its link).
    void refreshCard(int index);
    void initListView();

public slots:
    void set_names(const QList<QString>& value);
    void set_root(QQuickPage* value);
    void set_listView(QQuickListView* value);

signals:
    void namesChanged();
    void rootChanged();
    void listViewChanged();

private:
    void refreshList();
    void prepareDialog();
    void createDialog();

    static inline int colourDelay = colourDelayMs;
};
