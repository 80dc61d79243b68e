#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QTextCharFormat>

// A style scheme: style names ("Keyword", "Comment", ...) mapped to the text
// formats the code editor paints with.
class QSyntaxStyle : public QObject
{
    Q_OBJECT
public:
    explicit QSyntaxStyle(QObject* parent = nullptr);

    bool load(const QString& text);
    QString name() const;
    bool isLoaded() const;
    QTextCharFormat getFormat(const QString& name) const;

    static QSyntaxStyle* defaultStyle();

private:
    QString m_name;
    QMap<QString, QTextCharFormat> m_data;
    bool m_loaded = false;
};
