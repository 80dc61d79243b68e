#pragma once
// A thin workbook writer over libxlsxwriter with what the rig's reports
// need: sheets by name, values with thin black borders, column widths
// (given, or fitted to the texts written) and a save that tells its result.
// Rows and columns count from 1. In constant-memory mode a sheet must be
// written row after row: a cell above the last row written is dropped.

#include <QHash>
#include <QList>
#include <QString>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

class XM_RIG_Xlsx
{
public:
    enum Border { NoBorder, TopLeft, Top, TopRight, BottomLeft, Bottom, BottomRight, BorderCount };

    XM_RIG_Xlsx(const QString& fileName, bool constantMemory);
    ~XM_RIG_Xlsx();
    XM_RIG_Xlsx(const XM_RIG_Xlsx&) = delete;
    XM_RIG_Xlsx& operator=(const XM_RIG_Xlsx&) = delete;

    // Adds a sheet and makes it the one written to; with fit, the widths of
    // its texts are kept for fitColumns.
    bool addSheet(const QString& name, bool fit = false);
    // Makes sheet `index` (from 0) the one written to and the one shown first.
    void selectSheet(int index);
    void write(int row, int column, const QString& text, Border border = NoBorder);
    void write(int row, int column, const char* utf8, Border border = NoBorder);
    void writeNumber(int row, int column, double value, Border border = NoBorder);
    void writeBlank(int row, int column, Border border);
    void setColumnWidth(int column, double width);
    void fitColumns();
    // Writes the workbook beside the file and then puts it in the file's
    // place, so a failed save leaves an older file as it was.
    bool save();
    // Leaves no file behind.
    void discard();

private:
    struct Sheet {
        lxw_worksheet* sheet = nullptr;
        bool fit = false;
        QHash<int, int> widths; // column -> widest text, in character cells
    };
    void noteWidth(int column, const QString& text);

    QString target;
    QString partName;
    lxw_workbook* book = nullptr;
    lxw_format* formats[BorderCount] = {};
    QList<Sheet> sheets;
    int current = -1;
    bool closed = false;
};
