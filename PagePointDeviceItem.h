#pragma once

#include "O_OListViewDelegateItem.h"

class O_OTextLeftAuto;
class QQuickColorImage;
class QQuickRectangle;

// One entry of the device-selection list: the device's note and id beside a
// tick box. A click ticks it and points the owning tab's device object at
// the device (1: the PLC program document, 2: the Air724 device, as the
// view's "deviceTpye" says); a click on a ticked entry only removes the
// tick. The entry takes its texts from its own row whenever it is bound to
// one. GUI thread only; the device objects are reached by posted calls.
class PagePointDeviceItem : public O_OListViewDelegateItem
{
    Q_OBJECT
public:
    explicit PagePointDeviceItem(QQuickItem* parent = nullptr);

    QQuickRectangle* tickBox = nullptr;
    QQuickColorImage* tick = nullptr;
    O_OTextLeftAuto* postscript = nullptr;
    O_OTextLeftAuto* id = nullptr;
    // The owning page's kind, read from the view at each use: the owner sets
    // it after the page (and maybe its first entries) were built.
    int pageKind() const;

public slots:
    void reused() override;
    void pooled() override {}
    void modelItemInit() override;

private:
    void clicked();
    void currentIndexChanged();
    void takeTexts();
};
