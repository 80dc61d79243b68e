#include "LightingItems.h"

#include "O_O.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "LightingPlan.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QCoreApplication>

#include <QStringList>

O_OFrame* createFrame()
{
    return new O_OFrame(purpleYG, 1);
}

QQuickRectangle* createShadow(QQuickItem* parent)
{
    auto* shadow = new QQuickRectangle(parent);
    shadow->setZ(1);
    shadow->setOpacity(0.15);
    shadow->setColor(QColorConstants::Svg::lightgreen);
    return shadow;
}

unsigned short timeWord(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    QByteArray bytes(2, '\0');
    bytes[0] = char(parts.value(0).toInt() & 0xFF);
    bytes[1] = char(parts.value(1).toInt() & 0xFF);
    O_ODEBUG << "timer时间设置list====" << parts << quint8(bytes.at(0)) << quint8(bytes.at(1));
    return O_O::bytesToUShort(bytes);
}

QString workshopTitle(const LightingPlan::WorkshopLayout* layout, const char* context)
{
    return QCoreApplication::translate(context, layout->title, layout->disambiguation)
           + QString::fromUtf8(layout->suffix);
}

O_OFrame* createWorkshopTitle(const LightingPlan::WorkshopLayout* layout, const char* context)
{
    O_OFrame* frame = createFrame();
    auto* title = new O_OTextCenterAuto;
    if (layout)
        title->setText(workshopTitle(layout, context));
    title->setColor(QColorConstants::Svg::white);
    QFont font = title->font();
    font.setUnderline(true);
    title->setFont(font);
    // The narrow workshops of the middle band cannot hold their whole name.
    title->setElideMode(QQuickText::ElideRight);
    O_OUi::setParentAnchorsMargins(title, frame, 6);
    return frame;
}
