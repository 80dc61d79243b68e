#pragma once
// One lamp: one output of an output module. The map style reports clicks
// and shows what the link reports; the numbered style toggles itself.

#include <QQuickItem>

class DoubleCircle;
class O_OFrame;
class O_OLayout;
class O_OTextCenterAuto;

class Lamp : public QQuickItem
{
    Q_OBJECT
public:
    Lamp(int modbus, int index, int position, bool live, QQuickItem* parent = nullptr);

    void createUi(bool live);
    void setStatus(bool on);

    O_OFrame* body = nullptr;
    DoubleCircle* statusCircle = nullptr;
    O_OTextCenterAuto* numberLabel = nullptr;
    int modbus = 0;
    int index = 0;
    int position = 0;
    O_OLayout* detailView = nullptr;
    bool status = false;

signals:
    void clicked(int modbus, int index, int status);

private:
    void detailRule();
    void buildDetailView();

    class O_OStackLayoutViewVisble* stack = nullptr;
    class O_OSquare* square = nullptr;
};
