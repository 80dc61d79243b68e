/*
 * Builds the panel on which one scene group is edited, and moves that group's values between the
 * controls and plain Qt containers. The constructor stacks four blocks, whose builders fill the
 * lamp map, the time fields, the scene buttons and the progress controls that the later operations
 * work on. No second copy of the values is kept: lamp status, field text and the fill colour of a
 * button's frame are the state. Operator edits go out as changed(), after which the owner reads
 * the values back; a click on Send goes out as sendClicked().
 */
#include "MultipleScene.h"

#include "DoubleCircle.h"
#include "O_OButtonParts.h"
#include "La.h"
#include "Lamp.h"
#include "O_OColor.h"
#include "O_OFrame.h"
#include "O_OGlobal.h"
#include "O_OGroupBox.h"
#include "O_OItemDelegateTextFrame.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "SceneTimeField.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextFit.h"
#include "O_OTextLeftAuto.h"
#include "O_OUi.h"
#include "Tr.h"
#include "Ui.h"

#include <QCoreApplication>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickprogressbar_p.h>

namespace {

constexpr int panelFloor = 8;
// Also the mark of a lit button: isSceneButtonLit() compares the frame's colour with this value,
// so setLit() and that test must share it.
const QColor panelLit = QColorConstants::Svg::green;
const QString blankTime = QStringLiteral("00:00");

QString trPanel(const char* source, const char* chinese)
{
    return QCoreApplication::translate("MultipleScene", source, chinese);
}

O_OTextCenterAuto* whiteLabel(const QString& text)
{
    auto* label = new O_OTextCenterAuto;
    // The panel's captions share narrow columns ("Fully close" under its
    // button, "Send progress:" beside the bar): a little below the usual
    // floor, on two lines where one is too short.
    O_OTextFit::fit(label, panelFloor, O_OTextFit::lineCeiling);
    label->setWrapMode(QQuickText::WordWrap);
    label->setMaximumLineCount(2);
    label->setColor(QColorConstants::Svg::white);
    label->setText(text);
    return label;
}

O_OGroupBox* whiteGroup(const QColor& line, const QString& title)
{
    auto* group = new O_OGroupBox(line, 1, La());
    group->title->setColor(QColorConstants::Svg::white);
    group->title->setText(title);
    return group;
}
} // namespace

MultipleScene::MultipleScene(QQuickItem* parent)
    : QQuickItem(parent)
{
    auto* root = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    root->spacing = 6;
    root->push_back(buildMembers(), La(), La());
    root->push_back(buildTiming(), La(), La());
    root->push_back(buildButtons(), La(), La(La::HeightPart, 8));
    root->push_back(buildBottomRow(), La(), La(La::HeightPart, 12));
    root->setParent(this);
    O_OUi::setParentAnchorsFill(root, this);
}

MultipleScene::~MultipleScene() = default;

// Fills lamps with the keys the data uses: groups 2 and 3, rows 1 and 2, so lamps[3][1] is the
// first row of scene 3. setStatus() skips other keys and toSceneData() returns just these, 2 x 2 x
// 12 = 48 states.
QQuickItem* MultipleScene::buildMembers()
{
    auto* block = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
    block->spacing = 6;
    for (int g = 2; g <= 3; ++g) {
        O_OGroupBox* group = whiteGroup(QColorConstants::Svg::white, Tr::instance()->joined(Tr::instance()->scene, QString::number(g)));
        auto* rows = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
        rows->spacing = 3;
        O_OUi::setParentAnchorsMargins(rows, group->content, 3);
        for (int r = 1; r <= 2; ++r) {
            O_OGroupBox* inner = whiteGroup(QColorConstants::Svg::white, QStringLiteral("0") + QString::number(r));
            auto* margin = new O_OLayoutMargin(O_OLayout::Column, 1, nullptr);
            margin->layout->spacing = 1;
            O_OUi::setParentAnchorsFill(margin, inner->content);
            auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
            row->spacing = 1;
            for (int p = 0; p < lampsPerRow; ++p) {
                // The numbered style toggles itself on a click.
                auto* lamp = new Lamp(r, p, p, false);
                connect(lamp, &Lamp::clicked, this, &MultipleScene::changed);
                // The position in this list is the output's position in toSceneData() and its bit
                // in the mask the window sends, so the lamps have to be appended in output order.
                lamps[g][r].append(lamp);
                row->push_back(lamp, La(), La());
            }
            margin->layout->push_back(row, La(), La());
            rows->push_back(inner, La(), La());
        }
        block->push_back(group, La(), La());
    }
    return block;
}

