#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "O_ODelayedSave.h"
#include "O_OUnsavedEdits.h"

class DesignerDropArea;
class O_OListViewSection;
class O_OTable;
class O_OTableBase;
class QQuickItem;
class QQuickTextEdit;
class QQuickWindow;

// The page designer's editing screen: the palette of page elements, the
// canvas, the attribute panel with its larger script window, and the page
// file shown on the canvas, saved some time after the last change.
class Designer : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QQuickItem* root READ getRoot WRITE set_root NOTIFY rootChanged)
    Q_PROPERTY(O_OListViewSection* listViewSection READ getListViewSection WRITE set_listViewSection NOTIFY listViewSectionChanged)
    Q_PROPERTY(DesignerDropArea* designerDropArea READ getDesignerDropArea WRITE set_designerDropArea NOTIFY designerDropAreaChanged)
    Q_PROPERTY(QQuickItem* attributeItem READ getAttributeItem WRITE set_attributeItem NOTIFY attributeItemChanged)
    Q_PROPERTY(O_OTableBase* attributeTable READ getAttributeTable WRITE set_attributeTable NOTIFY attributeTableChanged)
public:
    // One palette entry: the element's QML type and its catalogue value.
    struct UiItem
    {
        QString name;
        int value = -1;
        // What the palette shows; the name where empty.
        QString caption;
    };

    explicit Designer(QObject* parent = nullptr);
    ~Designer() override;
    // The page was saved whole under another name, which is opened next:
    // its pending edit is not written back to the page left.
    void leaveForSavedAs();

    // The designer made last and still alive: palette entries and attribute
    // cells reach their designer through it.
    static Designer* last();

    QQuickItem* getRoot() const { return root; }
    O_OListViewSection* getListViewSection() const { return listViewSection; }
    DesignerDropArea* getDesignerDropArea() const { return designerDropArea; }
    QQuickItem* getAttributeItem() const { return attributeItem; }
    O_OTableBase* getAttributeTable() const { return attributeTable; }

    Q_INVOKABLE void onClicked();

    void addUiItems();
    void setAttributeItem();
    void setAttributeTable();
    // Shows a page file's content on the canvas. A save still pending for the
    // page shown before is written to that page's file first.
    void openQmlFile(const QByteArray& bytes);
    // The one way to open a page file by name: the pending save first, then
    // the file; the page already shown stays as it is. False when the file
    // could not be opened or does not build.
    bool openPageFile(const QString& name);
    void saveQmlFile();
    // The page text changed: the save countdown starts again.
    void uiChanged();
    void showScriptWindow();

    static constexpr int saveDelay = 15000;
    QQuickItem* root = nullptr;
    O_OListViewSection* listViewSection = nullptr;
    QPointer<DesignerDropArea> designerDropArea;
    QQuickItem* attributeItem = nullptr;
    O_OTableBase* attributeTable = nullptr;
    QStringList sectionNames;
    QMap<QString, QList<UiItem*>> uiItems;
    QQuickWindow* scriptWindow = nullptr;
    QQuickTextEdit* scriptText = nullptr;
    // The attribute table made inside attributeItem.
    QPointer<O_OTable> table;
    // The file of the page shown: a save always goes to the file its text
    // came from, whatever file the folder has switched to since.
    QString pageFile;
    // The page's edit, answered for at the end; before the save, whose own
    // flush as it goes still notes here.
    O_OUnsavedEdits::Texts edits{this, [this] { saveTimer.flush(); }};
    // Flushed when the designer goes and when the program quits.
    O_ODelayedSave saveTimer{[this] { saveQmlFile(); }, saveDelay};

signals:
    // What the canvas refuses, in words for the user: said where the page
    // designer says its messages.
    void message(const QString& text);
    void rootChanged();
    void listViewSectionChanged();
    void designerDropAreaChanged();
    void attributeItemChanged();
    void attributeTableChanged();

public slots:
    void set_root(QQuickItem* value);
    void set_listViewSection(O_OListViewSection* value);
    void set_designerDropArea(DesignerDropArea* value);
    void set_attributeItem(QQuickItem* value);
    void set_attributeTable(O_OTableBase* value);

    // Writes the page's pending save now, if there is one.
    void savePending();

private:
    void bindAttributeModel();
};
