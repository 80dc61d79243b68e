#include "SoftwareElevation.h"

#include "StillRipples.h"

#include <QColor>
#include <QGuiApplication>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTimer>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtQml/private/qqmlproperty_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
static void initSoftwareElevationResources()
{
    Q_INIT_RESOURCE(QtMyUiSoftware);
}

namespace {

const char standInUrl[] = "qrc:/QtMyUi/SoftwareElevation.qml";

// Where a shadow was: a line of the shade a shadow gives the page around it,
// lighter on a dark background.
constexpr int frameAlpha = 70;

// Called by the engine's type loader, which may run in a thread of its own:
// it only compares and makes URLs.
class ElevationInterceptor : public QQmlAbstractUrlInterceptor
{
public:
    QUrl intercept(const QUrl& url, DataType type) override
    {
        if (type == QmlFile && url.path().endsWith(QLatin1String("/QtQuick/Controls.2/Material/ElevationEffect.qml")))
            return QUrl(QLatin1String(standInUrl));
        return url;
    }
};

ElevationInterceptor& interceptor()
{
    static ElevationInterceptor shared;
    return shared;
}

QColor frameColour(const QColor& fill)
{
    const bool dark = fill.alpha() > 0 && fill.lightness() < 128;
    return dark ? QColor(255, 255, 255, frameAlpha) : QColor(0, 0, 0, frameAlpha);
}

} // namespace

SoftwareElevation::SoftwareElevation(QQuickItem* parent)
    : QQuickItem(parent)
{
}

bool SoftwareElevation::softwareRenderer()
{
    const QString requested = QQuickWindow::sceneGraphBackend();
    if (requested == QLatin1String("software"))
        return true;
    if (!requested.isEmpty())
        return false;
    if (qEnvironmentVariable("QT_QUICK_BACKEND") == QLatin1String("software"))
        return true;
    // Without OpenGL on the platform Qt Quick falls back to software itself.
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    return platform && !platform->hasCapability(QPlatformIntegration::OpenGL);
}

void SoftwareElevation::prepare(QQmlEngine* engine)
{
    if (!engine || !softwareRenderer())
        return;
    static const bool registered = [] {
        initSoftwareElevationResources();
        return qmlRegisterType<SoftwareElevation>("QtMyUi.Software", 1, 0, "SoftwareElevation") >= 0;
    }();
    if (registered && !engine->urlInterceptor())
        engine->setUrlInterceptor(&interceptor());
    StillRipples::install();
}

void SoftwareElevation::flatten(QQuickItem* background)
{
    if (!background)
        return;
    // The style binds the layer to the control's state (enabled, colour,
    // open): the binding goes with it, or it would come back.
    QQmlProperty layered(background, QStringLiteral("layer.enabled"));
    QQmlPropertyPrivate::removeBinding(layered);
    layered.write(false);
    auto* rectangle = qobject_cast<QQuickRectangle*>(background);
    if (!rectangle)
        return;
    QQuickPen* border = rectangle->border();
    if (border->isValid())
        return;
    border->setColor(frameColour(rectangle->color()));
    border->setWidth(1);
}

void SoftwareElevation::componentComplete()
{
    QQuickItem::componentComplete();
    QObject* layerSource = sourceValue.value<QObject*>();
    QQuickItem* background = layerSource ? layerSource->property("sourceItem").value<QQuickItem*>() : nullptr;
    if (!background)
        return;
    // The layer is making this item: taking the layer away now would delete
    // the item while it is being made.
    QTimer::singleShot(0, background, [background] { flatten(background); });
}