QQuickItem* MultipleScene::buildTiming()
{
    O_OGroupBox* group = whiteGroup(O_OColor::randomColor(), trPanel("Timing settings", "定时设置"));
    QFont font = group->title->font();
    font.setPixelSize(30);
    group->title->setFont(font);
    auto* column = new O_OLayoutMargin(O_OLayout::Column, 3, nullptr);
    column->layout->spacing = 3;
    O_OUi::setParentAnchorsFill(column, group->content);
    auto* note = new O_OTextLeftAuto;
    note->setColor(QColorConstants::Svg::lightyellow);
    note->setText(trPanel("Note: Setting the time to all 0 will result in invalid timing", "注意:设定时间为全0则定时无用"));
    column->layout->push_back(note, La(), La(La::Fixed, 20));
    // Laid out as the scene rows under it, so that each heading stands over
    // its column. In a margin layout it kept the widths solved before the
    // panel had its own: with the Chinese words, which are set before the
    // window is built, both headings were drawn over each other at the
    // panel's left edge.
    auto* header = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    header->spacing = 3;
    // An empty cell of the same fixed width, 100, as the scene names in the rows below; change
    // both together, or the headings shift off their columns.
    header->push_back(new QQuickItem, La(La::Fixed, 100), La());
    header->push_back(whiteLabel(trPanel("Activate scene time", "激活场景时间")), La(), La());
    header->push_back(whiteLabel(trPanel("Close scene time", "关闭场景时间")), La(), La());
    column->layout->push_back(header, La(), La(La::HeightPart, 8));
    for (int n = 1; n <= 4; ++n) {
        auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        row->spacing = 3;
        row->push_back(whiteLabel(Tr::instance()->joined(Tr::instance()->scene, QString::number(n))), La(La::Fixed, 100), La());
        QPair<O_OLineEdit2*, O_OLineEdit2*> pair;
        // Walks the addresses of both halves of the pair, so one body builds the activation field
        // first and the closing field second, in the order of the headings.
        for (O_OLineEdit2** field : {&pair.first, &pair.second}) {
            auto* input = new SceneTimeField;
            // textEdited comes from the operator's typing and not from setText(), so toTimeUi()
            // can fill the fields without raising changed() here.
            connect(input, &QQuickTextInput::textEdited, this, &MultipleScene::changed);
            row->push_back(input, La(), La());
            *field = input;
        }
        timeInputs.append(pair);
        column->layout->push_back(row, La(), La());
    }
    return group;
}

