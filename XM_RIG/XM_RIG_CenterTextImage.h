#pragma once
// The picture of one channel: its status image with the channel number
// written over it.

#include "O_OCenterTextImage.h"
#include "XM_RIG_Device.h"

#include <QList>
#include <QString>

// Registers the rig's images (qrc:/QtKorvane/QtKorvane/pngRIG/); every
// screen of the rig that shows them calls it before the first one.
void initXM_RIGResources();

class XM_RIG_CenterTextImage : public O_OCenterTextImage
{
    Q_OBJECT
public:
    // Image number of each status 0-7.
    static const QList<int> status;

    explicit XM_RIG_CenterTextImage(QQuickItem* parent = nullptr);

    static QString getString(int imageNumber);
    static QUrl imageUrl(int imageNumber);

    void setStatus(int s);
    void setDefaultStatus();
    void setData(XM_RIG_Device::AllSender* record);

    int currentStatus = -1;
};
