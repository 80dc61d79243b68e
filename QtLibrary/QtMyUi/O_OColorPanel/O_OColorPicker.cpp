/*
 * Keeps one colour in step across a preview, three text fields and a transparent tick. Typed text
 * is parsed by the from functions and passes through userColor, while screen picks come from
 * showColorValue during a drag; both end in setColor followed by colorChanged. setColor alone
 * emits nothing, so the owner can show a colour without hearing it back. The tick and the preview
 * watch each other, so that any other colour clears the tick.
 */
#include "O_OColorPicker.h"

#include "La.h"
#include "O_OColor.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OLineEditAutoFrame.h"
#include "O_ORadioButtonTick.h"
#include "O_OTextAutoRight.h"
#include "O_OTextCenter.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "Tr.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuick/private/qquickrectangle_p.h>

namespace {
O_OLineEditAutoFrame* addFormRow(O_OLayout* column, const QString& label)
{
    auto row = new O_OLayout(O_OLayout::Row);
    auto text = new O_OTextAutoRight(10, 65535);
    text->setWrapMode(QQuickText::NoWrap);
    text->setText(label);
    row->push_back(text, La(La::WidthPart, 4.0), La());
    auto edit = new O_OLineEditAutoFrame(O_OColor::randomColor(), 1);
    edit->setWrapMode(QQuickTextInput::NoWrap);
    edit->frame->setRadius(6);
    row->push_back(edit, La(), La());
    column->push_back(row, La(), La(La::Fixed, 30));
    return edit;
}

QString withoutSpaces(QString text)
{
    return text.remove(QLatin1Char(' '));
}

// Three components read by `read`; a colour only when each is 0-255.
template <class Read>
QColor fromParts(Read read)
{
    // A part that toUShort cannot read counts as 0. It returns no negative numbers, so only the
    // upper limit needs a test.
    const int r = read(0);
    const int g = read(1);
    const int b = read(2);
    if (r > 255 || g > 255 || b > 255)
        return QColor();
    return QColor(r, g, b);
}

QColor fromDigits(const QString& digits)
{
    // Six characters are needed: "2A7FD4" splits into 2A, 7F and D4, giving 42, 127 and 212. In
    // longer text the blue is still taken from the last two characters.
    if (digits.size() <= 5)
        return QColor();
    const QString pairs[] = {digits.left(2), digits.mid(2, 2), digits.right(2)};
    return fromParts([&](int i) { return int(pairs[i].toUShort(nullptr, 16)); });
}
}

