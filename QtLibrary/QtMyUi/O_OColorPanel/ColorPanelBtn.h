/*
 * Shows a list of colour strings as a grid of buttons and reports the pressed one through a
 * signal. Changing the colours or the column count rebuilds all the buttons, while spacing and
 * border changes act on the existing ones.
 */
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QPushButton;

// A palette of fixed colours as a grid of push buttons; pressing one emits
// its colour.
class ColorPanelBtn : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int space READ getSpace WRITE setSpace)
    Q_PROPERTY(int columnCount READ getColumnCount WRITE setColumnCount)
    Q_PROPERTY(int borderRadius READ getBorderRadius WRITE setBorderRadius)
    Q_PROPERTY(int borderWidth READ getBorderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor borderColor READ getBorderColor WRITE setBorderColor)

public:
    explicit ColorPanelBtn(QWidget* parent = nullptr);
    ~ColorPanelBtn() override;

    QStringList getColors() const { return colors; }
    int getSpace() const { return space; }
    int getColumnCount() const { return columnCount; }
    int getBorderRadius() const { return borderRadius; }
    int getBorderWidth() const { return borderWidth; }
    QColor getBorderColor() const { return borderColor; }
    // The buttons in the order of the colours.
    QList<QPushButton*> getButtons() const { return buttons; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void colorChanged(QColor color);

private slots:
    void initStyle();
    void initBtn();
    void btnClicked();

public slots:
    // An equal list is ignored. Otherwise the old buttons are scheduled for deletion, so pointers
    // taken from getButtons must not be kept across this call.
    void setColors(QStringList colors);
    void setSpace(int space);
    // Counts below 1 are ignored, because the grid position is computed modulo the count.
    void setColumnCount(int columnCount);
    void setBorderRadius(int borderRadius);
    void setBorderWidth(int borderWidth);
    void setBorderColor(QColor borderColor);

protected:
    // A press arriving here over a button becomes a click on it, which emits pressed and so runs
    // btnClicked.
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QGridLayout* gridLayout;
    QList<QPushButton*> buttons;
    QStringList colors;
    int space = 2;
    // With 11 columns, the colour at index 13 lands in row 1, column 2, both counted from zero.
    int columnCount = 11;
    int borderRadius = 0;
    int borderWidth = 2;
    QColor borderColor;
};
