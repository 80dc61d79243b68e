#include "O_OLoopImage.h"

#include "O_OImage.h"
#include "O_OUi.h"

O_OLoopImage::O_OLoopImage(const QList<O_OImage*>& list, QQuickItem* parent)
    : QQuickItem(parent)
    , images(list)
{
    adopt();
    connect(&timer, &QTimer::timeout, this, &O_OLoopImage::step);
}

O_OLoopImage::~O_OLoopImage()
{
    qDeleteAll(images);
}

void O_OLoopImage::setImages(const QList<O_OImage*>& list)
{
    // A dropped image would otherwise keep its last opacity and show on
    // top of or under the one the loop shows.
    for (O_OImage* image : qAsConst(images)) {
        if (!list.contains(image))
            image->setOpacity(0);
    }
    images = list;
    adopt();
}

void O_OLoopImage::start(int ms)
{
    timer.start(ms);
}

void O_OLoopImage::stop()
{
    timer.stop();
}

void O_OLoopImage::adopt()
{
    for (O_OImage* image : qAsConst(images))
        O_OUi::setParentAnchorsFill(image, this);
}

void O_OLoopImage::step()
{
    if (images.isEmpty())
        return;
    for (O_OImage* image : qAsConst(images))
        image->setOpacity(0);
    const int shown = index < images.size() ? index : 0;
    index = shown + 1;
    images.at(shown)->setOpacity(1);
}
