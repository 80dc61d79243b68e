/*
 * Shows a modal strip listing recovery copies, which the user opens, dismisses or postpones.
 * show() builds one Strip per window from the pending entries; the Strip moves them from a waiting
 * list into at most four rows. A successful open() or a dismiss() goes on to settle(), which
 * records the copy, and to drop(), which removes the row and lays out the rest or ends the strip.
 * Failures gather in a note that keeps the strip up after the last row. The window owns the Strip,
 * which deletes itself in end().
 */
#include "RecoveryCopiesBanner.h"

#include "O_ORecoveryCopies.h"
#include "Tr.h"

#include <QColor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtQuick/private/qquickrectangle_p.h>
#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickTemplates2/private/qquickbutton_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>

#include <cmath>

namespace {

constexpr qreal margin = 8;   // between the window's edge and the strip
constexpr qreal padding = 10; // inside the strip
constexpr qreal spacing = 6;
constexpr qreal buttonPaddingX = 14;
constexpr qreal buttonPaddingY = 5;
// More rows would push the strip off a small window: the next ones take
// the place of those seen to.
constexpr int rowsShown = 4;

bool chinese()
{
    return Tr::instance()->isTr;
}

// One arg() call fills both paths in a single pass; chained calls would also replace a "%2" inside
// the first path. The English text reads "a.txt: its edit is kept in a.copy (disk full)", and
// without a reason the brackets are left out.
QString rowText(const O_ORecoveryCopies::Entry& entry)
{
    if (chinese()) {
        const QString head = QStringLiteral("%1 的修改保存在恢复副本 %2").arg(entry.original, entry.copy);
        return entry.reason.isEmpty() ? head : head + QStringLiteral("（%1）").arg(entry.reason);
    }
    const QString head = QStringLiteral("%1: its edit is kept in %2").arg(entry.original, entry.copy);
    return entry.reason.isEmpty() ? head : head + QStringLiteral(" (%1)").arg(entry.reason);
}

QQuickText* makeText(QQuickItem* parent, const QString& text)
{
    auto* item = new QQuickText(parent);
    item->setText(text);
    item->setColor(QColor(0x33, 0x2B, 0x00));
    // Whole, never cut: a path has no blanks to break at.
    item->setWrapMode(QQuickText::WrapAtWordBoundaryOrAnywhere);
    item->setVAlign(QQuickText::AlignVCenter);
    return item;
}

// A plain button drawn by rectangles and text alone: it looks the same
// under every renderer, whatever the root's style.
QQuickButton* makeButton(QQuickItem* parent, const QString& caption, const char* name)
{
    auto* button = new QQuickButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    auto* background = new QQuickRectangle(button);
    background->setColor(QColor(0xFA, 0xFA, 0xFA));
    background->border()->setColor(QColor(0x9E, 0x8A, 0x3A));
    background->border()->setWidth(1);
    background->setRadius(3);
    button->setBackground(background);
    auto* text = new QQuickText(button);
    text->setText(caption);
    text->setColor(QColor(0x20, 0x20, 0x20));
    text->setHAlign(QQuickText::AlignHCenter);
    text->setVAlign(QQuickText::AlignVCenter);
    button->setContentItem(text);
    button->setLeftPadding(buttonPaddingX);
    button->setRightPadding(buttonPaddingX);
    button->setTopPadding(buttonPaddingY);
    button->setBottomPadding(buttonPaddingY);
    // Rounded up to whole pixels: a caption 27.3 wide gives 28 + 2 * 14 = 56. place() works from
    // this size.
    button->setSize(QSizeF(std::ceil(text->implicitWidth()) + 2 * buttonPaddingX,
                           std::ceil(text->implicitHeight()) + 2 * buttonPaddingY));
    QObject::connect(button, &QQuickAbstractButton::pressedChanged, background, [button, background] {
        background->setColor(button->isPressed() ? QColor(0xE6, 0xDC, 0xB4) : QColor(0xFA, 0xFA, 0xFA));
    });
    return button;
}

// The strip of one window: its rows, laid out again whenever one goes or
// the window changes size.
class Strip : public QObject
{
public:
    // Fills and lays out the rows before the popup opens, so it appears at its final size.
    Strip(QQuickWindow* window, const QList<O_ORecoveryCopies::Entry>& entries)
        : QObject(window)
        , m_window(window)
        , m_entries(entries)
    {
        m_popup = new QQuickPopup(this);
        // No QML engine makes this popup, so classBegin() and componentComplete() are called by
        // hand around its first set-up.
        static_cast<QQmlParserStatus*>(m_popup)->classBegin();
        m_popup->setParentItem(window->contentItem());
        // Modal, the page dimmed behind it: the user sees to the copies (or
        // puts them off) before going on, and no text of the page is left
        // half under a bright strip.
        m_popup->setModal(true);
        m_popup->setDim(true);
        // A plain window's overlay has no dimmer of its own (a style's
        // application window brings one): the strip brings its own, under
        // the overlay that holds the popup.
        if (!QQuickOverlay::overlay(window) || !QQuickOverlay::overlay(window)->modal()) {
            // A child of the window's content item, not of the strip, so end() has to remove it
            // itself.
            m_dim = new QQuickRectangle(window->contentItem());
            m_dim->setColor(QColor(0, 0, 0, 0x50));
            m_dim->setZ(1e6);
        }
        // Neither Escape nor a click outside closes the popup: the user's way out has to pass
        // through end(), which also removes the dimmer.
        m_popup->setClosePolicy(QQuickPopup::NoAutoClose);
        m_popup->setPadding(padding);
        m_popup->setMargins(0);
        auto* background = new QQuickRectangle;
        background->setParent(m_popup);
        background->setColor(QColor(0xFF, 0xF6, 0xD5));
        background->border()->setColor(QColor(0xC9, 0xA2, 0x27));
        background->border()->setWidth(1);
        m_popup->setBackground(background);
        m_content = new QQuickItem;
        // shown() searches along QObject parents (window, strip, popup, content), so this parent
        // is what lets show() find a strip already up.
        m_content->setParent(m_popup);
        m_content->setObjectName(QLatin1String(RecoveryCopiesBanner::stripName));
        m_popup->setContentItem(m_content);
        static_cast<QQmlParserStatus*>(m_popup)->componentComplete();

        m_title = makeText(m_content,
                           chinese() ? QStringLiteral("上次结束时有修改未能写入其文件，已保存在恢复副本中：")
                                     : QStringLiteral("An earlier end could not save these edits to their files; "
                                                      "each is kept in a recovery copy:"));
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        // Put off for this run: the copies are said again at the next start.
        m_later = makeButton(m_content, chinese() ? QStringLiteral("稍后") : QStringLiteral("Later"),
                             RecoveryCopiesBanner::laterName);
        connect(m_later, &QQuickAbstractButton::clicked, this, &Strip::end);
        m_note = makeText(m_content, QString());
        m_note->setObjectName(QLatin1String(RecoveryCopiesBanner::noteName));
        m_note->setColor(QColor(0xB0, 0x00, 0x00));
        // Hidden means nothing went wrong: drop() and place() go by the note's visibility.
        m_note->setVisible(false);
        fillRows();
        connect(window, &QQuickWindow::widthChanged, this, &Strip::place);
        connect(window, &QQuickWindow::heightChanged, this, &Strip::place);
        place();
        m_popup->open();
    }

