#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class O_OLvglDataRoot;

// What a Lua export needs of a design, copied on the GUI thread so that the
// export can run on a pool thread while the user goes on editing.
struct O_OLvglExport
{
    struct Button
    {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
    };

    // The first page's Buttons, then its ImageButtons, in list order.
    static O_OLvglExport snapshot(const O_OLvglDataRoot& root);

    // The script text; writes "img/ButtonBlue_WxH.png" into `folder` for each
    // button size without a picture yet, and lists what failed in `failures`.
    QString toLua(const QString& folder, const QDateTime& when, QStringList* failures) const;

    int width = 0;
    int height = 0;
    QString version;
    QList<Button> buttons;
};

struct O_OLvglExportResult
{
    QString path;
    QStringList failures;
};

// The whole export: the pictures, then "main.lua" written through the program's file writer.
O_OLvglExportResult writeLvglExport(const O_OLvglExport& design, const QString& folder, const QDateTime& when);
