#include "O_OComboBox.h"

#include "O_OColorImage.h"

#include <QUrl>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser in the enclosing one.
static void initQtMyUiImagesResources()
{
    Q_INIT_RESOURCE(QtMyUiImages);
}

O_OComboBox::O_OComboBox(QQuickItem* parent)
    : QQuickComboBox(parent)
{
    // The picture lives in this static library's resources, which nothing
    // else loads.
    static const bool resourcesLoaded = [] {
        initQtMyUiImagesResources();
        return true;
    }();
    Q_UNUSED(resourcesLoaded)
    auto indicator = new O_OColorImage(this);
    indicator->setSource(QUrl(QStringLiteral("qrc:/O_OComboBox/drop-indicator.png")));
    setIndicator(indicator);
}