    QQuickItem* content() const { return m_content; }

private:
    // One shown copy, found by its path in drop(). Text and buttons are children of item and go
    // with it.
    struct Row
    {
        QString copy;
        QQuickItem* item = nullptr;
        QQuickText* text = nullptr;
        QQuickButton* open = nullptr;
        QQuickButton* dismiss = nullptr;
    };

    // Of six entries four show; the fifth is appended at the bottom once a row is dropped.
    // Positions are not set here, so place() has to follow.
    void fillRows()
    {
        while (m_rows.size() < rowsShown && !m_entries.isEmpty()) {
            const O_ORecoveryCopies::Entry entry = m_entries.takeFirst();
            Row row;
            row.copy = entry.copy;
            row.item = new QQuickItem(m_content);
            row.item->setObjectName(QLatin1String(RecoveryCopiesBanner::rowName));
            row.item->setProperty("copy", entry.copy);
            row.text = makeText(row.item, rowText(entry));
            row.open = makeButton(row.item, chinese() ? QStringLiteral("打开") : QStringLiteral("Open"),
                                  RecoveryCopiesBanner::openName);
            row.dismiss = makeButton(row.item, chinese() ? QStringLiteral("忽略") : QStringLiteral("Dismiss"),
                                     RecoveryCopiesBanner::dismissName);
            // The handlers keep the path, not a row index, because indices shift when an earlier
            // row goes.
            const QString copy = entry.copy;
            connect(row.open, &QQuickAbstractButton::clicked, this, [this, copy] { open(copy); });
            connect(row.dismiss, &QQuickAbstractButton::clicked, this, [this, copy] { dismiss(copy); });
            m_rows << row;
        }
    }

