/*
 * Builds the scene panel of one box when it is first shown: a device time field, an editable copy
 * of the box per scene, and a pair of times per scene. A lamp click changes the copy and brings up
 * its two buttons; OK emits sceneSetted. Typing in a time field starts that row's timer, whose
 * timeout emits sceneTimeSetted. The per-scene lists are filled in scene order, so scene n is at
 * index n - 1, and they are filled during build(), not in the constructor.
 */
#include "SingleScene.h"

#include "ElectricBox.h"
#include "La.h"
#include "LightingItems.h"
#include "O_OFrame.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OLineEdit2.h"
#include "SceneTimeField.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextRightAuto.h"
#include "O_OTextLeftAuto.h"
#include "O_OGroupBox.h"
#include "O_OColor.h"
#include "O_OGlobal.h"
#include "Lamp.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QTimer>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include "O_OUi.h"
#include "Tr.h"

namespace {
constexpr int sceneButtonType = 112; // Button of the item catalogue
}

// Keeps the pointer and creates no child items yet. The box must still exist when the panel is
// first shown, because buildSceneRow() reads its moduleMap then.
SingleScene::SingleScene(ElectricBox* box, QQuickItem* parent)
    : QQuickItem(parent)
    , box(box)
{
    // The signal also comes when the item is hidden, hence the isVisible() test; `built` keeps
    // later showings from adding a second panel.
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (!built && isVisible())
            build();
    });
}

void SingleScene::build()
{
    // Set before any item is made, so a visibility change during the build cannot start another
    // one.
    built = true;
    auto* frame = new O_OFrame(purpleYG, 1);
    auto* outer = new O_OLayoutMargin(O_OLayout::Column, 6, nullptr);
    outer->layout->spacing = 6;
    outer->layout->push_back(buildDeviceTimeRow(), La(), La(La::HeightPart, 8));
    outer->layout->push_back(buildSceneRow(), La(), La(La::HeightPart, 2));
    outer->layout->push_back(buildTimeRows(), La(), La());
    O_OUi::setParentAnchorsFill(outer, frame);
    O_OUi::setParentAnchorsFill(frame, this);
}

QQuickItem* SingleScene::buildDeviceTimeRow()
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto* label = new O_OTextRightAuto;
    label->setColor(QColorConstants::Svg::white);
    label->setText(Tr::instance()->joined(Tr::instance()->device, Tr::instance()->time));
    row->push_back(label, La(La::WidthPart, 6), La());
    deviceTime = new O_OLineEdit2;
    // Read-only blocks typing, while setText() from code still works, so the shown time can be
    // updated.
    deviceTime->setReadOnly(true);
    deviceTime->setColor(QColorConstants::Svg::white);
    deviceTime->setInputMask(QStringLiteral("0000-00-00 00:00:00"));
    deviceTime->setText(QStringLiteral("0000-00-00 00:00:00"));
    row->push_back(deviceTime, La(), La());
    return row;
}

QQuickItem* SingleScene::buildSceneRow()
{
    O_OGroupBox* group = new O_OGroupBox(O_OColor::randomColor(), 1, La());
    group->title->setColor(QColorConstants::Svg::white);
    group->title->setText(QCoreApplication::translate("SingleScene", "Scene Settings", "场景设置"));
    QFont font = group->title->font();
    font.setPixelSize(30);
    group->title->setFont(font);
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(row, group->content);
    for (int n = 1; n <= sceneCount; ++n) {
        auto* sceneColumn = new O_OLayoutMargin(O_OLayout::Column, 3, nullptr);
        auto* label = new O_OTextCenterAuto;
        label->setColor(QColorConstants::Svg::white);
        label->setText(Tr::instance()->joined(Tr::instance()->scene, QString::number(n)));
        sceneColumn->layout->push_back(label, La(), La(La::HeightPart, 6));
        // A separate ElectricBox from the same module map: the scene is chosen on the copy's
        // lamps, and those of `box` are not touched by the clicks handled below.
        auto* copy = new ElectricBox(box->moduleMap, nullptr, 1, nullptr);
        sceneCopies.append(copy);
        sceneColumn->layout->push_back(copy, La(), La());
        O_ODEBUG << "= electricBox->lampsMap===" << copy->lamps.size();

        // The holder keeps its place in the column while the button row inside it is hidden and
        // shown, so the column's own items do not change.
        auto* holder = new QQuickItem;
        auto* buttons = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        buttons->spacing = 6;
        buttons->setVisible(false);
        buttonRows.append(buttons);
        const QStringList texts{Tr::instance()->cancel, Tr::instance()->ok};
        for (int b = 0; b < texts.size(); ++b) {
            // The cast gives null when the catalogue returns nothing or an item that is no button;
            // that button is then left out and the loop goes on.
            auto* button = qobject_cast<QQuickAbstractButton*>(Ui::instance()->create(sceneButtonType));
            if (!button)
                continue;
            button->setText(texts.at(b));
            // Both buttons hide the row, and Cancel does nothing more. This connection is made
            // before the one for OK, so the row is already hidden when sceneSetted is emitted.
            connect(button, &QQuickAbstractButton::clicked, buttons, [buttons] { buttons->setVisible(false); });
            // Captions count from 1 and the signal from 0: OK under scene 3 emits index 2 with the
            // copy at index 2.
            if (b == 1)
                connect(button, &QQuickAbstractButton::clicked, this, [this, n] { emit sceneSetted(n - 1, sceneCopies.at(n - 1)); });
            buttons->push_back(button, La(), La());
        }
        O_OUi::setParentAnchorsFill(buttons, holder);
        sceneColumn->layout->push_back(holder, La(), La(La::HeightPart, 6));

        for (auto it = copy->lamps.cbegin(); it != copy->lamps.cend(); ++it) {
            O_ODEBUG << "= electricBox->lampsMap2===" << it.value().size();
            for (Lamp* lamp : it.value()) {
                // Uses the status carried by the signal: 0 turns the lamp on, any other value
                // turns it off. The captured `buttons` is this scene's row, so a click brings up
                // no other scene's buttons.
                connect(lamp, &Lamp::clicked, this, [lamp, buttons](int address, int index, int status) {
                    O_ODEBUG << "=按钮前置==0=" << address << index << status << (status == 0 ? "true" : "false");
                    // The copies' lamps are map lamps: they do not toggle by themselves.
                    lamp->setStatus(status == 0);
                    O_ODEBUG << "=按钮前置=1==" << address << index << lamp->status << buttons;
                    buttons->setVisible(true);
                });
            }
        }
        row->push_back(sceneColumn, La(), La());
    }
    return group;
}

