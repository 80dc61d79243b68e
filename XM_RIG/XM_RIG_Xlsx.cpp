/*
 * Cells go through libxlsxwriter into a workbook named after the target plus ".part", which save()
 * closes and renames over the target. The constructor opens it and prepares the border formats;
 * addSheet or selectSheet then sets the current sheet that the write methods share. On a sheet
 * added with fit, text and number writes also note widths for fitColumns, which therefore belongs
 * after the last write. Closing frees the workbook with its sheets, so writes must come before
 * save() or discard().
 */
#include "XM_RIG_Xlsx.h"

#include <QFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// Excel's column width unit is one digit; a CJK character takes two.
int cellsOf(const QString& text)
{
    int cells = 0;
    // Counted per UTF-16 unit: "1区" gives 1 + 2 = 3 cells, and a character stored as a surrogate
    // pair gives 4.
    for (const QChar ch : text)
        cells += ch.unicode() >= 0x1100 ? 2 : 1;
    return cells;
}

} // namespace

XM_RIG_Xlsx::XM_RIG_Xlsx(const QString& fileName, bool constantMemory)
    : target(fileName)
    , partName(fileName + QStringLiteral(".part"))
{
    lxw_workbook_options options{};
    options.constant_memory = constantMemory ? LXW_TRUE : LXW_FALSE;
    book = workbook_new_opt(QFile::encodeName(partName).constData(), &options);
    // Without a workbook addSheet fails and current stays -1, so writes do nothing and save()
    // returns false.
    if (!book)
        return;
    // formats[NoBorder] stays null, which libxlsxwriter takes as no format.
    for (int b = TopLeft; b < BorderCount; ++b) {
        lxw_format* format = workbook_add_format(book);
        // Relies on the enum's order: values 1 to 3 are the top row, 4 to 6 the bottom one.
        // BottomRight, 6, gets a bottom and a right line.
        const bool top = b <= TopRight;
        const bool left = b == TopLeft || b == BottomLeft;
        const bool right = b == TopRight || b == BottomRight;
        if (top) {
            format_set_top(format, LXW_BORDER_THIN);
            format_set_top_color(format, LXW_COLOR_BLACK);
        } else {
            format_set_bottom(format, LXW_BORDER_THIN);
            format_set_bottom_color(format, LXW_COLOR_BLACK);
        }
        if (left) {
            format_set_left(format, LXW_BORDER_THIN);
            format_set_left_color(format, LXW_COLOR_BLACK);
        }
        if (right) {
            format_set_right(format, LXW_BORDER_THIN);
            format_set_right_color(format, LXW_COLOR_BLACK);
        }
        formats[b] = format;
    }
}

XM_RIG_Xlsx::~XM_RIG_Xlsx()
{
    if (!closed)
        discard();
}

bool XM_RIG_Xlsx::addSheet(const QString& name, bool fit)
{
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.toUtf8().constData());
    if (!sheet)
        return false;
    sheets.append(Sheet{sheet, fit, {}});
    current = sheets.size() - 1;
    return true;
}

void XM_RIG_Xlsx::selectSheet(int index)
{
    if (index < 0 || index >= sheets.size())
        return;
    current = index;
    worksheet_activate(sheets.at(index).sheet);
}

void XM_RIG_Xlsx::noteWidth(int column, const QString& text)
{
    Sheet& sheet = sheets[current];
    int& widest = sheet.widths[column];
    widest = qMax(widest, cellsOf(text));
}

void XM_RIG_Xlsx::write(int row, int column, const QString& text, Border border)
{
    if (current < 0)
        return;
    if (sheets.at(current).fit)
        noteWidth(column, text);
    // The library counts from 0. A row or column of 0 would wrap to a huge unsigned index, so
    // callers must start at 1.
    worksheet_write_string(sheets.at(current).sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                           text.toUtf8().constData(), formats[border]);
}

void XM_RIG_Xlsx::write(int row, int column, const char* utf8, Border border)
{
    if (current < 0)
        return;
    if (sheets.at(current).fit)
        noteWidth(column, QString::fromUtf8(utf8));
    worksheet_write_string(sheets.at(current).sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), utf8,
                           formats[border]);
}

void XM_RIG_Xlsx::writeNumber(int row, int column, double value, Border border)
{
    if (current < 0)
        return;
    // Measured on at most 15 significant digits, so 0.1 + 0.2 counts as "0.3", 3 cells.
    if (sheets.at(current).fit)
        noteWidth(column, QString::number(value, 'g', 15));
    worksheet_write_number(sheets.at(current).sheet, lxw_row_t(row - 1), lxw_col_t(column - 1), value,
                           formats[border]);
}

void XM_RIG_Xlsx::writeBlank(int row, int column, Border border)
{
    if (current >= 0)
        worksheet_write_blank(sheets.at(current).sheet, lxw_row_t(row - 1), lxw_col_t(column - 1),
                              formats[border]);
}

void XM_RIG_Xlsx::setColumnWidth(int column, double width)
{
    if (current >= 0)
        worksheet_set_column(sheets.at(current).sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width,
                             nullptr);
}

void XM_RIG_Xlsx::fitColumns()
{
    if (current < 0)
        return;
    const Sheet& sheet = sheets.at(current);
    // Two spare cells per column: a widest text of 6 gives width 8.
    for (auto column = sheet.widths.constBegin(); column != sheet.widths.constEnd(); ++column)
        setColumnWidth(column.key(), column.value() + 2);
}

bool XM_RIG_Xlsx::save()
{
    if (!book)
        return false;
    closed = true;
    const lxw_error error = workbook_close(book);
    // workbook_close frees the workbook whether or not it reports an error, so the pointer must go
    // either way.
    book = nullptr;
    if (error != LXW_NO_ERROR) {
        QFile::remove(partName);
        return false;
    }
    // rename() replaces the old report in one step.
    if (std::rename(QFile::encodeName(partName).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(partName);
        return false;
    }
    return true;
}

void XM_RIG_Xlsx::discard()
{
    closed = true;
    if (book) {
        // Closing frees the workbook but also writes the part file, so the removal has to come
        // after it.
        workbook_close(book);
        book = nullptr;
    }
    QFile::remove(partName);
}
