#include "ColorPanelBtn.h"

#include "ColorPanelBtnColors.h"
#include "O_OGlobal.h"

#include <QGridLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace {
// Each button keeps its own colour: reading it back from the button's name
// only works for texts of exactly seven characters.
const char* const buttonColor = "korvaneColor";
}

ColorPanelBtn::ColorPanelBtn(QWidget* parent)
    : QWidget(parent)
    , gridLayout(new QGridLayout)
    , colors(colorPanelBtnDefaultColors())
    , borderColor(QColor("#C0392B"))
{
    gridLayout->setSpacing(space);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    setLayout(gridLayout);
    initStyle();
    initBtn();
}

ColorPanelBtn::~ColorPanelBtn() = default;

QSize ColorPanelBtn::sizeHint() const
{
    return QSize(100, 100);
}

QSize ColorPanelBtn::minimumSizeHint() const
{
    return QSize(50, 50);
}

void ColorPanelBtn::initStyle()
{
    setStyleSheet(QStringLiteral("QPushButton:hover{border:%1px solid %2;}").arg(borderWidth).arg(borderColor.name()));
    update();
}

void ColorPanelBtn::initBtn()
{
    // Deferred: a slot of colorChanged may rebuild the grid while the
    // pressed button is still sending its signal.
    for (QPushButton* btn : qAsConst(buttons)) {
        gridLayout->removeWidget(btn);
        btn->hide();
        btn->disconnect(this);
        btn->deleteLater();
    }
    buttons.clear();

    int row = 0;
    int column = 0;
    for (int i = 0; i < colors.count(); ++i) {
        auto btn = new QPushButton;
        connect(btn, &QPushButton::pressed, this, &ColorPanelBtn::btnClicked);
        btn->setObjectName(QStringLiteral("btn") + colors.at(i));
        btn->setProperty(buttonColor, QColor(colors.at(i)));
        btn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The style's minimum for a push button is wider than a grid cell of
        // a narrow panel: the last columns would be cut off.
        btn->setMinimumSize(1, 1);
        btn->setStyleSheet(QStringLiteral("QPushButton{background:%1;}").arg(colors.at(i)));
        gridLayout->addWidget(btn, row, column);
        ++column;
        if ((i + 1) % columnCount == 0) {
            ++row;
            column = 0;
        }
        buttons.append(btn);
    }
}

void ColorPanelBtn::btnClicked()
{
    O_ODEBUG << "ColorPanelBtn::btnClicked()";
    const QObject* btn = sender();
    if (!btn)
        return;
    const QColor color = btn->property(buttonColor).value<QColor>();
    if (color.isValid())
        emit colorChanged(color);
}

void ColorPanelBtn::mousePressEvent(QMouseEvent* event)
{
    QWidget* child = childAt(event->localPos().toPoint());
    O_ODEBUG << "ColorPanelBtn::mousePressEvent()" << event << child;
    if (auto btn = qobject_cast<QAbstractButton*>(child))
        btn->click();
}

void ColorPanelBtn::resizeEvent(QResizeEvent* event)
{
    resize(event->size());
}

void ColorPanelBtn::setColors(QStringList v)
{
    if (colors == v)
        return;
    colors = v;
    initBtn();
}

void ColorPanelBtn::setSpace(int v)
{
    if (space == v)
        return;
    space = v;
    gridLayout->setSpacing(space);
}

void ColorPanelBtn::setColumnCount(int v)
{
    // The grid position is taken modulo the count: no grid has less than one column.
    if (v < 1 || columnCount == v)
        return;
    columnCount = v;
    initBtn();
}

void ColorPanelBtn::setBorderRadius(int v)
{
    if (borderRadius == v)
        return;
    borderRadius = v;
    initStyle();
}

void ColorPanelBtn::setBorderWidth(int v)
{
    if (borderWidth == v)
        return;
    borderWidth = v;
    initStyle();
}

void ColorPanelBtn::setBorderColor(QColor v)
{
    if (borderColor == v)
        return;
    borderColor = v;
    initStyle();
}