QQuickItem* MultipleScene::buildButtons()
{
    auto* strip = new O_OFrame(QColorConstants::Svg::white, 1);
    strip->setColor(QColorConstants::Transparent);
    buttonStrip = new O_OLayoutMargin(O_OLayout::Row, 3, nullptr);
    buttonStrip->layout->spacing = 3;
    O_OUi::setParentAnchorsFill(buttonStrip, strip);
    const Tr* tr = Tr::instance();
    // The order fixes each button's index: 0 is fully open, 3 is scene 2, 5 is fully close. The
    // list needs buttonCount texts, since the loop below takes captions.at(j) for each j.
    captions = QStringList{trPanel("Fully open", "全开"), trPanel("Half open", "半开"), QStringLiteral("1/3 ") + tr->open,
                           tr->joined(tr->scene, QStringLiteral("2")), tr->joined(tr->scene, QStringLiteral("3")),
                           trPanel("Fully close", "全关")};
    for (int j = 0; j < buttonCount; ++j) {
        auto* column = new O_OLayout(O_OLayout::Column, O_OLayout::golbalLimit, nullptr);
        column->spacing = 3;
        column->push_back(whiteLabel(captions.at(j)), La(), La(La::HeightPart, 6));
        auto* circle = new DoubleCircle;
        circle->frame->setBorder(QColorConstants::Svg::white, 10);
        circle->frame->setColor(QColorConstants::Transparent);
        sceneButtons.append(circle);
        auto* area = new QQuickMouseArea;
        area->setHoverEnabled(true);
        O_OUi::setParentAnchorsFill(area, circle);
        connect(area, &QQuickMouseArea::clicked, this, [this, j] { buttonClicked(j); });
        // Each circle clears itself when another one is named in exclusive(), which is how a click
        // leaves at most one button lit. The clicked circle is spared so that its own new state
        // stands. With circle as the context object, the connection ends when the circle does.
        connect(buttonStrip, &O_OLayoutMargin::exclusive, circle, [this, circle, j](QObject* from, int) {
            if (from != circle)
                setLit(j, false);
        });
        column->push_back(circle, La(), La());
        buttonStrip->layout->push_back(column, La(), La());
    }
    return strip;
}

QQuickItem* MultipleScene::buildBottomRow()
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    auto* progressGroup = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    progressGroup->push_back(whiteLabel(trPanel("Send progress:", "发送进度:")), La(La::WidthPart, 6), La());
    // Created before the bar's handler is connected, since the handler writes to it. It needs a
    // starting text because valueChanged comes only with a change.
    percent = whiteLabel(QStringLiteral("0%"));
    progressGroup->push_back(percent, La(La::WidthPart, 8), La());
    QQuickProgressBar* sendBar = O_OButtonParts::sendProgressBar();
    progressBar = sendBar;
    if (auto* bar = sendBar) {
        connect(bar, &QQuickProgressBar::valueChanged, this,
                [this, bar] { percent->setText(O_OButtonParts::sendPercent(bar->value())); });
        progressGroup->push_back(bar, La(), La());
    }
    row->push_back(progressGroup, La(), La());
    auto* send = new O_OItemDelegateTextFrame;
    send->setObjectName(QStringLiteral("sendButton"));
    send->text->setColor(QColorConstants::Svg::white);
    send->text->setText(Tr::instance()->send);
    sendButton = send->background;
    if (auto* button = qobject_cast<QQuickAbstractButton*>(send->background))
        connect(button, &QQuickAbstractButton::clicked, this, &MultipleScene::sendClicked);
    row->push_back(send, La(La::WidthPart, 4), La());
    return row;
}

void MultipleScene::setLit(int index, bool lit)
{
    // Changes the picture and the state in one step, as the colour is the state. It emits nothing,
    // and at() needs an index from 0 to buttonCount - 1.
    sceneButtons.at(index)->frame->setColor(lit ? panelLit : QColor(QColorConstants::Transparent));
}

bool MultipleScene::isSceneButtonLit(int index) const
{
    // The range test comes first, so a caller may pass any index, -1 included, and gets false.
    return index >= 0 && index < sceneButtons.size() && sceneButtons.at(index)->frame->color() == panelLit;
}

// A click on a lit button puts it out, so the panel can end with no scene chosen. With button 1
// lit, a click on 4 lights 4, exclusive() then clears 1, and toSceneButtonData() gives 4; a second
// click on 4 makes it give -1.
void MultipleScene::buttonClicked(int index)
{
    const bool wasLit = isSceneButtonLit(index);
    O_ODEBUG << "鼠标单击===" << captions.at(index);
    O_ODEBUG << (wasLit ? "鼠标单击==green=" : "鼠标单击==Transparent=") << captions.at(index);
    setLit(index, !wasLit);
    emit buttonStrip->exclusive(sceneButtons.at(index), -1);
    emit changed();
}

