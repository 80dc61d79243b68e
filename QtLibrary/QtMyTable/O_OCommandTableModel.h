#pragma once

#include "O_OTableBaseModel.h"

#include <QString>

struct O_OCommandVocabulary;

// The PLC command vocabulary: the command kinds, their three names and the
// recognition of a command line's kind from its text. The task table and the
// attribute panel derive from it; every operation is static and reentrant,
// so the codec may call it from the driver's thread too.
class O_OCommandTableModel : public O_OTableBaseModel
{
    Q_OBJECT
public:
    enum AttributeType {
        Undefined = 0,
        Delay,
        Output,
        Wait,
        Jump,
        Loop,
        Scan,
        If,
        Date,
        Timer_T,
        Counter,
        Timer_M,
        Coder,
        And,
        Huo,
        TX,
        TW,
        CombinedOutputY,
        Pulse,
        TaskControl,
        ReadExternalHardware,
        ShortcutVariable,
        History,
        EmptyLine,
        End,
    };
    Q_ENUM(AttributeType)

    explicit O_OCommandTableModel(QObject* parent = nullptr);

    Q_INVOKABLE static QString attributeTypeEnumToString(O_OCommandTableModel::AttributeType type);
    Q_INVOKABLE static O_OCommandTableModel::AttributeType stringToAttributeTypeEnum(const QString& name);
    static QString attributeTypeEnumToCommand(AttributeType type);
    static QString attributeTypeEnumToOldString(AttributeType type);
    static AttributeType analysisCommandAttributeType(const QString& detail);
    static AttributeType analysisCommandAttributeTypeCompatible(const QString& text);
    static QString explainToCommand(const QString& detail);
    static QString explainToCmd(int taskNumber, const QString& detail, bool task67);

    // The same operations on a vocabulary already fetched, for loops that
    // classify many rows at once.
    static AttributeType nameToKind(const O_OCommandVocabulary& words, const QString& name);
    static AttributeType detailToKind(const O_OCommandVocabulary& words, const QString& detail);
    static AttributeType compatibleKind(const O_OCommandVocabulary& words, const QString& text);
    static QString kindToCommand(const O_OCommandVocabulary& words, AttributeType type);
};