    // A file that is gone loses its row without settle(), so nothing is recorded for it here. If
    // no program takes it, the row stays to be tried again or dismissed.
    void open(const QString& copy)
    {
        if (!QFileInfo(copy).isFile()) {
            say(chinese() ? QStringLiteral("%1 已不在原处").arg(copy) : QStringLiteral("%1 is no longer there").arg(copy));
            drop(copy);
            return;
        }
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(copy))) {
            say(chinese() ? QStringLiteral("%1 无法打开：没有程序打开它").arg(copy)
                          : QStringLiteral("%1 could not be opened: no program opens it").arg(copy));
            return;
        }
        settle(copy);
    }

    void dismiss(const QString& copy) { settle(copy); }

    // The row goes even when the record fails. say() has to come before drop(): the visible note
    // keeps drop() from ending the strip before the failure is read.
    void settle(const QString& copy)
    {
        QString error;
        if (!O_ORecoveryCopies::settle(copy, &error))
            say(chinese() ? QStringLiteral("无法记下已处理 %1（%2）：下次启动时会再次列出").arg(copy, error)
                          : QStringLiteral("Could not record that %1 was seen to (%2): the next start lists it again")
                                .arg(copy, error));
        drop(copy);
    }

    // Refills the free place before asking whether rows are left, so the strip does not end while
    // entries wait. Once none is left, a hidden note leads to end() and a visible one to a Close
    // button.
    void drop(const QString& copy)
    {
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).copy != copy)
                continue;
            // Not now: the click that got here is still being delivered to it.
            m_rows.at(i).item->setVisible(false);
            m_rows.at(i).item->deleteLater();
            // Out of the list at once, though the item lives until the event loop deletes it:
            // place() must not lay it out, and fillRows() counts by this list.
            m_rows.removeAt(i);
            break;
        }
        fillRows();
        if (m_rows.isEmpty() && !m_note->isVisible()) {
            end();
            return;
        }
        // What went wrong stays until the user has read it.
        if (m_rows.isEmpty() && !m_close) {
            m_close = makeButton(m_content, chinese() ? QStringLiteral("关闭") : QStringLiteral("Close"),
                                 RecoveryCopiesBanner::closeName);
            connect(m_close, &QQuickAbstractButton::clicked, this, &Strip::end);
        }
        place();
    }

    // Hides the dimmer at once, since deleteLater() waits for the event loop. The same wait lets
    // the clicked button finish its signal before the strip and its popup are deleted.
    void end()
    {
        if (m_dim) {
            m_dim->setVisible(false);
            m_dim->deleteLater();
        }
        m_popup->close();
        deleteLater();
    }

    // Adds to the earlier texts, so a second failure does not hide the first. The note is made
    // visible before place(), which gives a hidden one no room.
    void say(const QString& text)
    {
        m_notes << text;
        m_note->setText(m_notes.join(QLatin1Char('\n')));
        m_note->setVisible(true);
        place();
    }

    // Lays out from the top down, y being the next free position. Each text's width is set before
    // its implicit height is read, because wrapping makes the height depend on it.
    void place()
    {
        // A window 800 wide gives a strip of 784 with 764 inside; below 216 the strip stays 200
        // wide.
        const qreal width = qMax(qreal(200), m_window->width() - 2 * margin);
        const qreal inner = width - 2 * padding;
        m_title->setX(0);
        m_title->setY(0);
        m_title->setWidth(qMax(qreal(40), inner - m_later->width() - spacing));
        m_title->setHeight(qMax(std::ceil(m_title->implicitHeight()), m_later->height()));
        m_later->setPosition(QPointF(inner - m_later->width(), (m_title->height() - m_later->height()) / 2));
        qreal y = m_title->height() + spacing;
        for (const Row& row : qAsConst(m_rows)) {
            const qreal buttons = row.open->width() + spacing + row.dismiss->width();
            row.text->setX(0);
            row.text->setWidth(qMax(qreal(40), inner - buttons - spacing));
            const qreal textHeight = std::ceil(row.text->implicitHeight());
            // The taller of text and buttons; a button 26 high in a row of 54 starts at 14.
            const qreal height = qMax(textHeight, row.open->height());
            row.text->setHeight(height);
            row.text->setY(0);
            row.dismiss->setX(inner - row.dismiss->width());
            row.open->setX(row.dismiss->x() - spacing - row.open->width());
            row.open->setY((height - row.open->height()) / 2);
            row.dismiss->setY(row.open->y());
            row.item->setPosition(QPointF(0, y));
            row.item->setSize(QSizeF(inner, height));
            y += height + spacing;
        }
        if (m_note->isVisible()) {
            const qreal closeWidth = m_close ? m_close->width() + spacing : 0;
            m_note->setX(0);
            m_note->setY(y);
            m_note->setWidth(inner - closeWidth);
            const qreal height = qMax(std::ceil(m_note->implicitHeight()), m_close ? m_close->height() : 0.0);
            m_note->setHeight(height);
            if (m_close)
                m_close->setPosition(QPointF(inner - m_close->width(), y + (height - m_close->height()) / 2));
            y += height + spacing;
        }
        // Each block added a gap below itself; the last gap has nothing after it.
        const qreal contentHeight = qMax(qreal(0), y - spacing);
        m_content->setSize(QSizeF(inner, contentHeight));
        m_popup->setX(margin);
        if (m_dim)
            m_dim->setSize(QSizeF(m_window->width(), m_window->height()));
        m_popup->setWidth(width);
        m_popup->setHeight(contentHeight + 2 * padding);
        // Centred: 480 of window and 200 of popup give 140. A popup too tall for that starts at
        // the margin, so its top stays in view.
        m_popup->setY(qMax(margin, std::floor((m_window->height() - m_popup->height()) / 2)));
    }

    QQuickWindow* m_window;
    QList<O_ORecoveryCopies::Entry> m_entries; // not yet shown
    QQuickPopup* m_popup = nullptr;
    QQuickItem* m_content = nullptr;
    QQuickText* m_title = nullptr;
    QQuickButton* m_later = nullptr;
    QPointer<QQuickRectangle> m_dim; // the window's, gone with it
    QQuickText* m_note = nullptr;
    QQuickButton* m_close = nullptr; // once every row is gone and the note stays
    QStringList m_notes;
    QList<Row> m_rows;
};

} // namespace

namespace RecoveryCopiesBanner {

// Without pending copies this is null even while a strip is still up; with them, a strip already
// up is returned unchanged, without new entries.
QQuickItem* show(QQuickWindow* window)
{
    if (!window)
        return nullptr;
    const QList<O_ORecoveryCopies::Entry> entries = O_ORecoveryCopies::pending();
    if (entries.isEmpty())
        return nullptr;
    if (QQuickItem* already = shown(window))
        return already;
    return (new Strip(window, entries))->content();
}

QQuickItem* shown(QQuickWindow* window)
{
    return window ? window->findChild<QQuickItem*>(QLatin1String(stripName)) : nullptr;
}

} // namespace RecoveryCopiesBanner
