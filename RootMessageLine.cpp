#include "RootMessageLine.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTime>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>

#include <cmath>

namespace {

const char lineName[] = "rootMessageLine";
constexpr qreal margin = 6;
const QColor failureText(0xB0, 0x00, 0x00);
const QColor failureStrip(0xFF, 0xF0, 0xF0);
const QColor noteText(0x30, 0x30, 0x30);
const QColor noteStrip(0xF0, 0xF0, 0xF0);

QQuickText* lineOf(QQuickWindow* window)
{
    return window ? window->contentItem()->findChild<QQuickText*>(QLatin1String(lineName)) : nullptr;
}

QQuickText* makeLine(QQuickWindow* window)
{
    QQuickItem* content = window->contentItem();
    auto* strip = new QQuickRectangle(content);
    strip->setColor(failureStrip);
    // Over whatever the root draws: the line must be seen.
    strip->setZ(1e6);
    auto* text = new QQuickText(strip);
    text->setObjectName(QLatin1String(lineName));
    text->setColor(failureText);
    // Whole, never cut: the user must read the reason and the file's path,
    // which has no blanks to break at.
    text->setWrapMode(QQuickText::WrapAtWordBoundaryOrAnywhere);
    text->setVAlign(QQuickText::AlignVCenter);
    text->setX(margin);
    // The strip grows upwards from the window's foot to the lines the text
    // takes at the window's width, up to the whole window.
    const auto place = [strip, text, content] {
        strip->setWidth(content->width());
        text->setWidth(qMax(0.0, content->width() - 2 * margin));
        const qreal lines = std::ceil(text->implicitHeight()) + 2 * margin;
        strip->setHeight(qMin(content->height(), qMax(qreal(RootMessageLine::height), lines)));
        strip->setY(content->height() - strip->height());
        text->setHeight(strip->height());
    };
    place();
    QObject::connect(content, &QQuickItem::widthChanged, strip, place);
    QObject::connect(content, &QQuickItem::heightChanged, strip, place);
    QObject::connect(text, &QQuickItem::implicitHeightChanged, strip, place);
    return text;
}

void show(QQuickWindow* window, const QString& text, bool failure)
{
    if (!window)
        return;
    QQuickText* line = lineOf(window);
    if (!line)
        line = makeLine(window);
    const QString stamped
        = QStringLiteral("[%1] %2").arg(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")), text);
    line->setText(stamped);
    line->setColor(failure ? failureText : noteText);
    if (auto* strip = qobject_cast<QQuickRectangle*>(line->parentItem()))
        strip->setColor(failure ? failureStrip : noteStrip);
}

} // namespace

namespace RootMessageLine {

void say(QQuickWindow* window, const QString& text)
{
    show(window, text, true);
}

void note(QQuickWindow* window, const QString& text)
{
    show(window, text, false);
}

bool failing(QQuickWindow* window)
{
    QQuickText* line = lineOf(window);
    return line && !line->text().isEmpty() && line->color() == failureText;
}

void withdraw(QQuickWindow* window, const QString& text)
{
    QQuickText* line = lineOf(window);
    if (!line || !line->text().endsWith(QStringLiteral("] ") + text))
        return;
    // The strip goes with its line: a red band with nothing in it would
    // still read as a failure.
    delete line->parentItem();
}

QString shown(QQuickWindow* window)
{
    QQuickText* line = lineOf(window);
    return line ? line->text() : QString();
}

} // namespace RootMessageLine
