/*
 * Maps a status number to an image number through the list status, and an image number to a PNG in
 * the resources or to a caption. The constructor starts at the "no product" picture, and setData
 * moves to the status held in a channel's record.
 */
#include "XM_RIG_CenterTextImage.h"

#include <QUrl>
#include <QtQuickControls2/private/qquickcolorimage_p.h>

// Outside any namespace: Q_INIT_RESOURCE declares the resource's global
// initialiser.
void initXM_RIGResources()
{
    // A function-local static runs its initialiser once, so repeated calls register the resource a
    // single time.
    static const bool done = [] {
        Q_INIT_RESOURCE(XM_RIG);
        return true;
    }();
    Q_UNUSED(done)
}

namespace {
constexpr int noProduct = 5;
}

// The index is the status: 5 gives image 17, "无产品", and 0 gives image 11, "停止".
const QList<int> XM_RIG_CenterTextImage::status = {11, 15, 16, 10, 13, 17, 12, 14};

XM_RIG_CenterTextImage::XM_RIG_CenterTextImage(QQuickItem* parent)
    : O_OCenterTextImage(6, parent)
{
    initXM_RIGResources();
    setStatus(noProduct);
}

QString XM_RIG_CenterTextImage::getString(int imageNumber)
{
    switch (imageNumber) {
    case 10: return QStringLiteral("合格");
    case 11: return QStringLiteral("停止");
    case 12: return QStringLiteral("过压");
    case 13: return QStringLiteral("过流");
    case 14: return QStringLiteral("超时");
    case 15: return QStringLiteral("运行");
    case 16: return QStringLiteral("暂停");
    case 17: return QStringLiteral("无产品");
    default: return QString();
    }
}

QUrl XM_RIG_CenterTextImage::imageUrl(int imageNumber)
{
    initXM_RIGResources();
    return QUrl(QStringLiteral("qrc:/QtKorvane/QtKorvane/pngRIG/%1.png").arg(imageNumber));
}

// A status the controller has no image for shows none, rather than reading
// past the list.
void XM_RIG_CenterTextImage::setStatus(int s)
{
    // currentStatus starts at -1, so the constructor's first call passes this test and loads a
    // picture.
    if (s == currentStatus)
        return;
    currentStatus = s;
    image->setSource(s >= 0 && s < status.size() ? imageUrl(status.at(s)) : QUrl());
}

void XM_RIG_CenterTextImage::setDefaultStatus()
{
    setStatus(noProduct);
}

void XM_RIG_CenterTextImage::setData(XM_RIG_Device::AllSender* record)
{
    // The status is the second 16-bit value; a record too short to hold it counts as status 0.
    setStatus(record->uint16Values.size() >= 2 ? record->uint16Values.at(1) : 0);
}