// Overlays the given states on the lamps: a group, row or position absent from the map keeps what
// it shows. To show an entry alone, pass a full map of false first, as the window does.
void MultipleScene::setStatus(const QMap<int, QMap<int, QList<bool>>>& states)
{
    for (auto group = states.cbegin(); group != states.cend(); ++group) {
        if (!lamps.contains(group.key()))
            continue;
        const auto& rows = lamps[group.key()];
        for (auto row = group.value().cbegin(); row != group.value().cend(); ++row) {
            if (!rows.contains(row.key()))
                continue;
            const QList<Lamp*>& rowLamps = rows[row.key()];
            O_ODEBUG << "MultipleScene=setStatus===lamps.size()===" << rowLamps.size();
            // Stops at the shorter list: 5 states for 12 lamps set the first five, and states
            // beyond the twelfth are ignored.
            for (int i = 0; i < rowLamps.size() && i < row.value().size(); ++i)
                rowLamps.at(i)->setStatus(row.value().at(i));
        }
    }
}

QMap<int, QMap<int, QList<bool>>> MultipleScene::toSceneData() const
{
    QMap<int, QMap<int, QList<bool>>> states;
    for (auto group = lamps.cbegin(); group != lamps.cend(); ++group) {
        for (auto row = group.value().cbegin(); row != group.value().cend(); ++row) {
            QList<bool>& list = states[group.key()][row.key()];
            for (const Lamp* lamp : row.value())
                list.append(lamp->status);
        }
    }
    return states;
}

// Writes all four rows whatever the length of times: with two pairs, rows 3 and 4 are set to
// 00:00, so no text of an earlier entry is left behind. Pairs past the fourth are ignored.
void MultipleScene::toTimeUi(const QList<QPair<QString, QString>>& times)
{
    auto shown = [](const QString& text) {
        return text.isEmpty() || text == QLatin1String(":") ? blankTime : text;
    };
    for (int i = 0; i < timeInputs.size(); ++i) {
        const QPair<QString, QString> pair = i < times.size() ? times.at(i) : QPair<QString, QString>();
        O_ODEBUG << "pairData====" << pair << pair.first.isEmpty();
        timeInputs.at(i).first->setText(shown(pair.first));
        timeInputs.at(i).second->setText(shown(pair.second));
    }
}

QList<QPair<QString, QString>> MultipleScene::toTimeData() const
{
    QList<QPair<QString, QString>> times;
    for (const auto& pair : timeInputs)
        times.append({pair.first->text(), pair.second->text()});
    return times;
}

// An index outside 0 to 5 leaves the buttons as they are; putting them all out takes
// clearSceneButtons().
void MultipleScene::toSceneButtonUi(int index)
{
    if (index < 0 || index >= buttonCount)
        return;
    for (int j = 0; j < buttonCount; ++j)
        setLit(j, j == index);
}

// Gives the lowest lit index, or -1 for none, which is the value an entry stores as its button.
int MultipleScene::toSceneButtonData() const
{
    for (int j = 0; j < buttonCount; ++j) {
        if (isSceneButtonLit(j))
            return j;
    }
    return -1;
}

// Takes the scene number counted from 1, so scene 3 lights index 2. With on equal to 0 it returns
// without touching a button; it does not put one out.
void MultipleScene::setSceneButton(int scene, int on)
{
    if (on == 0 || scene < 1 || scene > buttonCount)
        return;
    toSceneButtonUi(scene - 1);
}

void MultipleScene::clearSceneButtons()
{
    for (int j = 0; j < buttonCount; ++j)
        setLit(j, false);
}

void MultipleScene::setProgress(double value)
{
    if (auto* bar = qobject_cast<QQuickProgressBar*>(progressBar))
        bar->setValue(value);
}

double MultipleScene::progress() const
{
    auto* bar = qobject_cast<QQuickProgressBar*>(progressBar);
    return bar ? bar->value() : 0;
}

QString MultipleScene::progressText() const
{
    return percent->text();
}
