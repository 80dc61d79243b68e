/*
 * Creates QML objects from catalogue numbers, URLs or document text through one engine owned by a
 * single Ui object. The create functions pick a component with a Creation guard, fill it, and hand
 * it to createQuickOnly(), which waits for loading to finish and then instantiates. The item
 * helpers work on a component supplied by the caller instead. A component that ends in an error is
 * replaced, so the next creation starts with a fresh one. Font measurements and screen conversions
 * are served from here as well.
 */
#include "Ui.h"

#include "ModalPressEnd.h"
#include "SoftwareElevation.h"

#include <O_OGlobal.h>

#include <QEventLoop>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTimer>
#include <private/qquickanchors_p.h>
#include <private/qquickitem_p.h>

#include <atomic>

namespace {

// Atomic, so the settings can be read and changed from different threads. They are two separate
// values: a reader may briefly pair a new count with an old step.
std::atomic_int loadingWaitCount {Ui::defaultLoadingWaits};
std::atomic_int loadingWaitMs {Ui::defaultLoadingWaitStep};
constexpr double inchPerCm = 0.3937;

// Pixel sizes shared by the font getters: cx is the advance of a full-width character, ex that of
// "X", y the line height. The flag tells sizes not yet taken from measured ones.
struct FontSizes
{
    bool measured = false;
    double cx = 0;
    double ex = 0;
    double y = 0;
};

FontSizes& fontSizes()
{
    static FontSizes metrics;
    return metrics;
}

// The metrics are taken from the application font, which start-up sets after
// the application object exists; measuring earlier would freeze the wrong font
// (and without a GUI application there is no font database at all). So they
// are measured on the first read, and not at all before a GUI application
// exists: such a read gives 0 and the next one tries again.
const FontSizes& measuredFontSizes()
{
    FontSizes& metrics = fontSizes();
    if (!metrics.measured && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QFont font;
        font.setPointSize(10);
        Ui::setFont(font);
    }
    return metrics;
}

const char* statusName(QQmlComponent::Status status)
{
    return QMetaEnum::fromType<QQmlComponent::Status>().valueToKey(status);
}

// Returns when the component leaves the Loading state or after `ms`, running
// the event loop meanwhile (network documents load asynchronously).
void waitWhileLoading(QQmlComponent* component, int ms)
{
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // Whichever signal comes first ends the wait, so the caller must check the status again. Code
    // run by this loop may even delete the component, which is why it is not touched after exec().
    QObject::connect(component, &QQmlComponent::statusChanged, &loop, &QEventLoop::quit);
    QObject::connect(component, &QObject::destroyed, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

bool isCatalogueType(int type)
{
    // Relies on the enumeration's order: a type placed before the first or after the last name
    // here is rejected by both catalogue creators.
    return type >= Ui::Abstract3DSeries && type <= Ui::O_OTableHeader;
}

// Loads the text into the caller's component and puts the resulting item under the parent. The
// component is passed by address because an error replaces it, so the caller must go on using the
// updated pointer.
QQuickItem* createItemOn(QQmlComponent** component, QQuickItem* parent, const QString& qml,
                         QQmlContext* context)
{
    if (!component || !*component)
        return nullptr;
    (*component)->setData(qml.toUtf8(), QUrl());
    O_ODEBUG << "errorString====" << statusName((*component)->status())
             << (*component)->errors().size() << (*component)->errorString();
    if ((*component)->status() == QQmlComponent::Error) {
        QQmlEngine* engine = (*component)->engine();
        (*component)->deleteLater();
        *component = new QQmlComponent(engine, engine);
        return nullptr;
    }
    QObject* object = (*component)->create(context);
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        // A text whose root is no item (a Timer, a QtObject) must not leave
        // that object behind unowned.
        O_ODEBUG << "errorString====" << "not an item" << object;
        delete object;
        return nullptr;
    }
    // The parent item decides where the item is shown; the QObject parent decides who deletes it.
    // With a null parent the item is neither shown nor owned, and the caller must free it.
    item->setParentItem(parent);
    item->setParent(parent);
    return item;
}

} // namespace

// Chooses the component for one creation: the shared one, unless another
// creation is still under way (a constructor or completion handler of a created
// type, or a timer firing while a document loads, asking for another object).
// Giving that one the shared component would replace the data of the creation
// in progress, so it gets a component of its own, discarded afterwards.
class Ui::Creation
{
public:
    explicit Creation(Ui* ui)
        : ui(ui)
    {
        // The counter catches nested calls made through this class; isCompletePending() also
        // catches an object of the shared component that has been begun but not completed. The
        // first call gets the shared component, and a second one made before it ends finds the
        // counter at 1 and gets its own.
        if (ui->creationsInProgress == 0 && !ui->component->isCompletePending()) {
            slot = &ui->component;
        } else {
            own = new QmlComponent(ui->engine, ui->engine);
            slot = &own;
        }
        ++ui->creationsInProgress;
    }
    // The slot refers to the pointer itself, so if an error made createQuickOnly() replace the
    // private component, the replacement is what gets deleted here.
    ~Creation()
    {
        --ui->creationsInProgress;
        delete own;
    }
    // A copy would lower the counter twice and delete the same private component twice.
    Creation(const Creation&) = delete;
    Creation& operator=(const Creation&) = delete;

