#pragma once

#include "QmlComponent.h"
#include "UiQtUi.h"

#include <QByteArray>
#include <QMap>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QUrl>

class QFont;
class QQmlContext;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;
class QScreen;

// The one QML factory of the process: Qt Quick Controls items are made from
// generated QML text on the factory's own engine, never constructed directly.
// Every object returned by a creating operation has no QObject parent and no
// parent item (except those of createItemFill): the caller parents and owns it.
// GUI thread only.
//
// Creations run one after another on the shared `component`. A creation that
// starts while another is still in progress (from inside a constructor of a
// created type, or from a timer that fires while a document loads) runs on a
// component of its own, so every creation returns its own object.
//
// Font metrics: start-up sets the application font first; the metrics are
// measured from it (at 10 points) on the first read, or set by setFont.
// Nothing in the factory measures a font before that.
class Ui : public QObject, public UiQtUi
{
    Q_OBJECT
public:
    static Ui* instance();

    // Null for a type code outside Abstract3DSeries..O_OTableHeader.
    QObject* create(int type, const QString& child = QString(), QQmlContext* context = nullptr);
    QObject* createWithBody(int type, const QByteArray& body, QQmlContext* context = nullptr);
    QObject* create(const QUrl& url, QQmlContext* context = nullptr);
    QObject* create(const QByteArray& qml, const QUrl& baseUrl, QQmlContext* context = nullptr);

    // A document still loading (from the network) is waited for at most
    // loadingWaits() steps of loadingWaitStep() ms, then the creation gives
    // up. Process-wide; tests shorten them.
    static constexpr int defaultLoadingWaits = 101;
    static constexpr int defaultLoadingWaitStep = 100;
    static int loadingWaits();
    static int loadingWaitStep();
    // Values below 1 count as 1.
    static void setLoadingWait(int waits, int stepMs);

    // Finishes a creation on a component whose data is already set; a
    // component found in Error is replaced by a fresh one through the address.
    static QObject* createQuickOnly(QmlComponent** component, QQmlContext* context = nullptr);
    // Creates an item on the caller's own component, parented to and filling
    // `parent`. Null (and nothing left behind) when the text makes no item.
    static QQuickItem* createItemFill(QQmlComponent** component, QQuickItem* parent,
                                      const QString& qml, QQmlContext* context = nullptr);
    // Like createItemFill without the anchoring.
    static QQuickItem* createItem(QQmlComponent** component, QQuickItem* parent,
                                  const QString& qml, QQmlContext* context = nullptr);

    void setContextProperty(const QString& name, QObject* object);

    static QByteArray getImport(int type);
    static QByteArray getImport(int type, const QByteArray& child);
    static QByteArray getBody(int type, const QByteArray& child);
    static QString enumStrQtUi(int type);  // empty outside the catalogue
    static int enumIntQtUi(const QString& name);  // -1 outside the catalogue

    static void setFont(const QFont& font);
    static double fontCX();  // advance of "口"
    static double fontEX();  // advance of "X"
    static double fontY();   // line height
    static double fontCnX(double n) { return n * fontCX(); }
    static double fontCnY(double n) { return n * fontY(); }
    static double fontEnX(double n) { return n * fontEX(); }
    static double fontEnY(double n) { return n * fontY(); }

    static double widthInPixelByCm(double cm, QScreen* screen = nullptr);
    static double heightInPixelByCm(double cm, QScreen* screen = nullptr);
    static double currentDpi(QQuickWindow* window);

    static QObject* findDirectChild(QObject* object, const QString& className);

    // Designer UI text: import part + UiBoundary + body of marked elements.
    static const QString Import;
    static const QString UiBoundary;
    static const QString root;
    static const QString LayoutLaa;
    static const QString uiVersion;
    static const QString uiVersionNumber;

    static QString createBody(const QString& type, const QString& uiDatas, double x, double y,
                              double z, double width, double height, QString* id = nullptr);
    static QString& addToUiDatas(const QString& body, QString& uiDatas, const QString& parentId);
    static QString addToUiDatas(const QString& import, const QString& body,
                                const QString& uiDatas, const QString& parentId);
    static QString combineId(const QString& name);
    static QSizeF getSize(int type);
    static bool isRectOverlap(QQuickItem* a, QQuickItem* b);

    QQmlEngine* engine = nullptr;
    QmlComponent* component = nullptr;

private:
    Ui();
    class Creation;

    QMap<QString, QObject*> contextProperties;
    int creationsInProgress = 0;
};
