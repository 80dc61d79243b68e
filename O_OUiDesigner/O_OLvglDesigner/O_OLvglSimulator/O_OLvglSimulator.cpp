#include "O_OLvglSimulator.h"

#include "LvglSimulatorBuilders.h"
#include "O_OLvglPaintedItem.h"

#include <QtQuick/private/qquickanchors_p.h>
#include <QtQuick/private/qquickitem_p.h>

#include <cstdio>
#include <cstdlib>

namespace {

template<typename Record, typename Create>
void buildAll(Record* records, int count, lv_obj_t* page, Create create)
{
    if (!records)
        return;
    for (int i = 0; i < count; ++i) {
        if (records[i].name[0])
            create(&records[i], page);
    }
    std::free(records);
}

} // namespace

O_OLvglSimulator::O_OLvglSimulator(QWindow* parent)
    : QQuickWindow(parent)
{
    resize(800, 480);
    setTitle(QStringLiteral("离线仿真"));
    item = new O_OLvglPaintedItem(contentItem());
    item->setParent(contentItem());
    QQuickItemPrivate::get(item)->anchors()->setFill(contentItem());
}

O_OLvglSimulator::~O_OLvglSimulator()
{
    // The pages go with the display item's display.
    win_contanier.clear();
}

bool O_OLvglSimulator::simulate(const QString& json)
{
    O_OLvglPaintedItem::clearScreen();
    win_contanier.clear();
    ClearLvglSimulatorProblems();
    const QByteArray text = json.toLatin1();
    const char* layout = text.constData();
    if (!IsScreenDescription(layout))
        return false;
    const int pages = GetUIQuantity(layout);
    for (int p = 1; p <= pages; ++p) {
        const QByteArray name = "UI" + QByteArray::number(p);
        lv_obj_t* page = page_Create(PageData{0, 0xC5DEFF});
        if (!page)
            return false;
        win_contanier.append(page);
        const char* pageName = name.constData();
        buildAll(GetCreateButtonData(layout, pageName), GetButtonQuantity(layout, pageName), page,
                 buttonWidget_Create);
        buildAll(GetCreateSwitchData(layout, pageName), GetSwitchQuantity(layout, pageName), page,
                 switchWidget_Create);
        buildAll(GetCreateSliderData(layout, pageName), GetSliderQuantity(layout, pageName), page,
                 sliderWidget_Create);
        buildAll(GetCreateLedData(layout, pageName), GetLedQuantity(layout, pageName), page, ledWidget_Create);
    }
    return true;
}