    QmlComponent** slot = nullptr;

private:
    Ui* ui;
    QmlComponent* own = nullptr;
};

Ui::Ui()
    : engine(new QQmlEngine(this))
{
    // Must run before the engine loads its first document, since it may redirect a URL of the
    // style that documents pull in.
    SoftwareElevation::prepare(engine);
    ModalPressEnd::install();
    component = new QmlComponent(engine, engine);
}

Ui* Ui::instance()
{
    // Allocated and never deleted here, so the engine is not torn down during static destruction,
    // when the application object may be gone.
    static Ui* const ui = new Ui;
    return ui;
}

// Assembles a document from the type's imports and body, both of which take the child text into
// account. A number outside the catalogue gives null before a component is touched.
QObject* Ui::create(int type, const QString& child, QQmlContext* context)
{
    if (!isCatalogueType(type))
        return nullptr;
    const QString name = enumStrQtUi(type);
    const QByteArray childName = child.toUtf8();
    O_ODEBUG << "enumText===1=" << name;
    const QUrl base(QStringLiteral("./") + name, QUrl::TolerantMode);
    // Must live until createQuickOnly() returns: the wait inside it runs the event loop, where a
    // timer can call create() again.
    Creation creation(this);
    (*creation.slot)->setData(getImport(type, childName) + getBody(type, childName), base);
    return createQuickOnly(creation.slot, context);
}

// Here the caller supplies the body text, while the imports are chosen from the type alone.
QObject* Ui::createWithBody(int type, const QByteArray& body, QQmlContext* context)
{
    if (!isCatalogueType(type))
        return nullptr;
    const QUrl base(enumStrQtUi(type), QUrl::TolerantMode);
    Creation creation(this);
    (*creation.slot)->setData(getImport(type) + getBody(type, body), base);
    return createQuickOnly(creation.slot, context);
}

// A local document is normally ready at once; a network one is still loading when loadUrl()
// returns, and createQuickOnly() waits for it.
QObject* Ui::create(const QUrl& url, QQmlContext* context)
{
    O_ODEBUG << "Ui::create==0==" << url << context;
    Creation creation(this);
    (*creation.slot)->loadUrl(url);
    O_ODEBUG << "Ui::create==1==" << url << context;
    return createQuickOnly(creation.slot, context);
}

// The text must be a complete document with its own imports, as nothing is added to it. The base
// URL is what its relative paths are resolved against.
QObject* Ui::create(const QByteArray& qml, const QUrl& baseUrl, QQmlContext* context)
{
    Creation creation(this);
    (*creation.slot)->setData(qml, baseUrl);
    O_ODEBUG << "component===2=" << *creation.slot;
    return createQuickOnly(creation.slot, context);
}

int Ui::loadingWaits()
{
    return loadingWaitCount.load();
}

int Ui::loadingWaitStep()
{
    return loadingWaitMs.load();
}

void Ui::setLoadingWait(int waits, int stepMs)
{
    // The lower bound of 1 matters because the loop in createQuickOnly() counts down before
    // comparing with zero: starting from 0 it would step past the limit.
    loadingWaitCount.store(qMax(1, waits));
    loadingWaitMs.store(qMax(1, stepMs));
}

QObject* Ui::createQuickOnly(QmlComponent** component, QQmlContext* context)
{
    if (!component || !*component)
        return nullptr;
    // Guarded, because the event loop below can delete the component; the pointer then reads as
    // null and the creation ends with null.
    QPointer<QmlComponent> current = *component;
    O_ODEBUG << "errorString==1==" << statusName(current->status()) << current->errors().size()
             << current->errorString();
    // Read once per creation, so a change made during the wait applies from the next one. Three
    // waits of 100 ms give up after about 300 ms.
    int waits = loadingWaits();
    const int step = loadingWaitStep();
    while (current && current->status() == QQmlComponent::Loading) {
        waitWhileLoading(current, step);
        if (--waits == 0)
            return nullptr;
    }
    if (!current)
        return nullptr;
    O_ODEBUG << "errorString==2==" << statusName(current->status()) << current->errors().size()
             << current->errorString();
    if (current->status() == QQmlComponent::Error) {
        // The new component goes into the caller's slot, so a failed document does not affect the
        // next creation. The old one is deleted later, from the event loop, as its own signals may
        // still be on the call stack.
        QQmlEngine* engine = current->engine();
        *component = new QmlComponent(engine, engine);
        current->deleteLater();
        return nullptr;
    }
    O_ODEBUG << "errorString==3==" << statusName(current->status()) << current->progress()
             << current->errors().size() << current->errorString();
    O_ODEBUG << "(*component)->isCompletePending===="
             << (current->isCompletePending() ? "true" : "false");
    // No parent is set here, so the object's lifetime is up to whoever called create().
    QObject* created = current->create(context);
    return created;
}

QQuickItem* Ui::createItemFill(QQmlComponent** component, QQuickItem* parent, const QString& qml,
                               QQmlContext* context)
{
    QQuickItem* item = createItemOn(component, parent, qml, context);
    // Same effect as "anchors.fill: parent" in QML. An item may anchor only to its parent or a
    // sibling, so this has to follow the parenting done in createItemOn().
    if (item && parent)
        QQuickItemPrivate::get(item)->anchors()->setFill(parent);
    return item;
}

QQuickItem* Ui::createItem(QQmlComponent** component, QQuickItem* parent, const QString& qml,
                           QQmlContext* context)
{
    return createItemOn(component, parent, qml, context);
}

void Ui::setContextProperty(const QString& name, QObject* object)
{
    contextProperties.insert(name, object);
    // Set on the root context, so the name is visible in contexts derived from it as well. The
    // engine does not take ownership: the object has to outlive its use by documents.
    engine->rootContext()->setContextProperty(name, object);
}

// Replaces the stored sizes for all later reads. Called before the first read, it also prevents
// the default measurement with the 10-point application font.
void Ui::setFont(const QFont& font)
{
    const QFontMetricsF metrics(font);
    FontSizes& stored = fontSizes();
    stored.cx = metrics.horizontalAdvance(QStringLiteral("口"));
    stored.ex = metrics.horizontalAdvance(QStringLiteral("X"));
    stored.y = metrics.height();
    stored.measured = true;
}

double Ui::fontCX()
{
    return measuredFontSizes().cx;
}

double Ui::fontEX()
{
    return measuredFontSizes().ex;
}

double Ui::fontY()
{
    return measuredFontSizes().y;
}

// With 96 dots per inch, 10 cm gives 96 x 10 x 0.3937, about 378 pixels. A null screen means the
// primary one; with no screen at all the result is 0.
double Ui::widthInPixelByCm(double cm, QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->physicalDotsPerInchX() * cm * inchPerCm : 0.0;
}

double Ui::heightInPixelByCm(double cm, QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Uses the vertical density, which can differ from the horizontal one.
    return screen ? screen->physicalDotsPerInchY() * cm * inchPerCm : 0.0;
}

// Returns a scale factor such as 1.0 or 2.0, not dots per inch. Without a window the primary
// screen counts, and without a screen the factor is 1.
double Ui::currentDpi(QQuickWindow* window)
{
    QScreen* screen = window ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QObject* Ui::findDirectChild(QObject* object, const QString& className)
{
    if (!object)
        return nullptr;
    for (QObject* child : object->children()) {
        // Compares the exact class name, including a namespace, so a subclass does not match. The
        // first match in child order wins, and grandchildren are not searched.
        if (QLatin1String(child->metaObject()->className()) == className)
            return child;
    }
    return nullptr;
}
