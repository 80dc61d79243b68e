#include "RootMessageLine.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTime>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>

namespace {

const char lineName[] = "rootMessageLine";

QQuickText* lineOf(QQuickWindow* window)
{
    return window ? window->contentItem()->findChild<QQuickText*>(QLatin1String(lineName)) : nullptr;
}

QQuickText* makeLine(QQuickWindow* window)
{
    QQuickItem* content = window->contentItem();
    auto* strip = new QQuickRectangle(content);
    strip->setColor(QColor(0xFF, 0xF0, 0xF0));
    // Over whatever the root draws: the line must be seen.
    strip->setZ(1e6);
    strip->setHeight(RootMessageLine::height);
    const auto place = [strip, content] {
        strip->setWidth(content->width());
        strip->setY(content->height() - RootMessageLine::height);
    };
    place();
    QObject::connect(content, &QQuickItem::widthChanged, strip, place);
    QObject::connect(content, &QQuickItem::heightChanged, strip, place);
    auto* text = new QQuickText(strip);
    text->setObjectName(QLatin1String(lineName));
    text->setColor(QColor(0xB0, 0x00, 0x00));
    text->setElideMode(QQuickText::ElideRight);
    text->setVAlign(QQuickText::AlignVCenter);
    const auto fit = [text, strip] {
        text->setX(6);
        text->setWidth(qMax(0.0, strip->width() - 12));
        text->setHeight(strip->height());
    };
    fit();
    QObject::connect(strip, &QQuickItem::widthChanged, text, fit);
    return text;
}

} // namespace

namespace RootMessageLine {

void say(QQuickWindow* window, const QString& text)
{
    if (!window)
        return;
    QQuickText* line = lineOf(window);
    if (!line)
        line = makeLine(window);
    const QString stamped
        = QStringLiteral("[%1] %2").arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), text);
    line->setText(stamped);
    line->parentItem()->setProperty("toolTip", stamped);
}

QString shown(QQuickWindow* window)
{
    QQuickText* line = lineOf(window);
    return line ? line->text() : QString();
}

} // namespace RootMessageLine
