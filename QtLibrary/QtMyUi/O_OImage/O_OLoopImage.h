#pragma once

#include <QList>
#include <QQuickItem>
#include <QTimer>

class O_OImage;

// Cycles through its images on a timer, one shown at a time. Until the first
// step all images show stacked.
class O_OLoopImage : public QQuickItem
{
public:
    O_OLoopImage(const QList<O_OImage*>& images, QQuickItem* parent = nullptr);
    ~O_OLoopImage() override;

    // Takes the new list; images that leave it stop showing. The position
    // is kept: a step past the end shows the first image.
    void setImages(const QList<O_OImage*>& images);
    void start(int ms);
    void stop();

    QList<O_OImage*> images;
    int index = 0;
    QTimer timer;

private:
    void adopt();
    void step();
};