O_OColorPicker::O_OColorPicker(QQuickItem* parent)
    : QQuickItem(parent)
{
    auto main = new O_OLayout(O_OLayout::Column, false, this);
    main->spacing = 6;
    O_OUi::setParentAnchorsMargins(main, this, 6);

    auto preview = new O_OLayout(O_OLayout::Column);
    colorRect = new QQuickRectangle;
    preview->push_back(colorRect, La(), La());
    auto hint = new O_OTextCenter;
    hint->setWrapMode(QQuickText::Wrap);
    QFont font = hint->font();
    font.setPixelSize(20);
    hint->setFont(font);
    hint->setText(Tr::instance()->Press_to_pick_colors);
    preview->push_back(hint, La(), La(La::Fixed, 60));
    // Created after the rectangle and the hint and stretched over both, so it receives the presses
    // made on either.
    mouseArea = new QQuickMouseArea(preview);
    // With hover on, positionChanged also fires when no button is down, which is why
    // showColorValue tests mousePressed first.
    mouseArea->setHoverEnabled(true);
    mouseArea->setCursor(Qt::CrossCursor);
    O_OUi::setParentAnchorsFill(mouseArea, preview);
    main->push_back(preview, La(), La());

    htmlEdit = addFormRow(main, QStringLiteral("HTML:"));
    hexEdit = addFormRow(main, QStringLiteral("Hex:"));
    rgbEdit = addFormRow(main, QStringLiteral("R,G,B:"));

    transparentTick = new O_ORadioButtonTick;
    transparentTick->text->setText(Tr::instance()->Transparent);
    transparentTick->radio = true;
    main->push_back(transparentTick, La(), La(La::Fixed, 30));

    connect(mouseArea, &QQuickMouseArea::pressedChanged, this, [this] {
        mousePressed = mouseArea->pressed();
        O_ODEBUG << "mouseArea==" << mousePressed;
        // Override cursors form a stack, so each set needs exactly one restore. The override keeps
        // the cross visible when the drag leaves the preview.
        if (mousePressed)
            QGuiApplication::setOverrideCursor(Qt::CrossCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });
    connect(mouseArea, &QQuickMouseArea::positionChanged, this, &O_OColorPicker::showColorValue);
    // textEdited fires for the user's typing but not for setText, so the rewriting of the fields
    // in setColor does not come back here.
    connect(htmlEdit, &QQuickTextInput::textEdited, this, [this] { userColor(fromHtml(htmlEdit->text())); });
    selectAllOnFocus(htmlEdit);
    connect(hexEdit, &QQuickTextInput::textEdited, this, [this] { userColor(fromHex(hexEdit->text())); });
    selectAllOnFocus(hexEdit);
    connect(rgbEdit, &QQuickTextInput::textEdited, this, [this] { userColor(fromRgb(rgbEdit->text())); });
    selectAllOnFocus(rgbEdit);
    connect(transparentTick, &O_ORadioButtonTick::checkedChanged, this, [this] {
        // Also reached when the tick is cleared, by the user or by the colour handler below;
        // neither case picks a colour.
        if (!transparentTick->checked)
            return;
        // Qt::transparent is black with alpha 0, so the text fields show #000000 while the preview
        // is clear.
        setColor(Qt::transparent);
        emit colorChanged(QColor(Qt::transparent));
    });
    connect(colorRect, &QQuickRectangle::colorChanged, this, [this] {
        const QColor shown = colorRect->color();
        const QColor transparent(Qt::transparent);
        O_ODEBUG << "colorChanged==" << shown << transparent << (shown == transparent);
        // The comparison includes alpha, so opaque black also clears the tick. checked has to be
        // false before the signal goes out, or the handler above would set the colour back to
        // transparent.
        if (shown != transparent && transparentTick->checked) {
            transparentTick->checked = false;
            transparentTick->checkedRefresh();
            emit transparentTick->checkedChanged();
        }
    });
}

O_OColorPicker::~O_OColorPicker()
{
    // If the picker is destroyed in the middle of a drag no release follows, and the cross would
    // stay as the application's cursor.
    if (mousePressed)
        QGuiApplication::restoreOverrideCursor();
}

void O_OColorPicker::selectAllOnFocus(O_OLineEditAutoFrame* edit)
{
    connect(edit, &QQuickTextInput::cursorVisibleChanged, this, [edit](bool visible) {
        // The text cursor becomes visible when the field gets focus, so the first key typed
        // replaces the old text.
        if (visible)
            edit->selectAll();
    });
}

void O_OColorPicker::userColor(const QColor& color)
{
    // Incomplete text, or components above 255: the colour stays.
    if (!color.isValid())
        return;
    // The field being edited is rewritten too: "#2a7fd4" turns into "#2A7FD4" at its sixth digit.
    setColor(color);
    emit colorChanged(color);
}

QColor O_OColorPicker::fromHtml(const QString& text)
{
    const QString t = withoutSpaces(text);
    if (!t.startsWith(QLatin1Char('#')))
        return QColor();
    return fromDigits(withoutSpaces(t.mid(1)));
}

QColor O_OColorPicker::fromHex(const QString& text)
{
    return fromDigits(withoutSpaces(text));
}

QColor O_OColorPicker::fromRgb(const QString& text)
{
    // Empty parts are kept, so "12,,7" has three and gives 12, 0 and 7. Parts after the third are
    // ignored.
    const QStringList parts = withoutSpaces(text).split(QLatin1Char(','));
    if (parts.size() < 3)
        return QColor();
    return fromParts([&](int i) { return int(parts.at(i).toUShort()); });
}

void O_OColorPicker::setColor(const QColor& color)
{
    const int r = color.isValid() ? color.red() : 0;
    const int g = color.isValid() ? color.green() : 0;
    const int b = color.isValid() ? color.blue() : 0;
    // Pads to two digits, so 7 becomes "07" and the joined text is always six long.
    auto two = [](int v) { return QString::number(v, 16).rightJustified(2, QLatin1Char('0')).toUpper(); };
    const QString hex = two(r) + two(g) + two(b);
    colorRect->setColor(color);
    htmlEdit->setText(QLatin1Char('#') + hex);
    hexEdit->setText(hex);
    rgbEdit->setText(QStringLiteral("%1, %2, %3").arg(r).arg(g).arg(b));
}

void O_OColorPicker::showColorValue()
{
    if (!mousePressed)
        return;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QPoint at = QCursor::pos();
    // Window 0 stands for the whole screen. Of the small square taken, only the corner pixel at
    // the cursor is used.
    const QPixmap grab = screen->grabWindow(0, at.x(), at.y(), 2, 2);
    if (grab.isNull())
        return;
    const QImage image = grab.toImage();
    if (!image.valid(0, 0))
        return;
    QColor color = image.pixelColor(0, 0);
    // A picked colour is always opaque, so setting it also clears the transparent tick.
    color.setAlpha(255);
    setColor(color);
    emit colorChanged(color);
}
