/*
 * Connects a search field to the task tables, so that each change of its text is handed to every
 * table the host lists. The owner assigns the items through the setters, in any order; assigning
 * the field is what starts the search. The other setters only dress their items.
 */
#include "SearchPLC.h"

#include "O_OButtonImage2.h"
#include "O_OPLC.h"
#include "O_OTaskTableHost.h"
#include "O_OTaskTableModel.h"
#include "O_OTextField.h"
#include "Tr.h"

#include <QtQuick/private/qquicktext_p.h>
#include <QtQuickControls2/private/qquickcolorimage_p.h>
#include <QtQuickTemplates2/private/qquickitemdelegate_p.h>

namespace {
void setSearchArrow(O_OButtonImage2* button, const char* picture)
{
    if (button->image)
        button->image->setSource(QUrl(QString::fromLatin1(picture)));
    // No step from hit to hit: the arrows are never shown.
    if (button->root)
        button->root->setVisible(false);
}
} // namespace

SearchPLC::SearchPLC(QObject* parent)
    : QObject(parent)
{
}

void SearchPLC::set_root(QQuickItem* value)
{
    if (m_root == value)
        return;
    m_root = value;
    emit rootChanged();
}

void SearchPLC::set_searchText(QQuickText* value)
{
    if (m_searchText == value)
        return;
    m_searchText = value;
    // Null is accepted: it clears the pointer and still signals, but there is no caption to write.
    if (m_searchText)
        m_searchText->setText(Tr::instance()->searchContent + QLatin1Char(':'));
    emit searchTextChanged();
}

void SearchPLC::set_searchTextField(O_OTextField* value)
{
    if (m_searchTextField == value)
        return;
    m_searchTextField = value;
    search();
    emit searchTextFieldChanged();
}

void SearchPLC::set_upButton(O_OButtonImage2* value)
{
    if (m_upButton == value)
        return;
    m_upButton = value;
    if (m_upButton)
        setSearchArrow(m_upButton, "qrc:/QtKorvane/QtKorvane/Up.png");
    emit upButtonChanged();
}

void SearchPLC::set_downButton(O_OButtonImage2* value)
{
    if (m_downButton == value)
        return;
    m_downButton = value;
    if (m_downButton)
        setSearchArrow(m_downButton, "qrc:/QtKorvane/QtKorvane/Down.png");
    emit downButtonChanged();
}

void SearchPLC::search()
{
    O_OTextField* field = m_searchTextField;
    // A cleared field has nothing to connect. Connecting runs no search itself, so text already in
    // the field is passed on only at its next change.
    if (!field)
        return;
    // The tables and their marks live on the GUI thread with the field: the
    // marks are set at once, one pass per keystroke.
    connect(field, &QQuickTextInput::textChanged, this, [field] { searchTables(field->text()); },
            Qt::DirectConnection);
}

void SearchPLC::searchTables(const QString& text)
{
    // Without a host the text is dropped, not kept for later. An emptied field still gets through,
    // as an empty string handed to each table.
    O_OTaskTableHost* host = O_OPLC::instance()->tableHost;
    if (!host)
        return;
    const QMap<int, O_OTaskTableModel*> tables = host->tables();
    for (O_OTaskTableModel* table : tables)
        table->setSearchText(text);
}
