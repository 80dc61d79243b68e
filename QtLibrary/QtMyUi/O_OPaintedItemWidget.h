#pragma once

#include <QImage>
#include <QQuickPaintedItem>

class QWidget;

// Shows one classic widget inside a Qt Quick scene: the widget is kept at the
// item's size, rendered into an image on the GUI thread (paint() may run on
// the render thread, where a widget must not be touched) and every input
// event the item receives is re-posted to it as a new event of its own.
// The hosting class owns the widget and hands it over with hostWidget().
class O_OPaintedItemWidget : public QQuickPaintedItem
{
public:
    explicit O_OPaintedItemWidget(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

protected:
    // Takes the widget to show (not owned). The widget is shown off screen so
    // that its own repaint requests (animation ticks, new values) reach the
    // item, which then renders it again.
    void hostWidget(QWidget* hosted);

    void updatePolish() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    QWidget* widget = nullptr;

private:
    void resizeWidget();
    void forward(QEvent* copy);
    void forwardKey(QKeyEvent* event);
    void forwardMouse(QMouseEvent* event);
    void forwardHover(QHoverEvent* event);

    QImage m_frame;
    bool m_syncing = false;
};

// The hosting item of one widget class: the widget is a member, built with no
// parent and destroyed before the base. Hosting another widget class is one
// line: class O_OGaugeX : public O_OHostedWidget<GaugeX> { using O_OHostedWidget::O_OHostedWidget; };
template <class Widget>
class O_OHostedWidget : public O_OPaintedItemWidget
{
public:
    explicit O_OHostedWidget(QQuickItem* parent = nullptr)
        : O_OPaintedItemWidget(parent)
    {
        hostWidget(&m_hosted);
    }

    // The hosted widget, for code that sets its values and colours.
    Widget& hostedWidget() { return m_hosted; }

private:
    Widget m_hosted;
};
