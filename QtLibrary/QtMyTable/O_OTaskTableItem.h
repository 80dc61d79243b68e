/*
 * Carries the state of one table cell as properties that a delegate can bind to, each with its own
 * change signal. The values are independent of one another except for the background, which
 * follows from the row number and the dark and light colours. A delegate with its own colours
 * should therefore set them before the row.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// What a task-table cell delegate knows of its cell: geometry, selection and
// the colours of its row.
class O_OTaskTableItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int implicitWidth READ getImplicitWidth WRITE setImplicitWidth NOTIFY implicitWidthChanged)
    Q_PROPERTY(int implicitHeight READ getImplicitHeight WRITE setImplicitHeight NOTIFY implicitHeightChanged)
    Q_PROPERTY(int column READ getColumn WRITE setColumn NOTIFY columnChanged)
    Q_PROPERTY(int row READ getRow WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(bool selected READ getSelected WRITE setSelected NOTIFY selectedChanged)
    Q_PROPERTY(QColor darkColor READ getDarkColor WRITE setDarkColor NOTIFY darkColorChanged)
    Q_PROPERTY(QColor lightColor READ getLightColor WRITE setLightColor NOTIFY lightColorChanged)
    Q_PROPERTY(QColor backgroundColor READ getBackgroundColor WRITE setBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(QString text READ getText WRITE setText NOTIFY textChanged)
public:
    explicit O_OTaskTableItem(QObject* parent = nullptr);

    int getImplicitWidth() const { return implicitWidth; }
    int getImplicitHeight() const { return implicitHeight; }
    int getColumn() const { return column; }
    int getRow() const { return row; }
    bool getSelected() const { return selected; }
    QColor getDarkColor() const { return darkColor; }
    QColor getLightColor() const { return lightColor; }
    QColor getBackgroundColor() const { return backgroundColor; }
    QString getText() const { return text; }

    void setImplicitWidth(int value);
    void setImplicitHeight(int value);
    void setColumn(int value);
    // The one setter with a side effect: a new row number also overwrites the background colour,
    // so a background set by hand lasts only until the row next changes.
    void setRow(int value);
    void setSelected(bool value);
    void setDarkColor(const QColor& value);
    void setLightColor(const QColor& value);
    void setBackgroundColor(const QColor& value);
    void setText(const QString& value);

signals:
    void implicitWidthChanged();
    void implicitHeightChanged();
    void columnChanged();
    void rowChanged();
    void selectedChanged();
    void darkColorChanged();
    void lightColorChanged();
    void backgroundColorChanged();
    void textChanged();

private:
    int implicitWidth = 300;
    int implicitHeight = 30;
    int column = -1;
    // No row yet. Because -1 differs from any real row, the first setRow(0) counts as a change and
    // colours the cell.
    int row = -1;
    bool selected = false;
    QColor darkColor = QColor(0x89, 0xB3, 0xFF);
    QColor lightColor = QColor(0xD0, 0xE1, 0xFF);
    // Same as the light colour, which is what row 0 would get.
    QColor backgroundColor = QColor(0xD0, 0xE1, 0xFF);
    QString text;
};
