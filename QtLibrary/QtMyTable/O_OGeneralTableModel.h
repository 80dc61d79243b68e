#pragma once

#include "O_OQTableModel.h"

#include <QStringList>

// The editable-table base without its QML enumerations, keeping a selection
// model of its own instead of the inherited one.
class O_OGeneralTableModel : public O_OQTableModel
{
    Q_OBJECT
    Q_PROPERTY(bool rowChanged READ getRowChanged WRITE setRowChanged NOTIFY rowChangedChanged)
public:
    explicit O_OGeneralTableModel(QObject *parent = nullptr, bool headers = true);

    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void setItemText(int row, int column, QString text);
    void setItemInputMask(int row, int column, const QString &mask);
    void setItemComboBox(int row, int column, const QStringList &entries, int currentIndex);
    void setItemComboBoxCurrentIndex(int row, int index);
    void setItemComboBoxCurrentString(int row, const QString &text);
    int getItemComboBoxCurrentIndex(int row) const;
    QString getItemComboBoxCurrentString(int row) const;
    Q_INVOKABLE void setComboBoxData(int row, int currentIndex);
    QString doubleLimitToQString(double max, double min, int intDigits, int decimals, int row);

    void autoChangeHeader();

    bool getRowChanged() const;
    void setRowChanged(bool rowChanged);

    virtual void setItemComboBoxCurrentIndexAndChanged(int, int);
    Q_INVOKABLE virtual void layerChanged(int layer, int status);
    Q_INVOKABLE virtual void textChanged(int row, int column);

    // This model's selection; the inherited pointer stays null.
    QItemSelectionModel *itemSelectionModel = nullptr;
    // Set by a subclass when it rebuilds its rows for a new current row.
    bool rowChanged = false;
    O_OGeneralTableModel *horizontalHeaderModel = nullptr;
    O_OGeneralTableModel *verticalHeaderModel = nullptr;

signals:
    void firstEnter(int row, int column);
    void editing(int row, int column);
    void editFinish(int row, int column);
    void rowChangedChanged(bool rowChanged);

private:
    void mirrorColumnTitles(int first, int last);
    void mirrorRowTitles(int first, int last);
    void syncColumnTitles();
    void syncRowTitles();
    void markEditing(int row, int column);
    void markStatic(int row, int column);
};
