#include "Path.h"

#include "La.h"
#include "O_OGlobal.h"
#include "O_OLayout.h"
#include "O_OTextCenterAuto.h"
#include "O_OUi.h"

#include <QFontMetrics>
#include <QtQuick/private/qquickevents_p_p.h>
#include <QtQuick/private/qquickmousearea_p.h>

namespace {
constexpr int segmentPixelSize = 20;
}

Path::Path(QQuickItem* parent)
    : QQuickItem(parent)
{
    row = new O_OLayout(O_OLayout::Row, O_OLayout::golbalLimit, nullptr);
    O_OUi::setParentAnchorsFill(row, this);
    // The segments' own font, measured once.
    auto* probe = new O_OTextCenterAuto;
    QFont font = probe->font();
    font.setPixelSize(segmentPixelSize);
    metrics = new QFontMetrics(font);
    probe->deleteLater();
}

Path::~Path()
{
    qDeleteAll(segments);
    delete metrics;
}

void Path::set(const QList<QString>& names)
{
    O_ODEBUG << "进来====" << names;
    while (segments.size() < names.size())
        appendSegment(names);
    for (int i = names.size(); i < segments.size(); ++i)
        segments.at(i)->mouseArea->setVisible(false);
    for (int i = 0; i < names.size(); ++i) {
        TheUi* segment = segments.at(i);
        segment->mouseArea->setVisible(true);
        const QString text = QStringLiteral("/") + names.at(i);
        if (segment->text->text() != text)
            segment->text->setText(text);
    }
    O_ODEBUG << "出去====";
}

void Path::appendSegment(const QList<QString>& names)
{
    const int k = segments.size();
    const QString name = names.value(k);
    auto* segment = new TheUi;
    segment->mouseArea = new QQuickMouseArea;
    segment->mouseArea->setHoverEnabled(true);
    segment->text = new O_OTextCenterAuto;
    O_OUi::setParentAnchorsFill(segment->text, segment->mouseArea);
    segment->text->setColor(QColorConstants::Svg::white);
    QFont font = segment->text->font();
    font.setPixelSize(segmentPixelSize);
    segment->text->setFont(font);
    auto* width = new La(La::Fixed, segment->text->text().isEmpty() ? 0 : metrics->boundingRect(segment->text->text()).width());
    row->push_back(segment->mouseArea, width, new La(), nullptr);
    O_ODEBUG << "=textSize=0==" << width->value << segment->text->text();
    QQuickText* text = segment->text;
    connect(text, &QQuickText::textChanged, this, [this, text, width] {
        const QRect bounds = metrics->boundingRect(text->text());
        width->value = bounds.right() - bounds.left() + 1;
        row->refresh();
    });
    QQuickMouseArea* area = segment->mouseArea;
    connect(area, &QQuickMouseArea::hoveredChanged, this, [area, text, name] {
        O_ODEBUG << "hoveredChanged==" << name << (area->hovered() ? "true" : "false");
        QFont underlined = text->font();
        underlined.setUnderline(area->hovered());
        text->setFont(underlined);
    });
    connect(area, &QQuickMouseArea::clicked, this, [this, k, text, name] {
        O_ODEBUG << "clicked==" << name << " mouseArea->clicked()";
        emit textClicked(k, text->text().mid(1));
    });
    segments.append(segment);
}
