#pragma once

#include "O_OQTableModel.h"

#include <QStringList>

// Base of the editable tables shown through QML: text, input-mask and
// combo-box cells, the edit status of a cell, and the row and column titles
// mirrored into two small header models for the header views.
class O_OTableBaseModel : public O_OQTableModel
{
    Q_OBJECT
    Q_PROPERTY(bool rowChanged READ getRowChanged WRITE setRowChanged NOTIFY rowChangedChanged)
public:
    enum Layer {
        L0 = 0, L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12, L13, L14, L15, L16, L17, L18,
        L19, L20, L21, L22, L23, L24, L25, L26, L27, L28, L29, L30, L31, L32, L33, L34, L35, L36,
        L37, L38, L39, L40, L41, L42, L43, L44, L45, L46, L47, L48, L49, L50, L51, L52, L53, L54,
        L55, L56, L57, L58, L59, L60, L61, L62, L63, L64, L65, L66, L67, L68, L69, L70, L71, L72,
        L73, L74, L75, L76, L77, L78, L79, L80, L81, L82, L83, L84, L85, L86, L87, L88, L89, L90,
        L91, L92, L93, L94, L95, L96, L97, L98, L99, L100
    };
    Q_ENUM(Layer)
    enum Status {
        S0 = 0, S1, S2, S3, S4, S5, S6, S7, S8, S9, S10, S11, S12, S13, S14, S15, S16, S17, S18,
        S19, S20, S21, S22, S23, S24, S25, S26, S27, S28, S29, S30, S31, S32, S33, S34, S35, S36,
        S37, S38, S39, S40, S41, S42, S43, S44, S45, S46, S47, S48, S49, S50, S51, S52, S53, S54,
        S55, S56, S57, S58, S59, S60, S61, S62, S63, S64, S65, S66, S67, S68, S69, S70, S71, S72,
        S73, S74, S75, S76, S77, S78, S79, S80, S81, S82, S83, S84, S85, S86, S87, S88, S89, S90,
        S91, S92, S93, S94, S95, S96, S97, S98, S99, S100
    };
    Q_ENUM(Status)
    // The same numbers as the base's, declared here so QML reads them as
    // O_OTableBaseModel.ComboBox and so on.
    enum AttributeValueType {
        QuickType = 1001,
        Text = 1002,
        InputMask = 1003,
        ComboBox = 1004,
        ComboBoxCurrentIndex = 1005,
        EditStatus = 1006,
        Editing = 1007,
        Static = 1008,
        Online = 1011,
        SignalIntensity = 1012,
        Item = 1013,
        o_oPtr = 1014,
        IsError = 1015,
        IsSearch = 1016,
        PLCShortcutVarClew = 1017,
        Last = 1018,
    };
    Q_ENUM(AttributeValueType)

    explicit O_OTableBaseModel(QObject *parent = nullptr, bool headers = true);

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

    // Set by a subclass when it rebuilds its rows for a new current row.
    bool rowChanged = false;
    // Set as the models of the header table views of the program table.
    O_OTableBaseModel *horizontalHeaderModel = nullptr;
    O_OTableBaseModel *verticalHeaderModel = nullptr;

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