QQuickItem* SingleScene::buildTimeRows()
{
    O_OGroupBox* group = new O_OGroupBox(O_OColor::randomColor(), 1, La());
    group->title->setColor(QColorConstants::Svg::white);
    group->title->setText(QCoreApplication::translate("SingleScene", "Timing settings", "定时设置"));
    QFont font = group->title->font();
    font.setPixelSize(30);
    group->title->setFont(font);
    auto* rows = new O_OLayoutMargin(O_OLayout::Column, 3, nullptr);
    rows->layout->spacing = 3;
    O_OUi::setParentAnchorsFill(rows, group->content);
    auto* note = new O_OTextLeftAuto;
    note->setColor(QColorConstants::Svg::lightyellow);
    note->setText(QCoreApplication::translate("SingleScene", "Note: Setting the time to all 0 will result in invalid timing",
                                              "注意:设定时间为全0则定时无用"));
    rows->layout->push_back(note, La(), La(La::Fixed, 20));
    auto* heading = new O_OLayoutMargin(O_OLayout::Row, 3, nullptr);
    heading->layout->spacing = 3;
    // An empty cell as wide as the scene labels in the rows below, which keeps the headings above
    // their fields; the two widths of 100 must change together.
    heading->layout->push_back(new QQuickItem, La(La::Fixed, 100), La());
    // The order must match the fields below: the first heading stands over pair.first, the second
    // over pair.second.
    for (const QString& text : {QCoreApplication::translate("SingleScene", "Activate scene time", "激活场景时间"),
                                QCoreApplication::translate("SingleScene", "Close scene time", "关闭场景时间")}) {
        auto* label = new O_OTextCenterAuto;
        label->setColor(QColorConstants::Svg::white);
        label->setText(text);
        heading->layout->push_back(label, La(), La());
    }
    rows->layout->push_back(heading, La(), La(La::HeightPart, 8));
    for (int i = 1; i <= sceneCount; ++i) {
        auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        row->spacing = 3;
        auto* label = new O_OTextCenterAuto;
        label->setColor(QColorConstants::Svg::white);
        label->setText(Tr::instance()->joined(Tr::instance()->scene, QString::number(i)));
        row->push_back(label, La(La::Fixed, 100), La());
        // One timer serves both fields of a row. Starting a running timer begins its interval
        // again, so "0730" typed without a long pause leads to one signal after the last digit,
        // not four.
        auto* timer = new QTimer(this);
        timer->setInterval(timeSendDelayMs);
        timer->setSingleShot(true);
        QPair<O_OLineEdit2*, O_OLineEdit2*> pair;
        // Looping over the addresses lets one body create both fields and store each in its half
        // of the pair.
        for (O_OLineEdit2** field : {&pair.first, &pair.second}) {
            auto* edit = new SceneTimeField;
            // textEdited comes from the user's input and not from setText(), so times filled in by
            // code do not start a send.
            connect(edit, &QQuickTextInput::textEdited, timer, QOverload<>::of(&QTimer::start));
            row->push_back(edit, La(), La());
            *field = edit;
        }
        // The lambda copies the pair, so it has to be connected after the loop has filled it; an
        // earlier copy would hold null pointers. Both times go out together even if one was
        // edited: a change in row 2 emits index 1 with its start and end.
        connect(timer, &QTimer::timeout, this, [this, i, pair] {
            emit sceneTimeSetted(i - 1, timeWord(pair.first->text()), timeWord(pair.second->text()));
            // The link shows the box's stored times again once neither field is edited.
            pair.first->setCursorVisible(false);
            pair.second->setCursorVisible(false);
        });
        timeTimers.append(timer);
        timeFields.append(pair);
        rows->layout->push_back(row, La(), La());
    }
    return group;
}
