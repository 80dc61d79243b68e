#include "SingleScene.h"

#include "ElectricBox.h"
#include "La.h"
#include "LightingItems.h"
#include "O_OFrame.h"
#include "O_OLayout.h"
#include "O_OLayoutMargin.h"
#include "O_OLineEdit2.h"
#include "O_OLineEditFrameAuto.h"
#include "O_OTextCenterAuto.h"
#include "O_OTextRightAuto.h"
#include "O_OUi.h"
#include "Tr.h"

SingleScene::SingleScene(ElectricBox* box, QQuickItem* parent)
    : QQuickItem(parent)
    , box(box)
{
    connect(this, &QQuickItem::visibleChanged, this, [this] {
        if (!built && isVisible())
            build();
    });
}

void SingleScene::build()
{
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
    label->setText(Tr::instance()->device + Tr::instance()->time);
    row->push_back(label, La(La::WidthPart, 6), La());
    deviceTime = new O_OLineEdit2;
    deviceTime->setReadOnly(true);
    deviceTime->setColor(QColorConstants::Svg::white);
    deviceTime->setInputMask(QStringLiteral("0000-00-00 00:00:00"));
    deviceTime->setText(QStringLiteral("0000-00-00 00:00:00"));
    row->push_back(deviceTime, La(), La());
    return row;
}

QQuickItem* SingleScene::buildSceneRow()
{
    auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    for (int n = 1; n <= sceneCount; ++n) {
        auto* sceneColumn = new O_OLayoutMargin(O_OLayout::Column, 3, nullptr);
        auto* label = new O_OTextCenterAuto;
        label->setColor(QColorConstants::Svg::white);
        label->setText(Tr::instance()->scene + QString::number(n));
        sceneColumn->layout->push_back(label, La(), La(La::HeightPart, 6));
        auto* copy = new ElectricBox(box->moduleMap, nullptr, 1, nullptr);
        sceneCopies.append(copy);
        sceneColumn->layout->push_back(copy, La(), La());
        row->push_back(sceneColumn, La(), La());
    }
    return row;
}

QQuickItem* SingleScene::buildTimeRows()
{
    auto* rows = new O_OLayoutMargin(O_OLayout::Column, 3, nullptr);
    rows->layout->spacing = 3;
    for (int i = 1; i <= sceneCount; ++i) {
        auto* row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
        row->spacing = 3;
        auto* label = new O_OTextCenterAuto;
        label->setColor(QColorConstants::Svg::white);
        label->setText(QStringLiteral("场景") + QString::number(i));
        row->push_back(label, La(La::Fixed, 100), La());
        QPair<O_OLineEdit2*, O_OLineEdit2*> pair;
        for (O_OLineEdit2** field : {&pair.first, &pair.second}) {
            auto* edit = new O_OLineEditFrameAuto;
            edit->setColor(QColorConstants::Svg::white);
            edit->setInputMask(QStringLiteral("00:00"));
            edit->setText(QStringLiteral("00:00"));
            row->push_back(edit, La(), La());
            *field = edit;
        }
        timeFields.append(pair);
        rows->layout->push_back(row, La(), La());
    }
    return rows;
}
