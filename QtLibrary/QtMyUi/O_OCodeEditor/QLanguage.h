#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QIODevice;

// The named sections of one language file and the names each lists.
class QLanguage : public QObject
{
    Q_OBJECT
public:
    explicit QLanguage(QIODevice* device, QObject* parent = nullptr);

    bool load(QIODevice* device);
    bool isLoaded() const;
    QStringList keys();
    QStringList names(const QString& section);

private:
    bool m_loaded = false;
    QMap<QString, QStringList> m_list;
};
